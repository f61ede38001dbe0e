// The peer of Kelvarro.exe in the start-up benchmark: one plain window that
// links the same system DLLs (Common Controls 6 through the same manifest,
// the shell's folders, version information, common dialogs) with one push
// button, and does nothing else. It is shown centred at the main window's
// designed size and closes on WM_CLOSE, as Kelvarro's main window does.
#include <windows.h>

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Taking the addresses keeps the imports, so that the loader maps the same
// DLLs as for Kelvarro.exe.
void* volatile importedFunctions[] = {
    reinterpret_cast<void*>(&SHGetFolderPathA),
    reinterpret_cast<void*>(&GetFileVersionInfoSizeA),
    reinterpret_cast<void*>(&GetSaveFileNameA),
};

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    InitCommonControls();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "KelvarroBareWindow";
    if (RegisterClassExA(&windowClass) == 0) {
        return 1;
    }
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    RECT outer{0, 0, 409, 297};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    HWND window = CreateWindowExA(
        0, windowClass.lpszClassName, "Bare window", style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
        (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    // The child control the benchmark waits for, as Kelvarro's Exit button.
    if (CreateWindowExA(0, "BUTTON", "Exit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 160, 264, 65, 25,
                        window, nullptr, instance, nullptr) == nullptr) {
        return 1;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(importedFunctions[0] != nullptr ? 0 : 1);
}
