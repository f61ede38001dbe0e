#include "cno/applicationlauncher.h"

#include <shellapi.h>

#include <utility>

namespace {

std::string SystemDirectory() {
  char folder[MAX_PATH];
  const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return "c:\\windows\\system32";
  return std::string(folder, length);
}

// The text in UTF-16, terminated, in a buffer that fits it.
std::vector<wchar_t> Widened(const std::string& text) {
  std::vector<wchar_t> wide(1, L'\0');
  if (text.empty()) return wide;
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return wide;
  wide.assign(static_cast<std::size_t>(length) + 1, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

class cHandle {
public:
  cHandle() = default;
  ~cHandle() {
    if (handle != nullptr) CloseHandle(handle);
  }
  cHandle(const cHandle&) = delete;
  cHandle& operator=(const cHandle&) = delete;
  HANDLE handle = nullptr;
};

using tCreateProcessWithTokenW = BOOL(WINAPI*)(HANDLE, DWORD, LPCWSTR, LPWSTR, DWORD, LPVOID, LPCWSTR,
                                               LPSTARTUPINFOW, LPPROCESS_INFORMATION);

}  // namespace

cApplicationLauncher::cApplicationLauncher(const std::string& program, uint16_t flags)
    : launchFlags(flags), programPath(program), integrityLevelQuery(&cApplicationLauncher::GetIntegrityLevel) {
  if (!CapturesOutput(launchFlags)) return;
  captureOutput = true;
  char folder[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, folder);
  const std::string tempFolder = (length == 0 || length >= MAX_PATH) ? std::string("C:") : std::string(folder, length);
  char name[MAX_PATH];
  if (GetTempFileNameA(tempFolder.c_str(), TempFilePrefix(programPath).c_str(), 0, name) != 0) tempFileName = name;
}

cApplicationLauncher::~cApplicationLauncher() {
  CloseHandles();
  if (captureOutput && !tempFileName.empty()) DeleteFileA(tempFileName.c_str());
}

void cApplicationLauncher::SetIntegrityLevelQuery(IntegrityLevelQuery query) { integrityLevelQuery = std::move(query); }

bool cApplicationLauncher::Run(const std::string& arguments) {
  // Without its output file the command line would redirect into nothing.
  if (captureOutput && tempFileName.empty()) return false;
  if ((launchFlags & LaunchElevated) != 0) return RunElevated(arguments);

  const std::string systemDirectory = SystemDirectory();
  const sLaunchCommand command = BuildLaunchCommand(programPath, launchFlags, arguments, tempFileName, systemDirectory);

  CloseHandles();
  startupInfo = STARTUPINFOA{};
  processInformation = PROCESS_INFORMATION{};
  startupInfo.cb = sizeof(startupInfo);
  startupInfo.dwFlags = STARTF_USESHOWWINDOW;
  startupInfo.wShowWindow = static_cast<WORD>((launchFlags & LaunchHidden) != 0 ? SW_HIDE : SW_SHOW);

  if ((launchFlags & LaunchNotElevated) != 0) {
    std::vector<wchar_t> applicationName = Widened(command.applicationName);
    std::vector<wchar_t> commandLine = Widened(command.commandLine);
    return StartNotElevated(applicationName, commandLine) == 0;
  }

  const char* currentDirectory = (launchFlags & LaunchInSystemDir) != 0 ? systemDirectory.c_str() : nullptr;
  std::vector<char> commandLine(command.commandLine.begin(), command.commandLine.end());
  commandLine.push_back('\0');
  return CreateProcessA(command.applicationName.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        creationFlags | CREATE_NEW_PROCESS_GROUP, nullptr, currentDirectory, &startupInfo,
                        &processInformation) != FALSE;
}

bool cApplicationLauncher::RunElevated(const std::string& arguments) {
  const sLaunchCommand command =
      BuildElevatedCommand(programPath, launchFlags, arguments, tempFileName, SystemDirectory());
  SHELLEXECUTEINFOA info{};
  info.cbSize = sizeof(info);
  info.lpVerb = "runas";
  info.lpFile = command.applicationName.c_str();
  info.lpParameters = command.commandLine.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExA(&info) != FALSE;
}

DWORD cApplicationLauncher::StartNotElevated(std::vector<wchar_t>& applicationName, std::vector<wchar_t>& commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};

  bool elevated = false;
  // Integrity levels exist from Windows Vista on, which brought GetProductInfo.
  if (GetProcAddress(GetModuleHandleA("Kernel32"), "GetProductInfo") != nullptr) {
    DWORD level = 0;
    const DWORD error = integrityLevelQuery ? integrityLevelQuery(GetCurrentProcessId(), level) : ERROR_INVALID_FUNCTION;
    if (error != 0) return error;
    elevated = IsElevatedIntegrityLevel(level);
  }

  DWORD result = 0;
  if (!elevated) {
    if (!CreateProcessW(applicationName.data(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
      result = GetLastError();
    }
  } else {
    const auto createProcessWithToken = reinterpret_cast<tCreateProcessWithTokenW>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("Advapi32"), "CreateProcessWithTokenW")));
    if (createProcessWithToken == nullptr) return 1;
    const HWND shellWindow = FindWindowA("Progman", nullptr);
    if (shellWindow == nullptr) return 1400;
    DWORD shellProcessId = 0;
    GetWindowThreadProcessId(shellWindow, &shellProcessId);
    cHandle shellProcess;
    cHandle shellToken;
    cHandle token;
    shellProcess.handle = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, shellProcessId);
    if (shellProcess.handle == nullptr ||
        !OpenProcessToken(shellProcess.handle, TOKEN_DUPLICATE, &shellToken.handle) ||
        !DuplicateTokenEx(shellToken.handle, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary,
                          &token.handle) ||
        !createProcessWithToken(token.handle, 0, applicationName.data(), commandLine.data(), 0, nullptr, nullptr,
                                &startup, &process)) {
      result = GetLastError();
    }
  }
  if (process.hThread != nullptr) CloseHandle(process.hThread);
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  return result;
}

DWORD cApplicationLauncher::GetIntegrityLevel(DWORD processId, DWORD& level) {
  level = 0;
  cHandle process;
  cHandle token;
  process.handle = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, processId);
  if (process.handle == nullptr) return GetLastError();
  if (!OpenProcessToken(process.handle, TOKEN_QUERY, &token.handle)) return GetLastError();
  DWORD size = 0;
  if (!GetTokenInformation(token.handle, TokenIntegrityLevel, nullptr, 0, &size) &&
      GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return GetLastError();
  }
  if (size < sizeof(TOKEN_MANDATORY_LABEL)) return ERROR_INVALID_DATA;
  std::vector<unsigned char> buffer(size);
  if (!GetTokenInformation(token.handle, TokenIntegrityLevel, buffer.data(), size, &size)) return GetLastError();
  const PSID sid = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
  const PUCHAR count = GetSidSubAuthorityCount(sid);
  if (count == nullptr || *count == 0) return GetLastError() != 0 ? GetLastError() : ERROR_INVALID_SID;
  const PDWORD subAuthority = GetSidSubAuthority(sid, static_cast<DWORD>(*count - 1));
  if (subAuthority == nullptr) return GetLastError();
  level = *subAuthority;
  return 0;
}

void cApplicationLauncher::CloseHandles() {
  if (processInformation.hProcess != nullptr) CloseHandle(processInformation.hProcess);
  if (processInformation.hThread != nullptr) CloseHandle(processInformation.hThread);
  processInformation.hProcess = nullptr;
  processInformation.hThread = nullptr;
}
