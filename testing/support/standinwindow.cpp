/*
 * Registers a window class, creates one window and pumps its messages until a quit message
 * arrives. The loop and the window procedure depend on each other: closing leads to destruction,
 * and destruction posts the quit message that ends the loop.
 */
#include "testing/support/standinwindow.h"

namespace testsupport {

LRESULT CALLBACK StandinWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

int RunStandinWindow(HINSTANCE instance, const StandinWindowArgs& args)
{
    WNDCLASSA windowClass{};
    // A procedure of the caller's own must pass WM_DESTROY on to StandinWindowProc or post the
    // quit message itself, or the loop below never ends.
    windowClass.lpfnWndProc = args.procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = args.className;
    if (RegisterClassA(&windowClass) == 0) {
        return 1;
    }
    if (CreateWindowExA(0, args.className, args.title, args.style, args.left, args.top, args.width, args.height,
                        nullptr, nullptr, instance, nullptr) == nullptr) {
        return 1;
    }
    if (args.stallMs > 0) {
        Sleep(args.stallMs);
    }
    MSG message;
    // GetMessageA returns 0 for the quit message and -1 on an error; both end the loop.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

} // namespace testsupport
