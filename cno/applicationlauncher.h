#pragma once
// Unit Applicationlauncher: starts another program directly, through the
// command interpreter, elevated (the shell's "runas"), or not elevated (with
// the user's shell token when this process runs elevated). It never waits for
// the started program.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "cno/launchcommand.h"
#include "winlib/handles.h"

class cApplicationLauncher {
public:
    // The options are those of launchcommand.h (LaunchViaCmd, ...).

    // Learns the integrity level of this process: ERROR_SUCCESS and the level,
    // or a Windows error code.
    using IntegrityLevelQuery = std::function<DWORD(DWORD& level)>;

    // With LaunchViaCmd and LaunchCaptureOutput a new empty temporary file is
    // made for the output; it is deleted when the launcher is destroyed.
    cApplicationLauncher(const std::string& programPath, uint16_t launchFlags);
    virtual ~cApplicationLauncher();
    cApplicationLauncher(const cApplicationLauncher&) = delete;
    cApplicationLauncher& operator=(const cApplicationLauncher&) = delete;

    // Starts the program with arguments appended to its command line as they
    // are. True when it was started (elevated: when the shell took the request).
    // When output is to be captured but no temporary file could be made,
    // nothing is started.
    bool Run(const std::string& arguments);

    // The temporary output file; empty unless output is captured.
    const std::string& GetOutputFileName() const { return tempFileName; }

    // The folder the program starts in, on every road (a program that opens its
    // files relative to its current directory needs its own folder). Without
    // one the program inherits this process's current directory, or starts in
    // the system directory with LaunchInSystemDir on the direct start.
    void SetStartFolder(const std::string& folder) { startFolder = folder; }

    // Replaces how the not-elevated start learns this process's integrity level
    // (by default GetIntegrityLevel).
    void SetIntegrityLevelQuery(IntegrityLevelQuery query);

    // The integrity level of this process from its token: ERROR_SUCCESS and the
    // level, or the Windows error of the step that failed (level 0).
    static DWORD GetIntegrityLevel(DWORD& level);

private:
    bool RunElevated(const std::string& arguments);
    // currentDirectory is terminated, or empty for none.
    DWORD StartNotElevated(std::vector<wchar_t>& applicationName, std::vector<wchar_t>& commandLine,
                           const std::vector<wchar_t>& currentDirectory);

    // The process and its first thread of the last direct start, kept until the
    // next start or the launcher's end.
    winlib::KernelHandle startedProcess;
    winlib::KernelHandle startedThread;
    uint16_t launchFlags;
    bool captureOutput = false;
    std::string tempFileName;
    std::string programPath;
    std::string startFolder;
    IntegrityLevelQuery integrityLevelQuery;
};
