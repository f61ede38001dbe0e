#include "winlib/panel.h"

#include "winlib/exceptiondisplay.h"

namespace winlib {

namespace {

const char* kPanelClass = "KelvarroPanel";

const char* RegisterPanelClass(WNDPROC windowProc)
{
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (GetClassInfoExA(instance, kPanelClass, &windowClass) == FALSE) {
        windowClass = WNDCLASSEXA{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = instance;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = kPanelClass;
        RegisterClassExA(&windowClass);
    }
    return kPanelClass;
}

} // namespace

Panel::Panel(HWND parent, const ControlArgs& args) : Control(parent, args, RegisterPanelClass(&Panel::WindowProc), 0)
{
    SetWindowLongPtrA(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT CALLBACK Panel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* panel = reinterpret_cast<Panel*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (panel != nullptr) {
        if (message == WM_LBUTTONDBLCLK && panel->onDblClick) {
            Guarded([panel] { panel->onDblClick(); });
            return 0;
        }
        if (message == WM_LBUTTONUP && panel->onClick) {
            Guarded([panel] { panel->onClick(); });
            return 0;
        }
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace winlib
