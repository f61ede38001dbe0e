// The window of a stand-in program (a small program of the tests that plays
// an outside program's part, such as the configuration program or the
// shell's desktop window): one top-level window and its message loop.
#pragma once

#include <windows.h>

namespace testsupport {

// The default handling of a stand-in's window: WM_CLOSE destroys it, its
// destruction ends the message loop, everything else goes to DefWindowProcA.
// A stand-in's own window procedure passes what it does not handle on to it.
LRESULT CALLBACK StandinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A struct of creation arguments per window, as for the program's controls.
struct StandinWindowArgs {
    const char* className = nullptr;
    const char* title = nullptr;
    DWORD style = WS_OVERLAPPEDWINDOW; // add WS_VISIBLE for a window that shows
    int left = CW_USEDEFAULT;
    int top = CW_USEDEFAULT;
    int width = 320;
    int height = 200;
    WNDPROC procedure = StandinWindowProc;
    // How long the thread sleeps once the window exists, before it takes its
    // first message: a hung program's window, for tests of what waits on it.
    DWORD stallMs = 0;
};

// Registers the class, makes the window and runs the message loop until the
// window is destroyed. Returns the program's exit code: 0, or 1 when the
// window could not be made.
int RunStandinWindow(HINSTANCE instance, const StandinWindowArgs& args);

} // namespace testsupport
