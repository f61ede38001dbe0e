// Plain window helpers that the forms and the controls share.
#pragma once

#include <string>

#include <windows.h>

namespace winlib {

// The text (caption) of a window, however long.
std::string WindowText(HWND window);

// What a window class of the program needs: its name, procedure and class
// styles, and an icon from the program's resources (0: none).
struct WindowClassArgs {
    const char* name = nullptr;
    WNDPROC windowProc = nullptr;
    UINT style = 0;
    int iconId = 0;
};

// Registers the class in the running program unless it is registered
// already; throws winlib::Exception when Windows refuses it. The class has
// the arrow cursor and the colour of button faces as its background.
void RegisterWindowClass(const WindowClassArgs& args);

} // namespace winlib
