#pragma once
// Unit Messageboxen: every message of the program is shown through
// ShowMessageBox, so that the buttons read "OK", "Yes" and "No" in English
// whatever the language of the system.

#include <string>

#include <windows.h>

// Shows a standard message box owned by owner and returns the identifier of
// the button pressed (IDOK 1, IDYES 6, IDNO 7, ...). While the box is up, a
// WH_CBT hook on the calling thread renames the dialog items 1, 6 and 7 of each
// window the thread activates; the hook is removed when the box returns.
int ShowMessageBox(HWND owner, const std::string& text, const std::string& title, UINT style);
