#include "winlib/control.h"

#include <vector>

#include "winlib/dpi.h"
#include "winlib/exception.h"

namespace winlib {

Control::Control(HWND parent, const ControlSpec& spec, const char* windowClass, DWORD style, DWORD exStyle)
    : kind(spec.kind), id(spec.id), handle(nullptr)
{
    if (spec.font) {
        ownFont = std::make_unique<Font>(*spec.font);
    }
    handle = CreateWindowExA(exStyle, windowClass, spec.caption.c_str(), WS_CHILD | WS_VISIBLE | style,
                             Scale(spec.bounds.left), Scale(spec.bounds.top), Scale(spec.bounds.width),
                             Scale(spec.bounds.height), parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(spec.id)), GetModuleHandleA(nullptr),
                             nullptr);
    if (handle == nullptr) {
        throw Exception("Failed to create the control " + std::to_string(spec.id));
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
    FontSpec spec = ownFont->Spec();
    spec.name = name;
    auto font = std::make_unique<Font>(spec);
    ApplyFont(font->Handle());
    ownFont = std::move(font);
}

COLORREF Control::TextColor() const
{
    return ownFont ? ownFont->Spec().color : CLR_INVALID;
}

void Control::UseFormFont(HFONT font)
{
    if (!ownFont) {
        ApplyFont(font);
    }
}

void Control::OnCommand(WORD)
{
}

void Control::ApplyFont(HFONT font)
{
    SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    FontChanged();
}

} // namespace winlib
