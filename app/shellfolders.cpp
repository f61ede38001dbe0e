/*
 * Gets the desktop folder from the shell, with a fallback path, and capitalises text in its own
 * buffer.
 */
#include "app/shellfolders.h"

#include <windows.h>
#include <shlobj.h>

#include "winlib/paths.h"

std::string DesktopFolder()
{
    return winlib::ShellFolderPath(CSIDL_DESKTOP).value_or("C:\\");
}

std::string UpperCaseAnsi(std::string text)
{
    if (!text.empty()) {
        CharUpperBuffA(&text[0], static_cast<DWORD>(text.size()));
    }
    return text;
}
