#include "testing/support/processes.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cctype>

#include "testing/support/windowlookup.h"

namespace testsupport {
namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char above 0x7F can give.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

StartedProcess StartProcess(const std::string& program, const std::string& arguments, const std::string& folder,
                            DWORD flags)
{
    // The quotes keep a program path with spaces together as the first argument.
    std::string commandLine = "\"" + program + "\"";
    if (!arguments.empty()) {
        commandLine += " " + arguments;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    StartedProcess started;
    if (CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, flags, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        // Owned only so that the thread handle is closed at the end of this block; the thread
        // itself runs on.
        const winlib::KernelHandle thread(info.hThread);
        started.handle.Reset(info.hProcess);
        started.id = info.dwProcessId;
    }
    return started;
}

long RunAndWait(const std::string& commandLine, unsigned timeoutMs)
{
    // CreateProcessA takes the command line as a non-const buffer, so it gets a copy of the
    // caller's string.
    std::string line = commandLine;
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // With no program name given, Windows takes the first word of the line and searches for it,
    // which lets callers write just "reg import ...".
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &info)) {
        return -1;
    }
    const winlib::KernelHandle thread(info.hThread);
    const winlib::KernelHandle process(info.hProcess);
    if (WaitForSingleObject(process.Get(), timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.Get(), 1);
        // TerminateProcess only starts the ending, so this waits, for at most 5 s, until the
        // process is really gone.
        WaitForSingleObject(process.Get(), 5000);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.Get(), &code);
    return static_cast<long>(code);
}

bool WaitForProcessOfWindowToEnd(HWND window, unsigned timeoutMs)
{
    const DWORD processId = ProcessOfWindow(window);
    if (processId == 0) {
        return true;
    }
    // The open handle also keeps the process id from being reused for another process during the
    // wait.
    const winlib::KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process) {
        return true;
    }
    return WaitForSingleObject(process.Get(), timeoutMs) == WAIT_OBJECT_0;
}

bool TerminateProcessById(DWORD processId, unsigned timeoutMs)
{
    const winlib::KernelHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    if (!process) {
        return false;
    }
    // Success means that the process could be opened; neither this call's result nor that of the
    // wait is looked at.
    TerminateProcess(process.Get(), 1);
    WaitForSingleObject(process.Get(), timeoutMs);
    return true;
}

namespace {

BOOL CALLBACK CollectStandinProcess(HWND window, LPARAM found)
{
    char title[32] = "";
    char windowClass[32] = "";
    GetWindowTextA(window, title, sizeof(title));
    GetClassNameA(window, windowClass, sizeof(windowClass));
    if (std::string(title) == "anysee CNO" || std::string(windowClass) == "Progman") {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        reinterpret_cast<std::vector<DWORD>*>(found)->push_back(processId);
    }
    // TRUE keeps the enumeration going, so every matching window is collected and not just the
    // first.
    return TRUE;
}

} // namespace

int EndStandinPrograms()
{
    std::vector<DWORD> found;
    EnumWindows(&CollectStandinProcess, reinterpret_cast<LPARAM>(&found));
    for (DWORD id : ProcessesNamed("CNO.EXE")) {
        found.push_back(id);
    }
    int ended = 0;
    std::vector<DWORD> done;
    for (DWORD id : found) {
        // One process may be found by several windows and by its name as well: ids 40, 52, 40 are
        // handled as 40 and 52. Id 0 stands for a window whose owner could not be read, and the
        // own id is skipped so that the test does not end itself.
        if (id == 0 || id == GetCurrentProcessId() || std::find(done.begin(), done.end(), id) != done.end()) {
            continue;
        }
        done.push_back(id);
        if (TerminateProcessById(id)) {
            ++ended;
        }
    }
    return ended;
}

std::vector<DWORD> ProcessesNamed(const std::string& exeName, DWORD parentId)
{
    std::vector<DWORD> ids;
    const winlib::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        return ids;
    }
    PROCESSENTRY32 entry{};
    // Process32First fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32First(snapshot.Get(), &entry); more; more = Process32Next(snapshot.Get(), &entry)) {
        // The entry may hold a full path, so anything up to the last separator is cut off before
        // comparing.
        std::string name = entry.szExeFile;
        const size_t slash = name.find_last_of("\\/");
        if (slash != std::string::npos) {
            name = name.substr(slash + 1);
        }
        if (SameIgnoringCase(name, exeName) && (parentId == 0 || entry.th32ParentProcessID == parentId)) {
            ids.push_back(entry.th32ProcessID);
        }
    }
    return ids;
}

RunningProgram::RunningProgram(const std::string& program, const char* windowClass, const char* windowTitle,
                               const std::string& arguments)
    : process(StartProcess(program, arguments))
{
    // After a failed start there is nothing to wait for, and window stays nullptr.
    if (process.handle) {
        window = WaitForTopLevelWindow(windowClass, windowTitle);
    }
}

RunningProgram::~RunningProgram()
{
    if (!process.handle) {
        return;
    }
    if (window != nullptr) {
        // Posted rather than sent, so that a program that no longer takes messages cannot block
        // the destructor. Without a window the program gets the same 5 s to end by itself before
        // it is terminated.
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(process.handle.Get(), 5000) != WAIT_OBJECT_0) {
        TerminateProcess(process.handle.Get(), 1);
        WaitForSingleObject(process.handle.Get(), 5000);
    }
}

bool RunningProgram::IsRunning() const
{
    // A wait of 0 ms only asks for the state: WAIT_TIMEOUT means that the process has not ended
    // yet.
    return process.handle && WaitForSingleObject(process.handle.Get(), 0) == WAIT_TIMEOUT;
}

bool RunsUnderWow64(HANDLE process)
{
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
    const auto isWow64Process = reinterpret_cast<IsWow64ProcessFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process")));
    BOOL wow64 = FALSE;
    return isWow64Process != nullptr && isWow64Process(process, &wow64) && wow64;
}

std::string CurrentDirectory()
{
    const DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::string folder(size, '\0');
    const DWORD length = GetCurrentDirectoryA(size, &folder[0]);
    // The first call counts the terminating null, the second does not: "C:\ab" gives size 6 and
    // length 5. A length not below size means that the text did not fit, and the result is then
    // empty.
    folder.resize(length < size ? length : 0);
    return folder;
}

std::string SystemDirectoryPath()
{
    const UINT size = GetSystemDirectoryA(nullptr, 0);
    std::string folder(size, '\0');
    const UINT length = GetSystemDirectoryA(&folder[0], size);
    // The same rule of size and length as in CurrentDirectory.
    folder.resize(length < size ? length : 0);
    return folder;
}

} // namespace testsupport
