// Paths Windows tells the program: its own executable, the shell's folders,
// and whether a file exists. The one place for each; no window code, so any
// library can link it (target winlib_paths).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace winlib {

// The full path of a loaded module (nullptr: the running program), however
// long it is; "" when Windows cannot tell it.
std::string ModuleFileName(HMODULE module = nullptr);

// A shell folder by its CSIDL value (SHGetFolderPathA, current path); none when
// the system does not know it.
std::optional<std::string> ShellFolderPath(int csidl);

// True when a file, not a folder, exists at path.
bool FileExists(const std::string& path);

} // namespace winlib
