#include "winlib/label.h"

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

// A left-aligned label is one line whose size follows its text.
bool FitsItsText(const ControlArgs& args)
{
    return args.align == TextAlign::Left;
}

DWORD LabelStyle(const ControlArgs& args)
{
    // A label that fits its text never wraps: a word that does not fit would
    // vanish below the control's single line.
    return FitsItsText(args) ? SS_LEFTNOWORDWRAP : AlignStyle(args.align);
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
    : Control(parent, args, dpi, "STATIC", LabelStyle(args) | extraStyle,
              FitsItsText(args) ? Sizing::ToText : Sizing::Designed),
      autoSize(FitsItsText(args))
{}

void Label::FontChanged()
{
    if (!autoSize || Handle() == nullptr) {
        return;
    }
    const bool noPrefix = (GetWindowLongPtrA(Handle(), GWL_STYLE) & SS_NOPREFIX) != 0;
    const SIZE size = FittedSize(reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0)), Text(), noPrefix);
    RECT bounds{};
    GetWindowRect(Handle(), &bounds);
    if (bounds.right - bounds.left != size.cx || bounds.bottom - bounds.top != size.cy) {
        SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (IsWindowVisible(Handle())) {
        InvalidateRect(Handle(), nullptr, TRUE);
    }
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
