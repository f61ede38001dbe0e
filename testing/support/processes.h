// Programs that a Windows test starts, waits for or looks for: started with
// CreateProcessA, their handles owned by winlib::KernelHandle.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "winlib/handles.h"

namespace testsupport {

struct StartedProcess {
    winlib::KernelHandle handle; // none when the start failed
    DWORD id = 0;
};

// Starts `program` with the command line "program" arguments, in `folder`
// (this process's current directory when empty), with CreateProcessA flags.
StartedProcess StartProcess(const std::string& program, const std::string& arguments = std::string(),
                            const std::string& folder = std::string(), DWORD flags = 0);

// Runs a command line without a window and waits for it; its exit code, or -1
// when it cannot start or does not end within `timeoutMs` (it is then ended).
long RunAndWait(const std::string& commandLine, unsigned timeoutMs = 30000);

// Waits until the process that owns the window has ended (true also when it
// is gone already).
bool WaitForProcessOfWindowToEnd(HWND window, unsigned timeoutMs = 10000);

// Ends a process by its id and waits for it; false when it could not be opened.
bool TerminateProcessById(DWORD processId, unsigned timeoutMs = 5000);

// Ids of the running processes whose executable file name (without folder) is
// `exeName`, compared without regard to letter case; only those started by
// the process `parentId` unless it is 0. A process exists as soon as the call
// that starts it returns, so this tells at once whether a program was started.
std::vector<DWORD> ProcessesNamed(const std::string& exeName, DWORD parentId = 0);

// Ends every other process that shows a top-level window titled "anysee CNO"
// or of the class "Progman" (the stand-ins that tests and the program under
// test start), and every process named CNO.EXE, and waits for them; returns
// how many were ended. Windows of this process are left alone.
int EndStandinPrograms();

// A program that a test runs for a while, with its window of the given class
// and title (nullptr: any) waited for; when the object ends, the window is
// closed and the program ended (forced when it does not end by itself).
class RunningProgram {
public:
    RunningProgram(const std::string& program, const char* windowClass, const char* windowTitle,
                   const std::string& arguments = std::string());
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool IsRunning() const;
    HANDLE Process() const { return process.handle.Get(); }
    DWORD Id() const { return process.id; }

    StartedProcess process;
    HWND window = nullptr; // nullptr when it showed none in time
};

// True for a 32-bit process on 64-bit Windows (WOW64). IsWow64Process is
// looked up: Windows 2000 and XP before SP2 lack it, and run no WOW64.
bool RunsUnderWow64(HANDLE process);

// This process's current directory and the system folder.
std::string CurrentDirectory();
std::string SystemDirectoryPath();

} // namespace testsupport
