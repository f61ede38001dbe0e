// The save-file dialog (GetSaveFileNameA). Like the dialog's default options it
// does not ask before replacing an existing file. The settings stay between
// uses; Execute() puts the chosen file into fileName.
#pragma once

#include <string>

#include <windows.h>

namespace winlib {

// "Description|pattern|Description|pattern" as the dialog takes it: each part
// ended by a NUL, and the list ended by a second NUL. An empty filter gives an
// empty list (two NULs).
std::string DialogFilterList(const std::string& filter);

class SaveDialog {
public:
    std::string defaultExt; // appended when the user types no extension
    std::string filter;     // "Description|pattern", see DialogFilterList
    std::string initialDir;
    std::string fileName; // proposed before, chosen after Execute()

    // Shows the dialog, modal to owner. True when the user confirmed a file name.
    bool Execute(HWND owner);
};

} // namespace winlib
