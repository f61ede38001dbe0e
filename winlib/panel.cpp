/*
 * Ties each window to its Panel object through the window's user data, so that the static window
 * procedure can call that panel's onDblClick.
 */
#include "winlib/panel.h"

#include "winlib/exceptiondisplay.h"
#include "winlib/window.h"

namespace winlib {

namespace {

const char* PanelClass(WNDPROC windowProc)
{
    static const char* const name = "KelvarroPanel";
    RegisterWindowClass(WindowClassArgs{name, windowProc, CS_DBLCLKS, 0});
    return name;
}

} // namespace

Panel::Panel(HWND parent, const ControlArgs& args, const Dpi& dpi)
    : Control(parent, args, dpi, PanelClass(&Panel::WindowProc), 0)
{
    // A virtual call made while Control's constructor runs cannot reach Panel's override, hence
    // the call here.
    if (Handle() != nullptr) {
        WindowMade();
    }
}

void Panel::WindowMade()
{
    SetWindowLongPtrA(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT CALLBACK Panel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WindowMade has run, so messages sent during creation get default handling.
    auto* panel = reinterpret_cast<Panel*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (panel != nullptr) {
        if (message == WM_LBUTTONDBLCLK && panel->onDblClick) {
            Guarded([panel] { panel->onDblClick(); });
            return 0;
        }
        // The window's last message: the pointer is dropped, and default handling still follows.
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace winlib
