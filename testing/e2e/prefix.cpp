#include "testing/e2e/prefix.h"

#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "buildsettings.h"
#include "cno/cnolocations.h"
#include "testing/driver/driver.h"
#include "testing/support/files.h"
#include "testing/support/paths.h"
#include "testing/support/placedfiles.h"
#include "testing/support/registryfixture.h"
#include "testing/support/windowlookup.h"
#include "winlib/handles.h"

namespace e2e {
namespace {

// Throws instead of returning an empty path. Otherwise ProgramFiles() + "\\Anysee" would become
// "\\Anysee" at the root of the drive, and RemoveCno would delete there.
std::string KnownFolder(int csidl)
{
    const std::string folder = testsupport::ShellFolder(csidl);
    if (folder.empty()) {
        throw std::runtime_error("SHGetFolderPathA failed for CSIDL " + std::to_string(csidl));
    }
    return folder;
}

// The search goes on behind the inserted text, so a replacement that contains the placeholder is
// not replaced again. `from` must not be empty: an empty text is found at every position and the
// loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// "C:\\a\\b" gives "C:\\a", and "C:\\a" gives "C:". A path without a backslash gives an empty
// string, which ends the recursion in MakeFolders.
std::string ParentOf(const std::string& path)
{
    const auto slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The per-user VirtualStore copy of a path below this process's program files
// folder: "VirtualStore\Program Files (x86)\..." for a 32-bit process on 64-bit
// Windows, decided by the same function as the program's.
std::string VirtualStoreCopyOf(const std::string& path)
{
    const auto copy = VirtualStorePath(LocalAppData(), path);
    if (!copy) {
        throw std::runtime_error("no VirtualStore copy of " + path);
    }
    return *copy;
}

// Looks for the title alone, with any window class. With several such windows it returns one of
// them, so EndCnoWindows has to ask repeatedly.
HWND FindCnoWindow()
{
    return FindWindowA(nullptr, "anysee CNO");
}

// Calls `visit` with the name and attributes of every entry of a folder but "." and "..".
template <typename Visit>
void ForEachEntry(const std::string& folder, Visit visit)
{
    WIN32_FIND_DATAA found = {};
    const winlib::FindHandle search(FindFirstFileA((folder + "\\*").c_str(), &found));
    // A folder that does not exist counts as empty, which lets RemoveTree and FilesIn be called
    // without a check beforehand.
    if (!search) {
        return;
    }
    // FindFirstFileA has already delivered the first entry, so it must be visited before the next
    // one is fetched.
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") {
            visit(name, found.dwFileAttributes);
        }
    } while (FindNextFileA(search.Get(), &found));
}

} // namespace

std::string Desktop()
{
    return KnownFolder(CSIDL_DESKTOP);
}
std::string ProgramFiles()
{
    return KnownFolder(CSIDL_PROGRAM_FILES);
}
std::string CommonAppData()
{
    return KnownFolder(CSIDL_COMMON_APPDATA);
}
std::string LocalAppData()
{
    return KnownFolder(CSIDL_LOCAL_APPDATA);
}
std::string CnoDriverFolder()
{
    return ProgramFiles() + "\\Anysee\\Driver";
}

// Padded with zeros: 5 March 2024 gives "20240305".
std::string Day::Compact() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u%02u%02u", year, month, day);
    return text;
}

// Day first and without padding: 5 March 2024 gives "5-3-2024". This form replaces {DATE} in the
// golden files.
std::string Day::Dashed() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%u-%u-%u", day, month, year);
    return text;
}

// Takes the local date, not the UTC one.
Day Today()
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    return Day{now.wYear, now.wMonth, now.wDay};
}

bool FileExists(const std::string& path)
{
    return testsupport::PathExists(path);
}

std::string ReadFileBytes(const std::string& path)
{
    const auto bytes = testsupport::ReadWholeFile(path);
    if (!bytes) {
        throw std::runtime_error("cannot read " + path);
    }
    return *bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    MakeFolders(ParentOf(path));
    // Opening an existing read-only or hidden file for writing would fail, so its attributes are
    // cleared first. For a new file this call fails without consequence.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Also catches a failed open, since writing to an unopened stream sets its error state.
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// Judges by whether the path is still there and not by the result of DeleteFileA, so removing a
// file that never existed is no error.
void RemoveFile(const std::string& path)
{
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
    if (FileExists(path)) {
        throw std::runtime_error("cannot remove " + path);
    }
}

// Works from the inside out, because RemoveDirectoryA only removes empty folders. A file that
// cannot be deleted throws and ends the whole removal.
void RemoveTree(const std::string& folder)
{
    ForEachEntry(folder, [&](const std::string& name, DWORD attributes) {
        const std::string path = folder + "\\" + name;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(path);
        } else {
            RemoveFile(path);
        }
    });
    RemoveDirectoryA(folder.c_str());
}

// Climbs to the nearest existing folder and creates the missing ones on the way back, outermost
// first. For "C:\\a\\b" with only the drive present, it makes "C:\\a" and then "C:\\a\\b".
void MakeFolders(const std::string& folder)
{
    if (folder.empty() || FileExists(folder)) {
        return;
    }
    MakeFolders(ParentOf(folder));
    CreateDirectoryA(folder.c_str(), nullptr);
}

// Names without their path, in the order Windows finds them. Subfolders are listed too, as the
// attributes are ignored.
std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    ForEachEntry(folder, [&](const std::string& name, DWORD) { names.push_back(name); });
    return names;
}

// Goes through UTF-16, as Windows has no direct conversion between two code pages. Each step runs
// twice, first for the size and then for the text. Characters that the active code page lacks are
// replaced without an error.
std::string Ansi(const std::string& utf8)
{
    // The conversion functions treat a length of 0 as an error, so empty text is returned at once.
    if (utf8.empty()) {
        return utf8;
    }
    const int wideSize = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(wideSize), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], wideSize);
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), wideSize, &result[0], size, nullptr, nullptr);
    return result;
}

// Expects plain LF line ends: a text that already holds "\r\n" would come out as "\r\r\n".
std::string CrLf(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

std::string TestDataPath(const std::string& name)
{
    std::string path = testsupport::WindowsPathOf(E2E_TESTDATA_DIR) + "\\" + name;
    for (auto& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

std::string ReadTestData(const std::string& name)
{
    return ReadFileBytes(TestDataPath(name));
}

// The minor version is padded to two digits, so version 1, 0 is written as "1.00".
std::string FillPlaceholders(std::string text, const Day& day)
{
    char version[32];
    std::snprintf(version, sizeof version, "%d.%02d", KELVARRO_VERSION_MAJOR, KELVARRO_VERSION_MINOR);
    ReplaceAll(text, "{DATE}", day.Dashed());
    ReplaceAll(text, "{VERSION}", version);
    ReplaceAll(text, "{CREDIT}", KELVARRO_CREDIT_LINE);
    return text;
}

// The placeholders are filled before the conversion, so that the inserted text is converted to the
// code page and given CRLF line ends like the rest.
std::string ExpectedOutput(const std::string& goldenName, const Day& day)
{
    return CrLf(Ansi(FillPlaceholders(ReadTestData("golden/" + goldenName), day)));
}

void ImportRegistryText(const std::string& utf8RegText)
{
    const long code = testsupport::registry::ImportUtf8File(utf8RegText);
    if (code != 0) {
        throw std::runtime_error("reg import failed with exit code " + std::to_string(code));
    }
}

void ImportRegistryFixture(const std::string& name)
{
    ImportRegistryText(ReadTestData(name));
}

void DeleteViewerScan()
{
    if (!testsupport::registry::DeleteTree("SOFTWARE\\anysee")) {
        throw std::runtime_error("HKLM\\SOFTWARE\\anysee (32-bit view) is still there after its deletion");
    }
}

void InstallCno(CnoCopy version)
{
#if defined(STANDIN_CNO_1270_PATH) && defined(STANDIN_CNO_1271_PATH)
    const std::string source =
        testsupport::WindowsPathOf(version == CnoCopy::V1270 ? STANDIN_CNO_1270_PATH : STANDIN_CNO_1271_PATH);
#else
    (void)version;
    const std::string source;
    throw std::runtime_error("the CNO stand-ins are not part of this build");
#endif
    MakeFolders(CnoDriverFolder());
    const std::string target = CnoDriverFolder() + "\\CNO.EXE";
    // FALSE lets the copy replace a CNO.EXE that is already there, so one version can be installed
    // over the other.
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE)) {
        throw std::runtime_error("cannot copy " + source + " to " + target);
    }
}

std::string CnoConfigInProgramFiles()
{
    return CnoDriverFolder() + "\\CNO.CNO";
}
std::string CnoConfigInCommonAppData()
{
    return CommonAppData() + "\\CNO\\CNO.CNO";
}
std::string CnoConfigInVirtualStore()
{
    return VirtualStoreCopyOf(CnoConfigInProgramFiles());
}
std::string CnoStartsLog()
{
    return CnoDriverFolder() + "\\cno-starts.log";
}

std::vector<std::string> CnoLogLines()
{
    std::vector<std::string> lines;
    // No log yet gives an empty list and not the error that reading a missing file would raise.
    if (!FileExists(CnoStartsLog())) {
        return lines;
    }
    std::istringstream in(ReadFileBytes(CnoStartsLog()));
    std::string line;
    while (std::getline(in, line)) {
        // The file is read as raw bytes, so getline leaves the carriage return of a CRLF at the
        // end of the line.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

void RemoveCno()
{
    RemoveTree(ProgramFiles() + "\\Anysee");
    RemoveTree(CommonAppData() + "\\CNO");
    RemoveTree(VirtualStoreCopyOf(ProgramFiles() + "\\Anysee"));
}

Process::Process(const std::string& exePath, const std::string& arguments)
    : started_(testsupport::StartProcess(exePath, arguments))
{
    if (!started_.handle) {
        throw std::runtime_error("cannot start " + exePath);
    }
}

// Ends the process held so far before taking over the other one. The other id is set to 0 by hand,
// because moving a number only copies it.
Process& Process::operator=(Process&& other) noexcept
{
    if (this != &other) {
        Terminate();
        started_ = std::move(other.started_);
        other.started_.id = 0;
    }
    return *this;
}

// A wait of 0 milliseconds only asks for the state: WAIT_TIMEOUT means the process has not ended.
// An object without a process gives false.
bool Process::IsRunning() const
{
    return started_.handle && WaitForSingleObject(started_.handle.Get(), 0) == WAIT_TIMEOUT;
}

void Process::Terminate()
{
    if (IsRunning()) {
        TerminateProcess(started_.handle.Get(), 1);
        // TerminateProcess returns before the process is gone. Waiting up to 5 seconds lets
        // Windows release the exe, so that it can be deleted afterwards.
        WaitForSingleObject(started_.handle.Get(), 5000);
    }
    started_.handle.Close();
    started_.id = 0;
}

Process StartCno(const std::string& arguments)
{
    Process cno(CnoDriverFolder() + "\\CNO.EXE", arguments);
    if (!kdriver::WaitUntil([] { return FindCnoWindow() != nullptr; }, 10000)) {
        throw std::runtime_error("the CNO stand-in showed no window \"anysee CNO\"");
    }
    return cno;
}

Process StartProgman()
{
#ifdef STANDIN_PROGMAN_PATH
    Process progman(testsupport::WindowsPathOf(STANDIN_PROGMAN_PATH));
#else
    Process progman;
    throw std::runtime_error("the shell window stand-in is not part of this build");
#endif
    if (!kdriver::WaitUntil([] { return FindWindowA("Progman", nullptr) != nullptr; }, 10000)) {
        throw std::runtime_error("the shell window stand-in showed no window of class \"Progman\"");
    }
    return progman;
}

// There may be several CNO windows, so it searches until none is left. The limit of 20 rounds
// keeps a window that will not close from blocking the run.
int EndCnoWindows()
{
    int ended = 0;
    for (int round = 0; round < 20; ++round) {
        HWND window = FindCnoWindow();
        if (!window) {
            break;
        }
        if (testsupport::TerminateProcessById(testsupport::ProcessOfWindow(window))) {
            ++ended;
        }
        // Without this wait the next round could find the same dying window and count it again.
        kdriver::WaitUntil([&] { return !IsWindow(window); }, 3000);
    }
    return ended;
}

bool CnoWindowExists()
{
    return FindCnoWindow() != nullptr;
}

// Searches by exe name, so it also finds a CNO that has no window.
std::vector<DWORD> CnoProcesses()
{
    return testsupport::ProcessesNamed("CNO.EXE");
}

// The environment variable is read on each call and wins over the path fixed at build time; an
// empty value counts as unset.
std::string KelvarroExe()
{
    // The WoW64 lane drives the exe from the release archive instead of the build's.
    if (const char* shipped = std::getenv("KELVARRO_E2E_EXE"); shipped && *shipped) {
        return testsupport::WindowsPathOf(shipped);
    }
#ifdef KELVARRO_EXE_PATH
    return testsupport::WindowsPathOf(KELVARRO_EXE_PATH);
#else
    throw std::runtime_error("Kelvarro.exe is not part of this build");
#endif
}

std::string KelvarroCliExe()
{
#ifdef KELVARRO_CLI_EXE_PATH
    return testsupport::WindowsPathOf(KELVARRO_CLI_EXE_PATH);
#else
    throw std::runtime_error("kelvarro-cli.exe is not part of this build");
#endif
}

} // namespace e2e
