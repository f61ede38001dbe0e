// The state of the Wine prefix that the end-to-end scenarios set up and clear:
// the Viewer's scan in the registry, an installed (stand-in) CNO with its
// configuration and lists, files on the desktop, and helper processes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "testing/support/processes.h"

namespace e2e {

// Folders as the program under test sees them (same user, same bitness).
std::string Desktop();
std::string ProgramFiles();
std::string CommonAppData();
std::string LocalAppData();
std::string CnoDriverFolder(); // <Program Files>\Anysee\Driver

// A local date as the program writes it: "yyyymmdd" in file names, "d-m-yyyy" in file headers.
struct Day {
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    bool operator==(const Day& other) const { return year == other.year && month == other.month && day == other.day; }
    bool operator!=(const Day& other) const { return !(*this == other); }
    std::string Compact() const;
    std::string Dashed() const;
};
// The local date now.
Day Today();

// Files (Windows paths). ReadFileBytes returns the bytes as they stand.
bool FileExists(const std::string& path);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes); // makes missing folders
void RemoveFile(const std::string& path);
void RemoveTree(const std::string& folder);
void MakeFolders(const std::string& folder);
std::vector<std::string> FilesIn(const std::string& folder); // names only

// UTF-8 to the ANSI code page (the program's texts and files are ANSI).
std::string Ansi(const std::string& utf8);
// LF line ends to CR LF.
std::string CrLf(const std::string& text);

// Test data (compile-time folder) as a Windows path.
std::string TestDataPath(const std::string& name);
std::string ReadTestData(const std::string& name); // UTF-8 text as stored
// A golden file with {DATE} (the given day), {VERSION} and {CREDIT} filled
// in, CR LF line ends and its text in the ANSI code page: the exact bytes expected.
std::string ExpectedOutput(const std::string& goldenName, const Day& day);
// Bytes with {DATE} (the given day, as the file headers write it), {VERSION}
// and {CREDIT} filled in, nothing else changed.
std::string FillPlaceholders(std::string text, const Day& day);

// The Viewer's scan: imports a .reg text (UTF-8, written as UTF-16 for
// reg.exe) into the registry's 32-bit view, or deletes HKLM\SOFTWARE\anysee.
void ImportRegistryText(const std::string& utf8RegText);
void ImportRegistryFixture(const std::string& name); // from the test data
void DeleteViewerScan();

// CNO: copies a stand-in executable to <Program Files>\Anysee\Driver\CNO.EXE.
enum class CnoCopy { V1270, V1271 };
void InstallCno(CnoCopy version);
// Places of CNO.CNO that the program looks at.
std::string CnoConfigInProgramFiles();  // <Program Files>\Anysee\Driver\CNO.CNO
std::string CnoConfigInCommonAppData(); // <Common AppData>\CNO\CNO.CNO
std::string CnoConfigInVirtualStore();  // its VirtualStore copy (VirtualStorePath)
std::string CnoStartsLog();             // cno-starts.log next to CNO.EXE
std::vector<std::string> CnoLogLines(); // its lines, empty when there is none
// Removes CNO, its configuration in all places, and its lists.
void RemoveCno();

// A process started by a test; terminated when the object goes.
class Process {
public:
    Process() = default;
    explicit Process(const std::string& exePath, const std::string& arguments = std::string());
    ~Process() { Terminate(); }
    Process(Process&& other) noexcept = default;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    bool IsRunning() const;
    DWORD Id() const { return started_.id; }
    HANDLE Handle() const { return started_.handle.Get(); }
    void Terminate();

private:
    testsupport::StartedProcess started_;
};

// Starts CNO.EXE as installed, with the stand-in's arguments, and waits for its window "anysee CNO".
Process StartCno(const std::string& arguments = std::string());
// Starts the shell desktop window stand-in ("Progman") and waits for it.
Process StartProgman();
// Ends every process that shows a window titled "anysee CNO" (the ones the
// program under test has restarted); returns how many were running.
int EndCnoWindows();
// True when a window titled "anysee CNO" exists.
bool CnoWindowExists();
// Ids of the running CNO.EXE processes, stand-ins included. A CNO that the
// program under test started is among them as soon as its start returned.
std::vector<DWORD> CnoProcesses();

// Paths of the programs built with the tests. KelvarroExe is the build's
// Kelvarro.exe, or the one KELVARRO_E2E_EXE names (a Unix or Windows path).
std::string KelvarroExe();
// The command-line program of the same build.
std::string KelvarroCliExe();

} // namespace e2e
