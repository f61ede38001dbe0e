// Finding and reading windows of any process (Windows only): top-level
// windows by process and class, texts through the wide messages (which Wine
// carries across processes), combo box items, and a round trip that tells when
// a window's thread has handled what was sent to it before.
//
// Functions that talk to another thread's window use SendMessageTimeoutW and
// throw WindowError when it does not answer, or when the window is missing.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

class WindowError : public std::runtime_error {
public:
    explicit WindowError(const std::string& message) : std::runtime_error(message) {}
};

// How long a sent message may take before the window counts as hung.
constexpr unsigned kSendTimeoutMs = 5000;

// "window 0x... class "Name"" for failure messages.
std::string Describe(HWND window);
std::string ClassName(HWND window);
// WM_GETTEXT as the window's process answers it, in the ANSI code page.
std::string WindowText(HWND window);
// CB_GETCOUNT / CB_GETLBTEXT: the items of a combo box.
std::vector<std::string> ComboItems(HWND combo);
// CB_GETCURSEL: -1 when nothing is selected.
int ComboSelection(HWND combo);

// SendMessageTimeoutW that throws on a timeout (a hung or ended program); `what` names the message.
LRESULT SendOrThrow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what);
// PostMessageW that throws when the message cannot be posted.
void PostOrThrow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what);

// Returns once the window's thread has handled everything sent to it before
// (a WM_NULL round trip); a thread in a modal loop, or one waiting for the
// answer to a message it sent, answers too.
void WaitIdle(HWND window, unsigned timeoutMs = 15000);

// Top-level windows of a process with the given class name ("" for any), in
// z-order; only visible ones unless `includeHidden`.
std::vector<HWND> TopLevelWindows(DWORD processId, const std::string& className, bool includeHidden = false);
// The first top-level window of any process with this class (nullptr: any
// class) and title (nullptr: any title) that appears within `timeoutMs`.
HWND WaitForTopLevelWindow(const char* className, const char* title, unsigned timeoutMs = 10000);
// The id of the process that owns a window (0 when there is no such window).
DWORD ProcessOfWindow(HWND window);

// Texts from and to UTF-16 in the ANSI code page.
std::string Narrow(const std::wstring& wide);
std::wstring Widen(const std::string& text);

} // namespace testsupport
