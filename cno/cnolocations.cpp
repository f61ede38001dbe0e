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

bool EqualsIgnoringCase(const std::string& text, const char* word)
{
    std::size_t i = 0;
    for (; i < text.size() && word[i] != '\0'; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c != word[i]) {
            return false;
        }
    }
    return i == text.size() && word[i] == '\0';
}

const std::optional<sCnoListFile> noList;

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Windows drops trailing full stops and blanks from a path's parts, so "..",
// "..." and ".. " all name the parent folder (or at least never a file).
bool NamesAParent(const std::string& part)
{
    std::size_t fullStops = 0;
    for (const char c : part) {
        if (c == '.') {
            ++fullStops;
        } else if (c != ' ') {
            return false;
        }
    }
    return fullStops >= 2;
}

// True when the path, read part by part from the start of the folder its
// first part names, leaves that folder at some point: more parts name a parent
// than name a folder below. Parts are separated by "\\" and, as Windows takes
// it too, by "/".
bool LeavesItsFirstFolder(const std::string& path)
{
    long depth = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find_first_of("\\/", start);
        const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (NamesAParent(part)) {
            --depth;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        if (depth < 1) {
            return true;
        }
        if (end == std::string::npos) {
            return false;
        }
        start = end + 1;
    }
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

std::optional<sCnoListFile> ComposeListFile(const std::string& programFiles, const std::string& value)
{
    const std::size_t fullStop = value.find('.');
    const std::string appended = fullStop == std::string::npos ? std::string() : value.substr(fullStop + 1);
    // The program writes over this file: it must lie inside CNO's folder. The
    // appended text continues the part "Driver", which so cannot climb itself.
    if (LeavesItsFirstFolder("Driver" + appended)) {
        return std::nullopt;
    }
    std::string path = programFiles + "\\anysee\\Driver" + appended;
    if (!FitsMaxPath(path)) {
        return std::nullopt;
    }
    // Only backslashes after the first character count; the path always holds
    // the one before "Driver".
    const std::size_t lastBackslash = path.find_last_of('\\');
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

cCnoSettings::cCnoSettings(const cAnyseeConfigFile& file, const std::optional<std::string>& programFiles)
{
    const std::string folder = programFiles ? *programFiles : std::string(DefaultProgramFilesFolder);
    dvbcList = ComposeListFile(folder, file.GetValue("DVBC-TPList"));
    dvbtList = ComposeListFile(folder, file.GetValue("DVBT-TPList"));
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
