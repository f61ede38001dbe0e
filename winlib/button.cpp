#include "winlib/button.h"

namespace winlib {

namespace {

DWORD ButtonStyle(const ControlArgs& args)
{
    return (args.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (args.tabStop ? WS_TABSTOP : 0);
}

} // namespace

Button::Button(HWND parent, const ControlArgs& args, const Dpi& dpi)
    : Control(parent, args, dpi, "BUTTON", ButtonStyle(args)),
      isDefault(args.isDefault)
{}

void Button::ShowAsDefault(bool asDefault)
{
    if (Handle() == nullptr) {
        return;
    }
    const LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE);
    const bool shown = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    if (shown != asDefault) {
        SendMessageA(Handle(), BM_SETSTYLE, asDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void Button::Click()
{
    if (Handle() != nullptr && IsEnabled()) {
        SendMessageA(GetParent(Handle()), WM_COMMAND, MAKEWPARAM(Id(), BN_CLICKED), reinterpret_cast<LPARAM>(Handle()));
    }
}

void Button::OnCommand(WORD notification)
{
    if (notification == BN_CLICKED && onClick) {
        onClick();
    }
}

// The group box clips its overlapping siblings out of its own painting, so
// that the controls drawn on it are never painted over.
GroupBox::GroupBox(HWND parent, const ControlArgs& args, const Dpi& dpi)
    : Control(parent, args, dpi, "BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS)
{}

} // namespace winlib
