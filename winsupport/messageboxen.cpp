#include "winsupport/messageboxen.h"

#include "winlib/handles.h"

namespace {

// The hook of the box being shown on this thread. A box shown from inside
// another box's message loop keeps the outer hook's handle and puts it back
// when it returns.
thread_local HHOOK messageBoxHook = nullptr;

LRESULT CALLBACK MessageBoxHookProc(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        const HWND window = reinterpret_cast<HWND>(wParam);
        static const struct {
            int id;
            const char* text;
        } buttons[] = {{IDOK, "OK"}, {IDYES, "Yes"}, {IDNO, "No"}};
        for (const auto& button : buttons) {
            const HWND item = GetDlgItem(window, button.id);
            if (item != nullptr) {
                SetWindowTextA(item, button.text);
            }
        }
        return 0;
    }
    return CallNextHookEx(messageBoxHook, code, wParam, lParam);
}

} // namespace

int ShowMessageBox(HWND owner, const std::string& text, const std::string& title, UINT style)
{
    const HHOOK outerHook = messageBoxHook;
    int result = 0;
    {
        // Removed as soon as the box returns, before the outer hook is put back.
        const winlib::HookHandle hook(SetWindowsHookExA(WH_CBT, MessageBoxHookProc, nullptr, GetCurrentThreadId()));
        messageBoxHook = hook.Get();
        result = MessageBoxA(owner, text.c_str(), title.c_str(), style);
    }
    messageBoxHook = outerHook;
    return result;
}
