#include "winsupport/messageboxen.h"

namespace {

// The hook of the box being shown on this thread. A box shown from inside
// another box's message loop keeps the outer hook's handle and puts it back
// when it returns.
thread_local HHOOK messageBoxHook = nullptr;

LRESULT CALLBACK MessageBoxHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    static const struct {
      int id;
      const char* text;
    } buttons[] = {{IDOK, "OK"}, {IDYES, "Yes"}, {IDNO, "No"}};
    for (const auto& button : buttons) {
      const HWND item = GetDlgItem(window, button.id);
      if (item != nullptr) SetWindowTextA(item, button.text);
    }
    return 0;
  }
  return CallNextHookEx(messageBoxHook, code, wParam, lParam);
}

}  // namespace

int ShowMessageBox(HWND owner, const std::string& text, const std::string& title, UINT style) {
  const HHOOK outerHook = messageBoxHook;
  const HHOOK hook = SetWindowsHookExA(WH_CBT, MessageBoxHookProc, nullptr, GetCurrentThreadId());
  messageBoxHook = hook;
  const int result = MessageBoxA(owner, text.c_str(), title.c_str(), style);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  messageBoxHook = outerHook;
  return result;
}
