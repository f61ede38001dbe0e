#include "winlib/control.h"

#include <vector>

#include "winlib/dpi.h"
#include "winlib/exception.h"

namespace winlib {

Control::Control(HWND parent, const ControlArgs& args, const char* windowClass, DWORD style, DWORD exStyle)
    : kind(args.kind),
      id(args.id),
      handle(nullptr)
{
    if (args.font) {
        ownFont = std::make_unique<Font>(*args.font);
    }
    handle = CreateWindowExA(exStyle, windowClass, args.caption.c_str(), WS_CHILD | WS_VISIBLE | style,
                             Scale(args.bounds.left), Scale(args.bounds.top), Scale(args.bounds.width),
                             Scale(args.bounds.height), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                             GetModuleHandleA(nullptr), nullptr);
    if (handle == nullptr) {
        throw Exception("Failed to create the control " + std::to_string(args.id));
    }
    if (ownFont) {
        ApplyFont(ownFont->Handle());
    }
}

Control::~Control() = default;

std::string Control::Text() const
{
    const int length = GetWindowTextLengthA(handle);
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(handle, buffer.data(), length + 1);
    return std::string(buffer.data(), static_cast<size_t>(copied > 0 ? copied : 0));
}

void Control::SetText(const std::string& text)
{
    SetWindowTextA(handle, text.c_str());
    FontChanged();
}

bool Control::IsEnabled() const
{
    return IsWindowEnabled(handle) != FALSE;
}

void Control::SetEnabled(bool enabled)
{
    EnableWindow(handle, enabled ? TRUE : FALSE);
}

RECT Control::Bounds() const
{
    RECT rect{};
    GetWindowRect(handle, &rect);
    MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string Control::FontName() const
{
    return FaceNameOf(reinterpret_cast<HFONT>(SendMessageA(handle, WM_GETFONT, 0, 0)));
}

void Control::SetFontName(const std::string& name)
{
    if (!ownFont) {
        return;
    }
    FontArgs args = ownFont->Args();
    args.name = name;
    auto font = std::make_unique<Font>(args);
    ApplyFont(font->Handle());
    ownFont = std::move(font);
}

COLORREF Control::TextColor() const
{
    return ownFont ? ownFont->Args().color : CLR_INVALID;
}

void Control::UseFormFont(HFONT font)
{
    if (!ownFont) {
        ApplyFont(font);
    }
}

void Control::OnCommand(WORD)
{}

void Control::ApplyFont(HFONT font)
{
    SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    FontChanged();
}

} // namespace winlib
