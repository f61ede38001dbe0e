// Test helpers that put registry fixtures into the (Wine) registry and take
// them out again: a lock that serialises the test programs that touch the
// registry, a recursive delete in the 32-bit view, and the import of
// registry-file text through "reg import ... /reg:32", the way a user loads a
// .reg file.
#pragma once

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace registry_fixture {

// Access to the 32-bit view of the registry, the one the program reads.
constexpr REGSAM kView32 = KEY_WOW64_32KEY;

// Held for the life of a test: test programs that change the registry may be
// started side by side (ctest -j), and they share one registry.
class RegistryLock {
public:
    RegistryLock() : mutex(CreateMutexA(nullptr, FALSE, "Local\\KelvarroRegistryFixtures"))
    {
        if (mutex != nullptr) {
            WaitForSingleObject(mutex, INFINITE);
        }
    }
    ~RegistryLock()
    {
        if (mutex != nullptr) {
            ReleaseMutex(mutex);
            CloseHandle(mutex);
        }
    }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;

private:
    HANDLE mutex;
};

// Deletes the subkey `name` of `parent` with all its subkeys. Works from open
// handles, so names of any length and depth are fine.
inline bool DeleteSubtree(HKEY parent, const std::string& name, REGSAM view)
{
    HKEY key = nullptr;
    LONG result = RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS | view, &key);
    if (result == ERROR_FILE_NOT_FOUND) {
        return true;
    }
    if (result != ERROR_SUCCESS) {
        return false;
    }
    std::vector<std::string> children;
    char child[1024];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof(child);
        if (RegEnumKeyExA(key, index, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        children.emplace_back(child, length);
    }
    bool ok = true;
    for (const std::string& c : children) {
        ok = DeleteSubtree(key, c, view) && ok;
    }
    RegCloseKey(key);
    result = RegDeleteKeyA(parent, name.c_str());
    return ok && (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND);
}

// Deletes HKLM\<path> with all its subkeys in the view given by `view`.
// Returns true when the key is gone afterwards (also when it never existed).
inline bool DeleteTree(const std::string& path, REGSAM view = kView32)
{
    const std::string::size_type slash = path.rfind('\\');
    const std::string parentPath = slash == std::string::npos ? std::string() : path.substr(0, slash);
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    HKEY parent = nullptr;
    const LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, parentPath.c_str(), 0, KEY_ALL_ACCESS | view, &parent);
    if (result == ERROR_FILE_NOT_FOUND) {
        return true;
    }
    if (result != ERROR_SUCCESS) {
        return false;
    }
    const bool ok = DeleteSubtree(parent, leaf, view);
    RegCloseKey(parent);
    return ok;
}

// Creates HKLM\<path> (and the keys above it) in the given view.
inline bool CreateKey(const std::string& path, REGSAM view = kView32)
{
    HKEY key = nullptr;
    const LONG result =
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

// Sets value `name` of HKLM\<path> (creating the key) to raw data of the given
// kind, in the 32-bit view.
inline bool SetValue(const std::string& path, const std::string& name, DWORD type, const std::string& bytes)
{
    HKEY key = nullptr;
    LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | kView32, nullptr,
                                  &key, nullptr);
    if (result != ERROR_SUCCESS) {
        return false;
    }
    result = RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                            static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Runs a command line and returns its exit code, or -1 when it cannot start.
inline long RunProcess(const std::string& commandLine)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &process)) {
        return -1;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<long>(code);
}

// Imports a registry file into the 32-bit view with reg.exe; returns reg's
// exit code (0 on success).
inline long ImportFile(const std::string& windowsPath)
{
    return RunProcess("reg import \"" + windowsPath + "\" /reg:32");
}

// Writes the text of a registry file (lines separated by '\n', without the
// header line; bytes above 0x7F taken as Latin-1) as the UTF-16LE file with byte order mark and CR LF line
// ends that reg.exe reads, and imports it. Returns reg's exit code.
inline long ImportText(const std::string& text)
{
    char folder[MAX_PATH + 1];
    char file[MAX_PATH + 1];
    if (GetTempPathA(sizeof(folder), folder) == 0 || GetTempFileNameA(folder, "kvr", 0, file) == 0) {
        return -1;
    }
    const std::string content = "Windows Registry Editor Version 5.00\n\n" + text + "\n";
    std::string bytes = "\xFF\xFE";
    for (char c : content) {
        if (c == '\n') {
            bytes += '\r';
            bytes += '\0';
        }
        bytes += c;
        bytes += '\0';
    }
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            return -1;
        }
    }
    const long code = ImportFile(file);
    DeleteFileA(file);
    return code;
}

// The Windows path of a file on the Unix side (Wine maps / to drive Z:).
inline std::string WindowsPathOf(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

} // namespace registry_fixture
