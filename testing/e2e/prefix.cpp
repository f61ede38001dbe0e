#include "testing/e2e/prefix.h"

#include <shlobj.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "buildsettings.h"
#include "testing/driver/driver.h"

namespace e2e {
namespace {

std::string KnownFolder(int csidl) {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) {
        throw std::runtime_error("SHGetFolderPathA failed for CSIDL " + std::to_string(csidl));
    }
    return path;
}

std::string FormatToday(const char* format, bool dashed) {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    char text[32];
    if (dashed) {
        std::snprintf(text, sizeof text, format, now.wDay, now.wMonth, now.wYear);
    } else {
        std::snprintf(text, sizeof text, format, now.wYear, now.wMonth, now.wDay);
    }
    return text;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string ParentOf(const std::string& path) {
    const auto slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string UnixToWindows(const char* unixPath) {
    return kdriver::WindowsPathOfUnix(unixPath);
}

HWND FindCnoWindow() {
    return FindWindowA(nullptr, "anysee CNO");
}

}  // namespace

std::string Desktop() { return KnownFolder(CSIDL_DESKTOP); }
std::string ProgramFiles() { return KnownFolder(CSIDL_PROGRAM_FILES); }
std::string CommonAppData() { return KnownFolder(CSIDL_COMMON_APPDATA); }
std::string LocalAppData() { return KnownFolder(CSIDL_LOCAL_APPDATA); }
std::string CnoDriverFolder() { return ProgramFiles() + "\\Anysee\\Driver"; }

std::string TodayCompact() { return FormatToday("%04u%02u%02u", false); }
std::string TodayDashed() { return FormatToday("%u-%u-%u", true); }

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    MakeFolders(ParentOf(path));
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path);
}

void RemoveFile(const std::string& path) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    if (FileExists(path)) throw std::runtime_error("cannot remove " + path);
}

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
            else RemoveFile(path);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

void MakeFolders(const std::string& folder) {
    if (folder.empty() || FileExists(folder)) return;
    MakeFolders(ParentOf(folder));
    CreateDirectoryA(folder.c_str(), nullptr);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

std::string Ansi(const std::string& utf8) {
    if (utf8.empty()) return utf8;
    const int wideSize = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], wideSize);
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, &result[0], size, nullptr, nullptr);
    return result;
}

std::string CrLf(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c == '\n') result += '\r';
        result += c;
    }
    return result;
}

std::string TestDataPath(const std::string& name) {
    std::string path = UnixToWindows(E2E_TESTDATA_DIR) + "\\" + name;
    for (auto& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string ReadTestData(const std::string& name) {
    return ReadFileBytes(TestDataPath(name));
}

std::string ExpectedOutput(const std::string& goldenName) {
    std::string text = ReadTestData("golden/" + goldenName);
    char version[32];
    std::snprintf(version, sizeof version, "%d.%02d", KELVARRO_VERSION_MAJOR, KELVARRO_VERSION_MINOR);
    ReplaceAll(text, "{DATE}", TodayDashed());
    ReplaceAll(text, "{VERSION}", version);
    ReplaceAll(text, "{CREDIT}", KELVARRO_CREDIT_LINE);
    return CrLf(Ansi(text));
}

int RunAndWait(const std::string& commandLine, unsigned timeoutMs) {
    std::string line = commandLine;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                        &info)) {
        throw std::runtime_error("cannot run: " + commandLine);
    }
    CloseHandle(info.hThread);
    DWORD code = 1;
    if (WaitForSingleObject(info.hProcess, timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hProcess);
        throw std::runtime_error("did not end in time: " + commandLine);
    }
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    return static_cast<int>(code);
}

void ImportRegistryText(const std::string& utf8RegText) {
    // Wine's reg.exe deletes a "[-key]" in the 64-bit view even under /reg:32,
    // so the deletion that a fixture starts with is done here.
    if (utf8RegText.find("[-HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee]") != std::string::npos) DeleteViewerScan();
    // reg.exe wants UTF-16 with a byte-order mark and CR LF line ends.
    const std::string text = CrLf(utf8RegText);
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
    std::string bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string file = std::string(folder) + "kelvarro-e2e-fixture.reg";
    WriteFileBytes(file, bytes);
    const int code = RunAndWait("reg import \"" + file + "\" /reg:32");
    RemoveFile(file);
    if (code != 0) throw std::runtime_error("reg import failed with exit code " + std::to_string(code));
}

void ImportRegistryFixture(const std::string& name) {
    ImportRegistryText(ReadTestData(name));
}

void DeleteViewerScan() {
    HKEY key = nullptr;
    const auto exists = [&] {
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\anysee", 0, KEY_READ | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
        return true;
    };
    int code = 0;
    for (int attempt = 0; attempt < 3 && exists(); ++attempt) {
        if (attempt > 0) Sleep(300);
        code = RunAndWait("reg delete HKLM\\SOFTWARE\\anysee /reg:32 /f");
    }
    if (exists()) {
        throw std::runtime_error("HKLM\\SOFTWARE\\anysee (32-bit view) is still there after its deletion (reg exit code " +
                                 std::to_string(code) + ")");
    }
}

void InstallCno(CnoCopy version) {
#if defined(STANDIN_CNO_1270_PATH) && defined(STANDIN_CNO_1271_PATH)
    const std::string source =
        UnixToWindows(version == CnoCopy::V1270 ? STANDIN_CNO_1270_PATH : STANDIN_CNO_1271_PATH);
#else
    (void)version;
    const std::string source;
    throw std::runtime_error("the CNO stand-ins are not part of this build");
#endif
    MakeFolders(CnoDriverFolder());
    const std::string target = CnoDriverFolder() + "\\CNO.EXE";
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) {
        throw std::runtime_error("cannot copy " + source + " to " + target);
    }
}

std::string CnoConfigInProgramFiles() { return CnoDriverFolder() + "\\CNO.CNO"; }
std::string CnoConfigInCommonAppData() { return CommonAppData() + "\\CNO\\CNO.CNO"; }
std::string CnoConfigInVirtualStore() {
    return LocalAppData() + "\\VirtualStore\\Program Files\\Anysee\\Driver\\CNO.CNO";
}
std::string CnoStartsLog() { return CnoDriverFolder() + "\\cno-starts.log"; }

std::vector<std::string> CnoLogLines() {
    std::vector<std::string> lines;
    if (!FileExists(CnoStartsLog())) return lines;
    std::istringstream in(ReadFileBytes(CnoStartsLog()));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void RemoveCno() {
    RemoveTree(ProgramFiles() + "\\Anysee");
    RemoveTree(CommonAppData() + "\\CNO");
    RemoveTree(LocalAppData() + "\\VirtualStore\\Program Files\\Anysee");
}

Process::Process(const std::string& exePath) {
    std::string commandLine = "\"" + exePath + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(exePath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info)) {
        throw std::runtime_error("cannot start " + exePath);
    }
    CloseHandle(info.hThread);
    handle_ = info.hProcess;
    id_ = info.dwProcessId;
}

Process::~Process() { Terminate(); }

Process::Process(Process&& other) noexcept : handle_(other.handle_), id_(other.id_) {
    other.handle_ = nullptr;
    other.id_ = 0;
}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        Terminate();
        handle_ = other.handle_;
        id_ = other.id_;
        other.handle_ = nullptr;
        other.id_ = 0;
    }
    return *this;
}

bool Process::IsRunning() const {
    return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT;
}

void Process::Terminate() {
    if (!handle_) return;
    if (IsRunning()) {
        TerminateProcess(handle_, 1);
        WaitForSingleObject(handle_, 5000);
    }
    CloseHandle(handle_);
    handle_ = nullptr;
    id_ = 0;
}

Process StartCno() {
    Process cno(CnoDriverFolder() + "\\CNO.EXE");
    if (!kdriver::WaitUntil([] { return FindCnoWindow() != nullptr; }, 10000)) {
        throw std::runtime_error("the CNO stand-in showed no window \"anysee CNO\"");
    }
    return cno;
}

Process StartProgman() {
#ifdef STANDIN_PROGMAN_PATH
    Process progman(UnixToWindows(STANDIN_PROGMAN_PATH));
#else
    Process progman;
    throw std::runtime_error("the shell window stand-in is not part of this build");
#endif
    if (!kdriver::WaitUntil([] { return FindWindowA("Progman", nullptr) != nullptr; }, 10000)) {
        throw std::runtime_error("the shell window stand-in showed no window of class \"Progman\"");
    }
    return progman;
}

int EndCnoWindows() {
    int ended = 0;
    for (int round = 0; round < 20; ++round) {
        HWND window = FindCnoWindow();
        if (!window) break;
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (process) {
            TerminateProcess(process, 1);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
            ++ended;
        }
        kdriver::WaitUntil([&] { return !IsWindow(window); }, 3000);
    }
    return ended;
}

bool CnoWindowExists() { return FindCnoWindow() != nullptr; }

std::string KelvarroExe() {
#ifdef KELVARRO_EXE_PATH
    return UnixToWindows(KELVARRO_EXE_PATH);
#else
    throw std::runtime_error("Kelvarro.exe is not part of this build");
#endif
}

}  // namespace e2e
