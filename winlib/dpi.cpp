#include "winlib/dpi.h"

#include <windows.h>

namespace winlib {

int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return 96;
    }
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int Scale(int designed)
{
    return MulDiv(designed, ScreenDpi(), 96);
}

void EnableDpiAwareness()
{
    // SetProcessDPIAware exists from Vista on; XP has no DPI virtualisation.
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (user32 == nullptr) {
        return;
    }
    using SetProcessDpiAwareFn = BOOL(WINAPI*)();
    FARPROC address = GetProcAddress(user32, "SetProcessDPIAware");
    if (address != nullptr) {
        auto setAware = reinterpret_cast<SetProcessDpiAwareFn>(reinterpret_cast<void (*)()>(address));
        setAware();
    }
}

} // namespace winlib
