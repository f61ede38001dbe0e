// Registry fixtures of the Windows tests: keys of HKEY_LOCAL_MACHINE made,
// filled and deleted through the API, and registry files imported with
// "reg import ... /reg:32", the way a user loads a .reg file. Everything works
// in the 32-bit view unless a view is given, because the shipped 32-bit
// program reads that view. Hold a PrefixLock while the keys are in use.
#pragma once

#include <windows.h>

#include <string>

namespace testsupport {
namespace registry {

// Access to the 32-bit view of the registry, the one the program reads.
constexpr REGSAM kView32 = KEY_WOW64_32KEY;

// True where the registry has a 32-bit and a 64-bit view apart: on 64-bit
// Windows, for a 64-bit process and for a 32-bit one under WOW64. A 32-bit
// process on 32-bit Windows (a win32 Wine prefix) sees one registry, whichever
// view it names.
bool ViewsAreSeparate();

// Deletes HKLM\<path> with all its subkeys in the given view. True when the
// key is gone afterwards (also when it never existed).
bool DeleteTree(const std::string& path, REGSAM view = kView32);
// True when HKLM\<path> exists in the given view.
bool KeyExists(const std::string& path, REGSAM view = kView32);
// Creates HKLM\<path> (and the keys above it) in the given view.
bool CreateKey(const std::string& path, REGSAM view = kView32);
// Sets value `name` of HKLM\<path> (creating the key) to raw data of the
// given kind, in the 32-bit view.
bool SetValue(const std::string& path, const std::string& name, DWORD type, const std::string& bytes);

// Imports a registry file (UTF-16LE with byte order mark, as reg.exe writes
// them) into the 32-bit view; returns reg's exit code (0 on success).
long ImportFile(const std::string& windowsPath);
// Imports registry-file text given without the header line, lines separated
// by '\n', bytes above 0x7F taken as Latin-1. Returns reg's exit code.
long ImportText(const std::string& text);
// Imports a whole registry file, header line included, given as UTF-8 text.
long ImportUtf8File(const std::string& utf8Text);

} // namespace registry
} // namespace testsupport
