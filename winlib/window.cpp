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

namespace {

HICON LoadSharedIcon(HINSTANCE instance, int iconId, int widthMetric, int heightMetric)
{
    return static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(iconId), IMAGE_ICON, GetSystemMetrics(widthMetric),
                                         GetSystemMetrics(heightMetric), LR_SHARED));
}

} // namespace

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
        // Shared icons of the program's resources: never destroyed by hand.
        // The small one is loaded too: left to the system, it is made again
        // from the resource while the class is registered, which is slower.
        windowClass.hIcon = LoadSharedIcon(instance, args.iconId, SM_CXICON, SM_CYICON);
        windowClass.hIconSm = LoadSharedIcon(instance, args.iconId, SM_CXSMICON, SM_CYSMICON);
    }
    if (RegisterClassExA(&windowClass) == 0) {
        throw Exception(std::string("Failed to register the window class ") + args.name);
    }
}

} // namespace winlib
