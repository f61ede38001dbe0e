#include "winlib/window.h"

#include <vector>

#include "winlib/exception.h"

namespace winlib {

std::string WindowText(HWND window)
{
    const int length = GetWindowTextLengthA(window);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    const int copied = GetWindowTextA(window, buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), static_cast<size_t>(copied > 0 ? copied : 0));
}

void RegisterWindowClass(const WindowClassArgs& args)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExA(instance, args.name, &windowClass) != FALSE) {
        return;
    }
    windowClass = WNDCLASSEXA{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = args.style;
    windowClass.lpfnWndProc = args.windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = args.name;
    if (args.iconId != 0) {
        // A shared icon of the program's resources: never destroyed by hand.
        windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(args.iconId));
    }
    if (RegisterClassExA(&windowClass) == 0) {
        throw Exception(std::string("Failed to register the window class ") + args.name);
    }
}

} // namespace winlib
