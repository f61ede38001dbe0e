#pragma once
// Where the receiver's configuration program CNO keeps its files, and what its
// settings mean. Pure: the shell folders and the test for an existing file
// come from the caller (cAnyseeCnoConfiguration asks Windows for them).
//
// No path is ever shortened: a path that does not fit the Windows path limit
// (MAX_PATH, 259 characters and the terminator) is treated as not there: a
// configuration file candidate that does not count, a list that is unknown.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cno/anyseeconfigfile.h"
#include "winlib/ansitext.h"

inline constexpr std::size_t MaxPathLength = 259;

// Broadcast-system codes, shared with the channel list's air mode.
inline constexpr uint8_t BroadcastSystemDvbT = 0;
inline constexpr uint8_t BroadcastSystemDvbC = 3;
inline constexpr uint8_t BroadcastSystemUnknown = 255;

inline constexpr const char* UnknownListPath = "C:Unknown.TPL";
inline constexpr const char* UnknownListName = "Unknown.TPL";
inline constexpr const char* DefaultProgramFilesFolder = "C:\\Program Files";

bool FitsMaxPath(const std::string& path);

// The shell folders CNO's files are found in; empty when the query failed.
struct sCnoFolders {
    std::optional<std::string> programFiles;
    std::optional<std::string> localAppData;
    std::optional<std::string> commonAppData;
};

// "<Program Files>\Anysee\Driver\CNO.EXE", whose version is read; none when the
// folder is unknown or the path too long.
std::optional<std::string> CnoExeVersionPath(const sCnoFolders& folders);
// "<Program Files>\Anysee\Driver\CNO.exe", the program started again after a
// list was written ("C:\Program Files" when the folder is unknown); none when
// the path is too long.
std::optional<std::string> CnoStartPath(const sCnoFolders& folders);
// The folder of that program, "<Program Files>\Anysee\Driver": CNO is started
// in it, as its shortcut starts it, since its list values are relative to it.
std::optional<std::string> CnoStartFolder(const sCnoFolders& folders);

// Where Windows keeps the per-user virtualised copy of a file that a program
// without administrator rights wrote below a protected folder:
// "<localAppData>\VirtualStore" followed by path without its drive ("C:") or
// UNC root ("\\server\share"). A 32-bit program on 64-bit Windows has its
// program files in "C:\Program Files (x86)", so the copy lies below
// "VirtualStore\Program Files (x86)". None for a path that is not rooted at a
// drive or a share, and for a result too long for a path.
std::optional<std::string> VirtualStorePath(const std::string& localAppData, const std::string& path);

// What a process's token tells of UAC file virtualisation, as Windows gives it:
// the integrity level (none before Windows Vista, which has no UAC) and
// TokenVirtualizationEnabled (none when Windows cannot tell).
struct sFileVirtualisation {
    std::optional<uint32_t> integrityLevel;
    std::optional<uint32_t> virtualizationEnabled;
};

// The files CNO reads the list at listPath from once this program has started
// it again (not elevated), as paths this program opens, in the order they are
// written: listPath itself, then its per-user VirtualStore copy when CNO reads
// that copy but this program's listPath names the real file:
// - with UAC (an integrity level is known), Windows virtualises a CNO up to
//   1.2.7.0 started not elevated: it reads a VirtualStore copy when one
//   exists. A newer CNO keeps its settings out of Program Files and is taken
//   to read the real file.
// - this program opens the real file when it runs elevated (Windows never
//   virtualises an elevated process) or is not virtualised; a virtualised one
//   sees through listPath what a virtualised CNO sees.
// The copy is left out when localAppData is unknown, when no copy exists
// (fileExists) and when its path would not fit MAX_PATH.
std::vector<std::string> ListFilesCnoReads(const std::string& listPath, const sFileVirtualisation& thisProcess,
                                           bool cnoNewerThan1270, const std::optional<std::string>& localAppData,
                                           const std::function<bool(const std::string&)>& fileExists);

// The configuration file candidates in the order they are tried: the per-user
// virtualised copy of the one below Program Files and that one itself, only
// for a CNO not newer than 1.2.7.0, then always the one in the common
// application data folder. Candidates of unknown folders and those too long
// for a path are left out.
std::vector<std::string> ConfigFileCandidates(const sCnoFolders& folders, bool cnoNewerThan1270);
// The first candidate for which fileExists holds; empty when none does.
std::string FindConfigFile(const sCnoFolders& folders, bool cnoNewerThan1270,
                           const std::function<bool(const std::string&)>& fileExists);

// A transponder list of CNO: its full path and its file name.
struct sCnoListFile {
    std::string path;
    std::string name;
};
// The list file named by a "DVBC-TPList"/"DVBT-TPList" value: "<Program
// Files>\anysee\Driver" followed by everything after the value's first full
// stop (nothing when it has none), the value read up to a NUL as Windows
// reads a path. The program writes over the list it names, so none when the
// path would be too long, when its last part names a device ("CON", "NUL",
// "COM1.TPL", ...) and when it may lead out of the driver folder by any
// reading of it: a ".." part too many ("/" separates parts as "\" does), text
// that continues the name "Driver" ("DriverTPL" lies beside it, and so do
// "Driver \" and "Driver.\", which "Driver .\" and "Driver..\" are to
// Windows), or a part of full stops and blanks other than "." and ".." ("...",
// ". ", ".. .": readers of paths disagree on where such a part leads). The
// value is in the ANSI code page `codePage` and is read by character: a
// backslash that is the second byte of a character separates nothing.
std::optional<sCnoListFile> ComposeListFile(const std::string& programFiles, const std::string& value,
                                            const sAnsiCodePage& codePage);

// 0 for "DVBT", 3 for "DVBC" (whole value, letter case ignored), else 255.
uint8_t ParseBroadcastSystem(const std::string& value);

// CNO's lists and active broadcast system as its configuration file gives them.
class cCnoSettings {
public:
    // Nothing known: lists and broadcast system unknown.
    cCnoSettings() = default;
    // Read from a configuration file that has been read; programFiles is the
    // Program Files folder, or none when it is not known; the file's texts are
    // in the ANSI code page `codePage`.
    cCnoSettings(const cAnyseeConfigFile& file, const std::optional<std::string>& programFiles,
                 const sAnsiCodePage& codePage);

    // The list of a broadcast-system code; 255 stands for the active system.
    // Unknown systems and lists give "C:Unknown.TPL" and "Unknown.TPL".
    std::string GetListPath(uint8_t code) const;
    std::string GetListName(uint8_t code) const;
    uint8_t GetBroadcastSystem() const { return broadcastSystem; }

private:
    const std::optional<sCnoListFile>& ListOf(uint8_t code) const;

    std::optional<sCnoListFile> dvbcList;
    std::optional<sCnoListFile> dvbtList;
    uint8_t broadcastSystem = BroadcastSystemUnknown;
};
