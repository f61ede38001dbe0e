#pragma once
// Helpers of the Windows tests under Wine: paths of the build's programs,
// files placed into the prefix and removed again, processes and windows.
#include <windows.h>
#include <shlobj.h>

#include "winlib/handles.h"
#include "winlib/paths.h"

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// Wine maps the Unix root to drive Z:.
inline std::string WindowsPathOf(const std::string& unixPath)
{
    if (unixPath.size() >= 2 && unixPath[1] == ':') {
        return unixPath;
    }
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

inline bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Polls until done() holds or about ten seconds have passed.
template <typename Condition>
bool WaitFor(Condition done, int milliseconds = 10000)
{
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (done()) {
            return true;
        }
        Sleep(20);
    }
    return done();
}

// Files and folders placed by a test; everything it made is removed again,
// files first, then the folders it created, deepest first.
class cPlacedFiles {
public:
    ~cPlacedFiles() { RemoveAll(); }
    void RemoveAll()
    {
        for (auto it = files.rbegin(); it != files.rend(); ++it) {
            DeleteFileA(it->c_str());
        }
        files.clear();
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            RemoveDirectoryA(it->c_str());
        }
        folders.clear();
    }
    // Makes the folders of path that are missing.
    void MakeFoldersFor(const std::string& path)
    {
        for (std::size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1)) {
            const std::string folder = path.substr(0, slash);
            if (!Exists(folder) && CreateDirectoryA(folder.c_str(), nullptr)) {
                folders.push_back(folder);
            }
        }
    }
    bool Write(const std::string& path, const std::string& content)
    {
        MakeFoldersFor(path);
        Track(path);
        std::ofstream out(path, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        return static_cast<bool>(out);
    }
    bool Copy(const std::string& from, const std::string& to)
    {
        MakeFoldersFor(to);
        Track(to);
        return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE;
    }
    // A file that something else makes (a log) but the test removes.
    void Track(const std::string& path)
    {
        for (const auto& file : files) {
            if (file == path) {
                return;
            }
        }
        files.push_back(path);
    }
    void Remove(const std::string& path) { DeleteFileA(path.c_str()); }

private:
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

inline std::string ShellFolder(int csidl)
{
    return winlib::ShellFolderPath(csidl).value_or(std::string());
}

inline std::string CurrentDirectory()
{
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

inline std::string SystemDirectoryPath()
{
    char folder[MAX_PATH] = "";
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

// Starts a program and returns its process (none on failure).
inline winlib::KernelHandle Start(const std::string& program, const std::string& arguments = std::string())
{
    std::string commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return winlib::KernelHandle();
    }
    const winlib::KernelHandle thread(process.hThread);
    return winlib::KernelHandle(process.hProcess);
}

// A running program of the test, ended (its windows closed, then forced)
// when the object ends.
class cRunningProgram {
public:
    cRunningProgram(const std::string& program, const char* windowClass, const char* windowTitle,
                    const std::string& arguments = std::string())
        : process(Start(program, arguments))
    {
        if (process) {
            WaitFor([&] { return (window = FindWindowA(windowClass, windowTitle)) != nullptr; });
        }
    }
    ~cRunningProgram()
    {
        if (!process) {
            return;
        }
        if (window != nullptr) {
            PostMessageA(window, WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(process.Get(), 5000) != WAIT_OBJECT_0) {
            TerminateProcess(process.Get(), 1);
        }
        WaitForSingleObject(process.Get(), 5000);
    }
    cRunningProgram(const cRunningProgram&) = delete;
    cRunningProgram& operator=(const cRunningProgram&) = delete;
    winlib::KernelHandle process;
    HWND window = nullptr;
};

// Waits until the process that owns the window has ended.
inline bool WaitForProcessOfWindowToEnd(HWND window)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const winlib::KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process) {
        return true;
    }
    return WaitForSingleObject(process.Get(), 10000) == WAIT_OBJECT_0;
}

// The lines of a text with LF line ends.
inline std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// A start line of the stand-in CNO's log without its last field, the tick
// count of the start; "" when the line has no such field.
inline std::string WithoutTickCount(const std::string& line)
{
    const std::size_t bar = line.find_last_of('|');
    if (bar == std::string::npos || bar + 1 == line.size()) {
        return std::string();
    }
    for (std::size_t i = bar + 1; i < line.size(); ++i) {
        if (line[i] < '0' || line[i] > '9') {
            return std::string();
        }
    }
    return line.substr(0, bar);
}
