#include "winlib/label.h"

#include "winlib/handles.h"

namespace winlib {

namespace {

DWORD AlignStyle(TextAlign align)
{
    switch (align) {
    case TextAlign::Center: return SS_CENTER;
    case TextAlign::Right: return SS_RIGHT;
    case TextAlign::Left: break;
    }
    return SS_LEFT;
}

DWORD LabelStyle(const ControlArgs& args)
{
    // A left-aligned label never wraps: a word that does not fit would vanish
    // below the control's single line.
    return args.align == TextAlign::Left ? SS_LEFTNOWORDWRAP : AlignStyle(args.align);
}

DWORD StaticTextStyle(const ControlArgs& args)
{
    // Static texts show data (file names may hold '&'), never mnemonics.
    DWORD style = AlignStyle(args.align) | SS_NOPREFIX;
    if (args.border == Border::Single) {
        style |= WS_BORDER;
    }
    return style;
}

} // namespace

Label::Label(HWND parent, const ControlArgs& args, const Dpi& dpi) : Label(parent, args, dpi, 0)
{}

Label::Label(HWND parent, const ControlArgs& args, const Dpi& dpi, DWORD extraStyle)
    : Control(parent, args, dpi, "STATIC", LabelStyle(args) | extraStyle),
      autoSize(args.align == TextAlign::Left)
{
    // A label that follows the form's font is measured when the form gives it
    // that font; one with a font of its own has it already.
    if (OwnFont() != nullptr) {
        FontChanged();
    }
}

void Label::FontChanged()
{
    if (!autoSize || Handle() == nullptr) {
        return;
    }
    const std::string text = Text();
    RECT extent{0, 0, 0, 0};
    int margin = 0;
    {
        // A memory DC measures as the screen's does, without the window
        // system's round trip that a window's DC costs.
        const CreatedDc dc(CreateCompatibleDC(nullptr));
        if (!dc) {
            return;
        }
        const SelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageA(Handle(), WM_GETFONT, 0, 0)));
        const UINT prefix = (GetWindowLongPtrA(Handle(), GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        DrawTextA(dc.Get(), text.empty() ? " " : text.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE | prefix);
        // Some glyphs (a final 'g' in an underlined font) reach past their
        // advance width: a little room keeps them from being clipped.
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc.Get(), &metrics);
        margin = metrics.tmAveCharWidth / 2 + 1;
    }
    const int width = extent.right - extent.left + margin;
    const int height = extent.bottom - extent.top;
    RECT bounds{};
    GetWindowRect(Handle(), &bounds);
    if (bounds.right - bounds.left != width || bounds.bottom - bounds.top != height) {
        SetWindowPos(Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(Handle(), nullptr, TRUE);
}

LinkLabel::LinkLabel(HWND parent, const ControlArgs& args, const Dpi& dpi)
    : Label(parent, args, dpi, SS_NOTIFY | SS_NOPREFIX)
{}

void LinkLabel::OnCommand(WORD notification)
{
    HandleStaticClick(notification, onClick);
}

StaticText::StaticText(HWND parent, const ControlArgs& args, const Dpi& dpi)
    : Control(parent, args, dpi, "STATIC", StaticTextStyle(args))
{}

} // namespace winlib
