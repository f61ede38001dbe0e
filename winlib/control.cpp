#include "winlib/control.h"

#include "winlib/exception.h"
#include "winlib/handles.h"
#include "winlib/window.h"

namespace winlib {

Control::Control(HWND parent, const ControlArgs& args, const Dpi& dpi, const char* windowClass, DWORD style,
                 Sizing sizing)
    : id(args.id),
      resolution(dpi),
      handle(nullptr)
{
    if (args.font) {
        ownFont = std::make_unique<Font>(*args.font, dpi);
    }
    if (args.windowWhenShown) {
        waiting = std::make_unique<WaitingWindow>(WaitingWindow{parent, args, windowClass, style, sizing});
        return;
    }
    MakeWindow(parent, args, windowClass, style, sizing);
}

void Control::MakeWindow(HWND parent, const ControlArgs& args, const char* windowClass, DWORD style, Sizing sizing)
{
    HFONT font = ownFont ? ownFont->Handle() : reinterpret_cast<HFONT>(SendMessageA(parent, WM_GETFONT, 0, 0));
    // Made at its final size in its final font: each later change of a
    // window costs a round trip to the window system.
    SIZE size{resolution.Scale(args.bounds.width), resolution.Scale(args.bounds.height)};
    if (sizing == Sizing::ToText) {
        size = FittedSize(font, args.caption, (style & SS_NOPREFIX) != 0);
    }
    const DWORD state = WS_CHILD | WS_VISIBLE | (args.enabled ? 0 : WS_DISABLED);
    handle =
        CreateWindowExA(0, windowClass, args.caption.c_str(), state | style, resolution.Scale(args.bounds.left),
                        resolution.Scale(args.bounds.top), size.cx, size.cy, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)), GetModuleHandleA(nullptr), nullptr);
    if (handle == nullptr) {
        throw Exception("Failed to create the control " + std::to_string(args.id));
    }
    if (font != nullptr) {
        ApplyFont(font);
    }
}

bool Control::MakeWaitingWindow()
{
    if (!waiting) {
        return false;
    }
    const std::unique_ptr<WaitingWindow> how = std::move(waiting);
    MakeWindow(how->parent, how->args, how->windowClass.c_str(), how->style, how->sizing);
    WindowMade();
    return true;
}

SIZE Control::FittedSize(HFONT font, const std::string& text, bool noPrefix)
{
    // A memory DC measures as the screen's does, without the window system's
    // round trip that a window's DC costs.
    const CreatedDc dc(CreateCompatibleDC(nullptr));
    if (!dc) {
        return SIZE{0, 0};
    }
    const SelectedObject selected(dc.Get(), font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    RECT extent{0, 0, 0, 0};
    DrawTextA(dc.Get(), text.empty() ? " " : text.c_str(), -1, &extent,
              DT_CALCRECT | DT_SINGLELINE | (noPrefix ? DT_NOPREFIX : 0));
    // Some glyphs (a final 'g' in an underlined font) reach past their
    // advance width: a little room keeps them from being clipped.
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.Get(), &metrics);
    return SIZE{extent.right - extent.left + metrics.tmAveCharWidth / 2 + 1, extent.bottom - extent.top};
}

Control::~Control() = default;

std::string Control::Text() const
{
    return waiting ? waiting->args.caption : WindowText(handle);
}

void Control::SetText(const std::string& text)
{
    if (waiting) {
        waiting->args.caption = text;
        return;
    }
    if (text == Text()) {
        return;
    }
    SetWindowTextA(handle, text.c_str());
    FontChanged();
}

bool Control::IsEnabled() const
{
    return waiting ? waiting->args.enabled : IsWindowEnabled(handle) != FALSE;
}

void Control::SetEnabled(bool enabled)
{
    if (waiting) {
        waiting->args.enabled = enabled;
        return;
    }
    // Each change is a round trip to the window system; most refreshes
    // change nothing.
    if (enabled != IsEnabled()) {
        EnableWindow(handle, enabled ? TRUE : FALSE);
    }
}

RECT Control::Bounds() const
{
    RECT rect{};
    if (handle == nullptr) {
        return rect;
    }
    GetWindowRect(handle, &rect);
    MapWindowPoints(nullptr, GetParent(handle), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::string Control::FontName() const
{
    if (waiting) {
        return ownFont ? ownFont->Args().name
                       : FaceNameOf(reinterpret_cast<HFONT>(SendMessageA(waiting->parent, WM_GETFONT, 0, 0)));
    }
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
    if (handle != nullptr) {
        ApplyFont(font->Handle());
    }
    ownFont = std::move(font);
}

COLORREF Control::TextColor() const
{
    return ownFont ? ownFont->Args().color : CLR_INVALID;
}

void Control::UseFormFont(HFONT font)
{
    // A waiting window takes the form's font when it is made.
    if (!ownFont && handle != nullptr) {
        ApplyFont(font);
    }
}

void Control::OnCommand(WORD)
{}

void Control::ApplyFont(HFONT font)
{
    // A control not on screen yet is painted in its new font when it shows.
    SendMessageA(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), IsWindowVisible(handle));
    FontChanged();
}

void HandleStaticClick(WORD notification, const std::function<void()>& onClick)
{
    if (notification == STN_CLICKED && onClick) {
        onClick();
    }
}

} // namespace winlib
