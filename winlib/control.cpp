#include "winlib/control.h"

#include "winlib/exception.h"
#include "winlib/window.h"

namespace winlib {

Control::Control(HWND parent, const ControlArgs& args, const Dpi& dpi, const char* windowClass, DWORD style)
    : id(args.id),
      resolution(dpi),
      handle(nullptr)
{
    if (args.font) {
        ownFont = std::make_unique<Font>(*args.font, dpi);
    }
    const DWORD state = WS_CHILD | WS_VISIBLE | (args.enabled ? 0 : WS_DISABLED);
    handle = CreateWindowExA(
        0, windowClass, args.caption.c_str(), state | style, dpi.Scale(args.bounds.left),
        dpi.Scale(args.bounds.top), dpi.Scale(args.bounds.width), dpi.Scale(args.bounds.height), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), GetModuleHandleA(nullptr), nullptr);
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
    return WindowText(handle);
}

void Control::SetText(const std::string& text)
{
    if (text == Text()) {
        return;
    }
    SetWindowTextA(handle, text.c_str());
    FontChanged();
}

bool Control::IsEnabled() const
{
    return IsWindowEnabled(handle) != FALSE;
}

void Control::SetEnabled(bool enabled)
{
    // Each change is a round trip to the window system; most refreshes
    // change nothing.
    if (enabled != IsEnabled()) {
        EnableWindow(handle, enabled ? TRUE : FALSE);
    }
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
    auto font = std::make_unique<Font>(args, resolution);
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

void HandleStaticClick(WORD notification, const std::function<void()>& onClick)
{
    if (notification == STN_CLICKED && onClick) {
        onClick();
    }
}

} // namespace winlib
