#include "cno/anyseecnoconfiguration.h"

#include <windows.h>
#include <shlobj.h>

#include "cno/applicationlauncher.h"

#ifndef ENDSESSION_CLOSEAPP
#define ENDSESSION_CLOSEAPP 0x00000001
#endif

namespace {

std::optional<std::string> ShellFolder(int csidl) {
  char folder[MAX_PATH] = "";
  if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, folder))) return std::nullopt;
  return std::string(folder);
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

cAnyseeCnoConfiguration::cAnyseeCnoConfiguration()
    : cAnyseeCnoConfiguration(sCnoFolders{ShellFolder(CSIDL_PROGRAM_FILES), ShellFolder(CSIDL_LOCAL_APPDATA),
                                          ShellFolder(CSIDL_COMMON_APPDATA)}) {}

cAnyseeCnoConfiguration::cAnyseeCnoConfiguration(const sCnoFolders& shellFolders) : folders(shellFolders) {
  // An unknown path examines no file: the version is then all zeros.
  cnoVersion = std::make_unique<cFileVersion>(CnoExeVersionPath(folders).value_or(std::string()));

  const bool newerThan1270 = cnoVersion->IsNewerThan(1, 2, 7, 0);
  cAnyseeConfigFile file(FindConfigFile(folders, newerThan1270, FileExists));
  file.Read();
  settings = cCnoSettings(file, folders.programFiles);
}

cAnyseeCnoConfiguration::~cAnyseeCnoConfiguration() = default;

std::string cAnyseeCnoConfiguration::GetActiveListPath(uint8_t code) const { return settings.GetListPath(code); }

std::string cAnyseeCnoConfiguration::GetActiveListName(uint8_t code) const { return settings.GetListName(code); }

std::string cAnyseeCnoConfiguration::GetCnoVersion() const { return cnoVersion->GetVersionText(); }

uint8_t cAnyseeCnoConfiguration::GetBroadcastSystem() const { return settings.GetBroadcastSystem(); }

bool cAnyseeCnoConfiguration::CloseCno() {
  const HWND window = FindWindowA(nullptr, "anysee CNO");
  if (window == nullptr) return false;
  SendMessageA(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP);
  return true;
}

bool cAnyseeCnoConfiguration::StartCno() {
  const std::optional<std::string> path = CnoStartPath(folders);
  if (!path) return false;
  cApplicationLauncher launcher(*path, LaunchNotElevated);
  return launcher.Run(std::string());
}
