/*
 * Finds windows through Win32, reads their texts and sends them messages, with the tests' own
 * errors on failure. Texts and combo box contents are read through SendOrThrow, which turns a
 * missing answer into a WindowError that names the message and the window; the wide text received
 * then goes through Narrow. Window lists come from EnumWindows, which hands each window to a
 * callback that filters it into a struct on the caller's stack. Nothing is kept between calls, so
 * a handle returned earlier may have gone stale by the next one.
 */
#include "testing/support/windowlookup.h"

#include <algorithm>
#include <cstdio>

#include "testing/support/wait.h"

namespace testsupport {
namespace {

// Carries the three filters into the callback and the matches out, by way of the LPARAM. It can
// live on the stack of TopLevelWindows because EnumWindows returns only after its last callback.
struct EnumState {
    DWORD processId;
    std::string className;
    bool includeHidden;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param)
{
    auto* state = reinterpret_cast<EnumState*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != state->processId) {
        // TRUE goes on to the next window. FALSE would end the enumeration and lose the windows
        // behind this one.
        return TRUE;
    }
    if (!state->includeHidden && !IsWindowVisible(window)) {
        return TRUE;
    }
    if (!state->className.empty() && state->className != ClassName(window)) {
        return TRUE;
    }
    state->found.push_back(window);
    return TRUE;
}

} // namespace

std::string Narrow(const std::wstring& wide)
{
    // The conversion call treats a length of zero as an error, so empty text is answered here.
    if (wide.empty()) {
        return std::string();
    }
    // The first call, without a buffer, only measures. As the length is passed explicitly, no
    // terminating zero is counted, and the size fits the string exactly; in a double-byte code
    // page it can exceed the number of wide characters.
    const int size =
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &result[0], size, nullptr, nullptr);
    return result;
}

std::wstring Widen(const std::string& text)
{
    if (text.empty()) {
        return std::wstring();
    }
    // Measured first and converted second, as in Narrow; the size is in wide characters, not
    // bytes.
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &result[0], size);
    return result;
}

std::string Describe(HWND window)
{
    if (!window) {
        return "(no window)";
    }
    char handle[32];
    std::snprintf(handle, sizeof handle, "%p", static_cast<void*>(window));
    return std::string("window ") + handle + " class \"" + ClassName(window) + "\"";
}

std::string ClassName(HWND window)
{
    // Filled with zeros so that the result is an empty string when the call fails, for example for
    // a window that is gone. Describe relies on this while it builds an error message.
    char name[256] = {};
    GetClassNameA(window, name, static_cast<int>(sizeof name));
    return name;
}

LRESULT SendOrThrow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what)
{
    DWORD_PTR result = 0;
    // The return value tells only whether an answer came; the answer itself is in `result`, so an
    // answer of 0 is no failure. SMTO_ABORTIFHUNG gives up before the time limit when the system
    // already takes the thread for hung.
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) {
        throw WindowError(std::string("no answer to ") + what + " from " + Describe(window));
    }
    return static_cast<LRESULT>(result);
}

void PostOrThrow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what)
{
    if (!PostMessageW(window, message, wParam, lParam)) {
        throw WindowError(std::string("cannot post ") + what + " to " + Describe(window));
    }
}

std::string WindowText(HWND window)
{
    if (!IsWindow(window)) {
        throw WindowError("WindowText: " + Describe(window) + " does not exist");
    }
    const auto length = static_cast<size_t>(SendOrThrow(window, WM_GETTEXTLENGTH, 0, 0, "WM_GETTEXTLENGTH"));
    // WM_GETTEXT counts the terminating zero in the size it is given, so a text of 3 characters
    // needs a buffer of 4.
    std::wstring buffer(length + 1, L'\0');
    const auto copied = static_cast<size_t>(SendOrThrow(window, WM_GETTEXT, static_cast<WPARAM>(buffer.size()),
                                                        reinterpret_cast<LPARAM>(&buffer[0]), "WM_GETTEXT"));
    // The text may change between the two messages, so the count copied decides, limited to the
    // length asked for. This also drops the terminating zero.
    buffer.resize(std::min(copied, length));
    return Narrow(buffer);
}

std::vector<std::string> ComboItems(HWND combo)
{
    std::vector<std::string> items;
    // An error answer of -1 skips the loop and gives an empty list.
    const auto count = SendOrThrow(combo, CB_GETCOUNT, 0, 0, "CB_GETCOUNT");
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendOrThrow(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0, "CB_GETLBTEXTLEN");
        // Checked before the cast below, where -1 plus one would give an empty buffer.
        if (length < 0) {
            throw WindowError("CB_GETLBTEXTLEN failed on " + Describe(combo));
        }
        std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
        const auto copied = SendOrThrow(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                        reinterpret_cast<LPARAM>(&buffer[0]), "CB_GETLBTEXT");
        // A failed read gives an empty item, so the positions in the list still match those in the
        // combo box.
        buffer.resize(copied < 0 ? 0 : std::min(static_cast<size_t>(copied), static_cast<size_t>(length)));
        items.push_back(Narrow(buffer));
    }
    return items;
}

int ComboSelection(HWND combo)
{
    return static_cast<int>(SendOrThrow(combo, CB_GETCURSEL, 0, 0, "CB_GETCURSEL"));
}

void WaitIdle(HWND window, unsigned timeoutMs)
{
    DWORD_PTR result = 0;
    // Unlike SendOrThrow this does not give up early on a thread that seems hung: a long piece of
    // work may use the whole of `timeoutMs`.
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result)) {
        throw WindowError("WaitIdle: " + Describe(window) + " did not answer within " + std::to_string(timeoutMs) +
                          " ms");
    }
}

std::vector<HWND> TopLevelWindows(DWORD processId, const std::string& className, bool includeHidden)
{
    EnumState state{processId, className, includeHidden, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

HWND WaitForTopLevelWindow(const char* className, const char* title, unsigned timeoutMs)
{
    HWND window = nullptr;
    // Each poll stores its result in `window`, so the last try is what gets returned, nullptr
    // after a timeout. WaitUntil stretches the limit by WaitScale.
    WaitUntil([&] { return (window = FindWindowA(className, title)) != nullptr; }, timeoutMs);
    return window;
}

DWORD ProcessOfWindow(HWND window)
{
    DWORD processId = 0;
    // A thread id of 0 means that the handle names no window.
    if (window == nullptr || GetWindowThreadProcessId(window, &processId) == 0) {
        return 0;
    }
    return processId;
}

} // namespace testsupport
