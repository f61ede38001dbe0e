/*
 * Reads the screen's vertical resolution, taking 96 when no screen DC is available, and switches
 * on DPI awareness where the system offers it.
 */
#include "winlib/dpi.h"

#include "winlib/handles.h"

namespace winlib {

Dpi ScreenDpi()
{
    const WindowDc screen;
    return Dpi(screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96);
}

void EnableDpiAwareness()
{
    // SetProcessDPIAware exists from Vista on; XP has no DPI virtualisation.
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (user32 == nullptr) {
        return;
    }
    using SetProcessDpiAwareFn = BOOL(WINAPI*)();
    // Looked up at run time because a static import would stop the program from loading on XP.
    FARPROC address = GetProcAddress(user32, "SetProcessDPIAware");
    if (address != nullptr) {
        auto setAware = reinterpret_cast<SetProcessDpiAwareFn>(reinterpret_cast<void (*)()>(address));
        setAware();
    }
}

} // namespace winlib
