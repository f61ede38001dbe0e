#include "cno/cnolocations.h"

#include "cno/launchcommand.h"

namespace {

std::optional<std::string> Within(const std::optional<std::string>& folder, const char* rest)
{
    if (!folder) {
        return std::nullopt;
    }
    std::string path = *folder + rest;
    if (!FitsMaxPath(path)) {
        return std::nullopt;
    }
    return path;
}

const std::optional<sCnoListFile> noList;

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What a part of a path made of full stops and blanks alone does to the
// folder it is read from. Windows drops trailing full stops and blanks from a
// part, but readers of paths do not all drop them alike (Wine's
// GetFullPathNameA makes "..." "..", and "..  ." "..  "), so such a part may
// climb by one reading and name a folder below by another. Only "", "." and
// ".." mean the same to every reader.
enum class eDotPart { NotOne, Stays, Climbs, Uncertain };

eDotPart DotPartOf(const std::string& part)
{
    if (part.find_first_not_of(". ") != std::string::npos) {
        return eDotPart::NotOne;
    }
    if (part.empty() || part == ".") {
        return eDotPart::Stays;
    }
    return part == ".." ? eDotPart::Climbs : eDotPart::Uncertain;
}

// True when the path, read part by part from the start of the folder its
// first part names, may leave that folder at some point: more parts name a
// parent than name a folder below, or a part of full stops and blanks leaves
// it uncertain where the path leads (such a path is taken to leave, however
// deep it is then).
bool MayLeaveItsFirstFolder(const std::string& path, const sAnsiCodePage& codePage)
{
    long depth = 0;
    for (const std::string& part : SplitPath(path, codePage)) {
        switch (DotPartOf(part)) {
        case eDotPart::NotOne: ++depth; break;
        case eDotPart::Stays: break;
        case eDotPart::Climbs: --depth; break;
        case eDotPart::Uncertain: return true;
        }
        if (depth < 1) {
            return true;
        }
    }
    return false;
}

// True when Windows opens the device of that name for the path's last part
// rather than a file: "CON", "PRN", "AUX", "NUL", "COM1" to "COM9" and "LPT1"
// to "LPT9" in any letter case, also with an extension or a stream name after
// them (Windows reads the name only up to the first full stop or colon, and
// drops the blanks before that). Windows takes the superscript digits "¹", "²"
// and "³" for digits there too; their bytes in code page 1252 count in every
// code page, which at worst leaves a list of such a name unknown.
bool NamesADevice(const std::string& path, const sAnsiCodePage& codePage)
{
    const std::size_t separator = FindLastCharacterOf(path, "\\/", codePage);
    const std::string part = separator == std::string::npos ? path : path.substr(separator + 1);
    std::string name = part.substr(0, FindFirstCharacterOf(part, ".:", codePage));
    name.erase(name.find_last_not_of(' ') + 1);
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL") {
        return true;
    }
    const bool digit = name.size() == 4 && ((name[3] >= '1' && name[3] <= '9') || name[3] == '\xB9' ||
                                            name[3] == '\xB2' || name[3] == '\xB3');
    return digit && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0);
}

// The appended text continues the part "Driver" up to its first separator;
// anything else there names another entry of the anysee folder ("DriverTPL"),
// not one in CNO's folder. Windows drops all trailing full stops and blanks of
// a path's last part, but of a part a separator follows only a single full
// stop (Wine does the same): "Driver." is CNO's folder, "Driver .\" and
// "Driver..\" are "Driver \" and "Driver.\" beside it.
bool KeepsTheDriverPart(const std::string& appended, const sAnsiCodePage& codePage)
{
    const std::size_t separator = FindFirstCharacterOf(appended, "\\/", codePage);
    if (separator != std::string::npos) {
        return separator == 0 || (separator == 1 && appended[0] == '.');
    }
    return appended.find_first_not_of(". ") == std::string::npos;
}

} // namespace

bool FitsMaxPath(const std::string& path)
{
    return path.size() <= MaxPathLength;
}

std::optional<std::string> CnoExeVersionPath(const sCnoFolders& folders)
{
    return Within(folders.programFiles, "\\Anysee\\Driver\\CNO.EXE");
}

std::optional<std::string> CnoStartPath(const sCnoFolders& folders)
{
    const std::optional<std::string> folder = CnoStartFolder(folders);
    return folder ? Within(folder, "\\CNO.exe") : std::nullopt;
}

std::optional<std::string> CnoStartFolder(const sCnoFolders& folders)
{
    return Within(folders.programFiles ? folders.programFiles : std::string(DefaultProgramFilesFolder),
                  "\\Anysee\\Driver");
}

std::optional<std::string> VirtualStorePath(const std::string& localAppData, const std::string& path)
{
    // Where the part below the drive or share begins, at its backslash.
    std::size_t below = std::string::npos;
    if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == ':' && path[2] == '\\') {
        below = 2;
    } else if (path.compare(0, 2, "\\\\") == 0) {
        const std::size_t serverEnd = path.find('\\', 2);
        if (serverEnd != std::string::npos && serverEnd > 2) {
            const std::size_t shareEnd = path.find('\\', serverEnd + 1);
            if (shareEnd != std::string::npos && shareEnd > serverEnd + 1) {
                below = shareEnd;
            }
        }
    }
    if (below == std::string::npos) {
        return std::nullopt;
    }
    std::string copy = localAppData + "\\VirtualStore" + path.substr(below);
    if (!FitsMaxPath(copy)) {
        return std::nullopt;
    }
    return copy;
}

std::vector<std::string> ListFilesCnoReads(const std::string& listPath, const sFileVirtualisation& thisProcess,
                                           bool cnoNewerThan1270, const std::optional<std::string>& localAppData,
                                           const std::function<bool(const std::string&)>& fileExists)
{
    std::vector<std::string> files{listPath};
    const bool cnoVirtualised = thisProcess.integrityLevel.has_value() && !cnoNewerThan1270;
    const bool elevated = IsElevatedIntegrityLevel(thisProcess.integrityLevel.value_or(0));
    const bool opensTheRealFile = elevated || thisProcess.virtualizationEnabled.value_or(0) == 0;
    if (!cnoVirtualised || !opensTheRealFile || !localAppData) {
        return files;
    }
    std::optional<std::string> copy = VirtualStorePath(*localAppData, listPath);
    if (copy && fileExists(*copy)) {
        files.push_back(std::move(*copy));
    }
    return files;
}

std::vector<std::string> ConfigFileCandidates(const sCnoFolders& folders, bool cnoNewerThan1270)
{
    std::vector<std::optional<std::string>> all;
    if (!cnoNewerThan1270) {
        // Windows' own path of the copy, whichever program files folder this
        // process is given; so the copy is found by a 32-bit process on 64-bit
        // Windows too.
        const std::optional<std::string> programFilesCno = Within(folders.programFiles, "\\Anysee\\Driver\\CNO.CNO");
        all.push_back(programFilesCno && folders.localAppData
                          ? VirtualStorePath(*folders.localAppData, *programFilesCno)
                          : std::nullopt);
        all.push_back(programFilesCno);
    }
    all.push_back(Within(folders.commonAppData, "\\CNO\\CNO.CNO"));
    std::vector<std::string> candidates;
    for (auto& candidate : all) {
        if (candidate) {
            candidates.push_back(std::move(*candidate));
        }
    }
    return candidates;
}

std::string FindConfigFile(const sCnoFolders& folders, bool cnoNewerThan1270,
                           const std::function<bool(const std::string&)>& fileExists)
{
    for (const std::string& candidate : ConfigFileCandidates(folders, cnoNewerThan1270)) {
        if (fileExists(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

std::optional<sCnoListFile> ComposeListFile(const std::string& programFiles, const std::string& fileValue,
                                            const sAnsiCodePage& codePage)
{
    // Windows reads a path up to its first NUL: so is the value read, and
    // every check below sees the path that would be opened.
    const std::string value = fileValue.substr(0, fileValue.find('\0'));
    const std::size_t fullStop = FindFirstCharacterOf(value, ".", codePage);
    const std::string appended = fullStop == std::string::npos ? std::string() : value.substr(fullStop + 1);
    // The program writes over this file: it must lie inside CNO's folder and be
    // a file. The appended text continues the part "Driver", which so cannot
    // climb itself.
    const std::string driverAndBelow = "Driver" + appended;
    if (!KeepsTheDriverPart(appended, codePage) || MayLeaveItsFirstFolder(driverAndBelow, codePage) ||
        NamesADevice(driverAndBelow, codePage)) {
        return std::nullopt;
    }
    std::string path = programFiles + "\\anysee\\Driver" + appended;
    if (!FitsMaxPath(path)) {
        return std::nullopt;
    }
    // Only backslashes after the first character count; the path always holds
    // the one before "Driver".
    const std::size_t lastBackslash = FindLastCharacterOf(path, "\\", codePage);
    std::string name =
        (lastBackslash != std::string::npos && lastBackslash > 0) ? path.substr(lastBackslash + 1) : path;
    return sCnoListFile{std::move(path), std::move(name)};
}

uint8_t ParseBroadcastSystem(const std::string& value)
{
    if (EqualsIgnoringCase(value, "DVBT")) {
        return BroadcastSystemDvbT;
    }
    if (EqualsIgnoringCase(value, "DVBC")) {
        return BroadcastSystemDvbC;
    }
    return BroadcastSystemUnknown;
}

cCnoSettings::cCnoSettings(const cAnyseeConfigFile& file, const std::optional<std::string>& programFiles,
                           const sAnsiCodePage& codePage)
{
    const std::string folder = programFiles ? *programFiles : std::string(DefaultProgramFilesFolder);
    dvbcList = ComposeListFile(folder, file.GetValue("DVBC-TPList"), codePage);
    dvbtList = ComposeListFile(folder, file.GetValue("DVBT-TPList"), codePage);
    broadcastSystem = ParseBroadcastSystem(file.GetValue("Broadcast-System"));
}

const std::optional<sCnoListFile>& cCnoSettings::ListOf(uint8_t code) const
{
    if (code == BroadcastSystemUnknown) {
        code = broadcastSystem;
    }
    if (code == BroadcastSystemDvbT) {
        return dvbtList;
    }
    if (code == BroadcastSystemDvbC) {
        return dvbcList;
    }
    return noList;
}

std::string cCnoSettings::GetListPath(uint8_t code) const
{
    const auto& list = ListOf(code);
    return list ? list->path : std::string(UnknownListPath);
}

std::string cCnoSettings::GetListName(uint8_t code) const
{
    const auto& list = ListOf(code);
    return list ? list->name : std::string(UnknownListName);
}
