#include "cno/cnolocations.h"

namespace {

std::optional<std::string> Within(const std::optional<std::string>& folder, const char* rest) {
  if (!folder) return std::nullopt;
  std::string path = *folder + rest;
  if (!FitsMaxPath(path)) return std::nullopt;
  return path;
}

bool EqualsIgnoringCase(const std::string& text, const char* word) {
  std::size_t i = 0;
  for (; i < text.size() && word[i] != '\0'; ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return i == text.size() && word[i] == '\0';
}

const std::optional<sCnoListFile> noList;

}  // namespace

bool FitsMaxPath(const std::string& path) { return path.size() <= MaxPathLength; }

std::optional<std::string> CnoExeVersionPath(const sCnoFolders& folders) {
  return Within(folders.programFiles, "\\Anysee\\Driver\\CNO.EXE");
}

std::optional<std::string> CnoStartPath(const sCnoFolders& folders) {
  return Within(folders.programFiles ? folders.programFiles : std::string(DefaultProgramFilesFolder),
                "\\Anysee\\Driver\\CNO.exe");
}

std::vector<std::string> ConfigFileCandidates(const sCnoFolders& folders, bool cnoNewerThan1270) {
  std::vector<std::optional<std::string>> all;
  if (!cnoNewerThan1270) {
    all.push_back(Within(folders.localAppData, "\\VirtualStore\\Program Files\\Anysee\\Driver\\CNO.CNO"));
    all.push_back(Within(folders.programFiles, "\\Anysee\\Driver\\CNO.CNO"));
  }
  all.push_back(Within(folders.commonAppData, "\\CNO\\CNO.CNO"));
  std::vector<std::string> candidates;
  for (auto& candidate : all) {
    if (candidate) candidates.push_back(std::move(*candidate));
  }
  return candidates;
}

std::string FindConfigFile(const sCnoFolders& folders, bool cnoNewerThan1270,
                           const std::function<bool(const std::string&)>& fileExists) {
  for (const std::string& candidate : ConfigFileCandidates(folders, cnoNewerThan1270)) {
    if (fileExists(candidate)) return candidate;
  }
  return std::string();
}

std::optional<sCnoListFile> ComposeListFile(const std::string& programFiles, const std::string& value) {
  std::string path = programFiles + "\\anysee\\Driver";
  const std::size_t fullStop = value.find('.');
  if (fullStop != std::string::npos) path += value.substr(fullStop + 1);
  if (!FitsMaxPath(path)) return std::nullopt;
  // Only backslashes after the first character count; the path always holds
  // the one before "Driver".
  const std::size_t lastBackslash = path.find_last_of('\\');
  std::string name = (lastBackslash != std::string::npos && lastBackslash > 0) ? path.substr(lastBackslash + 1) : path;
  return sCnoListFile{std::move(path), std::move(name)};
}

uint8_t ParseBroadcastSystem(const std::string& value) {
  if (EqualsIgnoringCase(value, "DVBT")) return BroadcastSystemDvbT;
  if (EqualsIgnoringCase(value, "DVBC")) return BroadcastSystemDvbC;
  return BroadcastSystemUnknown;
}

cCnoSettings::cCnoSettings(const cAnyseeConfigFile& file, const std::optional<std::string>& programFiles) {
  const std::string folder = programFiles ? *programFiles : std::string(DefaultProgramFilesFolder);
  dvbcList = ComposeListFile(folder, file.GetValue("CNO", "DVBC-TPList"));
  dvbtList = ComposeListFile(folder, file.GetValue("CNO", "DVBT-TPList"));
  broadcastSystem = ParseBroadcastSystem(file.GetValue("CNO", "Broadcast-System"));
}

const std::optional<sCnoListFile>& cCnoSettings::ListOf(uint8_t code) const {
  if (code == BroadcastSystemUnknown) code = broadcastSystem;
  if (code == BroadcastSystemDvbT) return dvbtList;
  if (code == BroadcastSystemDvbC) return dvbcList;
  return noList;
}

std::string cCnoSettings::GetListPath(uint8_t code) const {
  const auto& list = ListOf(code);
  return list ? list->path : std::string(UnknownListPath);
}

std::string cCnoSettings::GetListName(uint8_t code) const {
  const auto& list = ListOf(code);
  return list ? list->name : std::string(UnknownListName);
}
