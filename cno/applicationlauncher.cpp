/*
 * Turns launch flags and an argument text into one of three Windows start calls: CreateProcessA
 * for the direct start, ShellExecuteExA for the elevated one, and CreateProcessW or
 * CreateProcessWithTokenW for the not elevated one. The constructor settles whether output is
 * captured and makes its file, Run picks the road, and the destructor deletes the file. Since Run
 * returns without waiting, the launcher must outlive any reading of the captured output. The not
 * elevated road first asks the integrity level query whether this process is elevated, and borrows
 * the shell's token only if it is.
 */
#include "cno/applicationlauncher.h"

#include <shellapi.h>

#include <type_traits>
#include <utility>

namespace {

std::string SystemDirectory()
{
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    // On success the length leaves out the terminator, so it stays below MAX_PATH; a larger value
    // is the buffer size needed, with no usable text in folder.
    if (length == 0 || length >= MAX_PATH) {
        return "c:\\windows\\system32";
    }
    return std::string(folder, length);
}

// The text in UTF-16, terminated, in a buffer that fits it.
std::vector<wchar_t> Widened(const std::string& text)
{
    // One terminator is there from the start, so an empty text or a failed conversion still gives
    // a valid empty string.
    std::vector<wchar_t> wide(1, L'\0');
    if (text.empty()) {
        return wide;
    }
    // The source length is passed without its terminator, so the result does not count one either:
    // "cmd" gives 3, and the buffer gets 4 elements, the last staying zero.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) {
        return wide;
    }
    wide.assign(static_cast<std::size_t>(length) + 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

// CreateProcessWithTokenW exists from Windows Vista on, so it is looked up
// while the program runs. The pointer must have the function's calling
// convention (__stdcall in the 32-bit program); the check below fails to
// compile when it differs from the declaration in the system headers.
using tCreateProcessWithTokenW = BOOL(WINAPI*)(HANDLE, DWORD, LPCWSTR, LPWSTR, DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW,
                                               LPPROCESS_INFORMATION);
static_assert(std::is_same_v<tCreateProcessWithTokenW, decltype(&CreateProcessWithTokenW)>,
              "tCreateProcessWithTokenW must match the declaration, calling convention included");

} // namespace

cApplicationLauncher::cApplicationLauncher(const std::string& program, uint16_t flags)
    : launchFlags(flags),
      programPath(program),
      integrityLevelQuery(&cApplicationLauncher::GetIntegrityLevel)
{
    if (!CapturesOutput(launchFlags)) {
        return;
    }
    captureOutput = true;
    char folder[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    const std::string tempFolder =
        (length == 0 || length >= MAX_PATH) ? std::string("C:") : std::string(folder, length);
    char name[MAX_PATH];
    // With 0 as the unique number Windows picks an unused name and creates the file at once. On
    // failure tempFileName stays empty, which makes Run refuse to start.
    if (GetTempFileNameA(tempFolder.c_str(), TempFilePrefix(programPath).c_str(), 0, name) != 0) {
        tempFileName = name;
    }
}

cApplicationLauncher::~cApplicationLauncher()
{
    if (captureOutput && !tempFileName.empty()) {
        DeleteFileA(tempFileName.c_str());
    }
}

// An empty query is accepted; a later not elevated start then fails with ERROR_INVALID_FUNCTION
// where integrity levels exist.
void cApplicationLauncher::SetIntegrityLevelQuery(IntegrityLevelQuery query)
{
    integrityLevelQuery = std::move(query);
}

bool cApplicationLauncher::Run(const std::string& arguments)
{
    // Without its output file the command line would redirect into nothing.
    if (captureOutput && tempFileName.empty()) {
        return false;
    }
    // Tested before LaunchNotElevated, so elevation wins when both flags are set.
    if ((launchFlags & LaunchElevated) != 0) {
        return RunElevated(arguments);
    }

    const std::string systemDirectory = SystemDirectory();
    const sLaunchCommand command =
        BuildLaunchCommand(programPath, launchFlags, arguments, tempFileName, systemDirectory);

    // Dropped before the attempt, so a failed start does not leave the handles of an earlier
    // program behind.
    startedProcess.Reset();
    startedThread.Reset();
    if ((launchFlags & LaunchNotElevated) != 0) {
        std::vector<wchar_t> applicationName = Widened(command.applicationName);
        std::vector<wchar_t> commandLine = Widened(command.commandLine);
        const std::string directory =
            StartDirectory(eLaunchRoad::NotElevated, launchFlags, startFolder, systemDirectory);
        // Widened gives one terminator even for an empty text, so "no folder" must be an empty
        // vector: only that becomes a null directory in StartNotElevated.
        const std::vector<wchar_t> currentDirectory = directory.empty() ? std::vector<wchar_t>() : Widened(directory);
        return StartNotElevated(applicationName, commandLine, currentDirectory) == ERROR_SUCCESS;
    }

    STARTUPINFOA startupInfo{};
    startupInfo.cb = sizeof(startupInfo);
    // Without this flag Windows ignores wShowWindow, and LaunchHidden would have no effect.
    startupInfo.dwFlags = STARTF_USESHOWWINDOW;
    startupInfo.wShowWindow = static_cast<WORD>((launchFlags & LaunchHidden) != 0 ? SW_HIDE : SW_SHOW);

    const std::string directory = StartDirectory(eLaunchRoad::Direct, launchFlags, startFolder, systemDirectory);
    const char* currentDirectory = directory.empty() ? nullptr : directory.c_str();
    // The call takes a writable command line, so the text is copied; the copied range has no
    // terminator, which is added next.
    std::vector<char> commandLine(command.commandLine.begin(), command.commandLine.end());
    commandLine.push_back('\0');
    PROCESS_INFORMATION process{};
    // Inheritable handles of this process pass to the program here, unlike on the not elevated
    // road.
    if (!CreateProcessA(command.applicationName.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        NORMAL_PRIORITY_CLASS | CREATE_NEW_PROCESS_GROUP, nullptr, currentDirectory, &startupInfo,
                        &process)) {
        return false;
    }
    startedProcess.Reset(process.hProcess);
    startedThread.Reset(process.hThread);
    return true;
}

bool cApplicationLauncher::RunElevated(const std::string& arguments)
{
    const std::string systemDirectory = SystemDirectory();
    const sLaunchCommand command =
        BuildElevatedCommand(programPath, launchFlags, arguments, tempFileName, systemDirectory);
    const std::string directory = StartDirectory(eLaunchRoad::Elevated, launchFlags, startFolder, systemDirectory);
    // The structure only points into command and directory, so both must live until the call
    // returns. No process handle is asked for, and a user who declines the elevation prompt makes
    // the call return FALSE.
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    info.lpVerb = "runas";
    info.lpFile = command.applicationName.c_str();
    info.lpParameters = command.commandLine.c_str();
    info.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExA(&info) != FALSE;
}

DWORD cApplicationLauncher::StartNotElevated(std::vector<wchar_t>& applicationName, std::vector<wchar_t>& commandLine,
                                             const std::vector<wchar_t>& currentDirectory)
{
    const wchar_t* const directory = currentDirectory.empty() ? nullptr : currentDirectory.data();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};

    bool elevated = false;
    // Integrity levels exist from Windows Vista on, which brought GetProductInfo
    // (only looked for, never called, so its type does not matter here).
    if (GetProcAddress(GetModuleHandleA("Kernel32"), "GetProductInfo") != nullptr) {
        DWORD level = 0;
        // When the level cannot be learnt nothing is started, as the program might otherwise run
        // elevated unnoticed.
        const DWORD error = integrityLevelQuery ? integrityLevelQuery(level) : ERROR_INVALID_FUNCTION;
        if (error != ERROR_SUCCESS) {
            return error;
        }
        elevated = IsElevatedIntegrityLevel(level);
    }

    DWORD result = ERROR_SUCCESS;
    if (!elevated) {
        // This process's own token is already not elevated, so an ordinary start passes on the
        // right rights.
        if (!CreateProcessW(applicationName.data(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, directory,
                            &startup, &process)) {
            result = GetLastError();
        }
    } else {
        const auto createProcessWithToken = reinterpret_cast<tCreateProcessWithTokenW>(
            reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("Advapi32"), "CreateProcessWithTokenW")));
        if (createProcessWithToken == nullptr) {
            return ERROR_INVALID_FUNCTION;
        }
        // The shell's desktop window; its process runs with the user's own token.
        const HWND shellWindow = FindWindowA("Progman", nullptr);
        // Without a running shell there is no token to borrow, so the start is given up.
        if (shellWindow == nullptr) {
            return ERROR_INVALID_WINDOW_HANDLE;
        }
        DWORD shellProcessId = 0;
        GetWindowThreadProcessId(shellWindow, &shellProcessId);
        const winlib::KernelHandle shellProcess(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, shellProcessId));
        winlib::KernelHandle shellToken;
        winlib::KernelHandle token;
        // Each step needs the handle from the one before, and the chain stops at the first failure
        // so that GetLastError belongs to it. The duplicate is a primary token, the kind a new
        // process needs.
        if (!shellProcess || !OpenProcessToken(shellProcess.Get(), TOKEN_DUPLICATE, shellToken.Receive()) ||
            !DuplicateTokenEx(shellToken.Get(), TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary,
                              token.Receive()) ||
            !createProcessWithToken(token.Get(), 0, applicationName.data(), commandLine.data(), 0, nullptr, directory,
                                    &startup, &process)) {
            result = GetLastError();
        }
    }
    // Nothing of this start stays with the launcher.
    const winlib::KernelHandle startedProcessHandle(process.hProcess);
    // process was zeroed, so after a failed start both handles are null. Giving up the handles of
    // a started program does not end it.
    const winlib::KernelHandle startedThreadHandle(process.hThread);
    return result;
}

DWORD cApplicationLauncher::GetIntegrityLevel(DWORD& level)
{
    level = 0;
    winlib::KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive())) {
        return GetLastError();
    }
    DWORD size = 0;
    // Called without a buffer to learn the size; failing with ERROR_INSUFFICIENT_BUFFER is the
    // expected outcome here.
    if (!GetTokenInformation(token.Get(), TokenIntegrityLevel, nullptr, 0, &size) &&
        GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
        return GetLastError();
    }
    if (size < sizeof(TOKEN_MANDATORY_LABEL)) {
        return ERROR_INVALID_DATA;
    }
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token.Get(), TokenIntegrityLevel, buffer.data(), size, &size)) {
        return GetLastError();
    }
    // The SID lies inside buffer, so the pointer is good only while buffer lives; the size check
    // above makes reading the label's fields possible.
    const PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
    const PUCHAR count = GetSidSubAuthorityCount(sid);
    if (count == nullptr || *count == 0) {
        return GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_INVALID_SID;
    }
    // The level is the last sub-authority: S-1-16-12288 has a count of 1, so index 0 gives 12288,
    // the high level.
    const PDWORD subAuthority = GetSidSubAuthority(sid, static_cast<DWORD>(*count - 1));
    if (subAuthority == nullptr) {
        return GetLastError();
    }
    level = *subAuthority;
    return ERROR_SUCCESS;
}
