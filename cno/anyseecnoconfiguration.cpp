#include "cno/anyseecnoconfiguration.h"

#include <windows.h>
#include <shlobj.h>

#include "cno/applicationlauncher.h"
#include "winlib/codepage.h"
#include "winlib/handles.h"
#include "winlib/paths.h"

namespace {

// How long CNO's window may take to handle the request to end. A window that
// Windows knows to hang gives up at once (SMTO_ABORTIFHUNG).
constexpr UINT CloseCnoTimeoutMilliseconds = 5000;

// What this process's token tells of UAC file virtualisation. Windows before
// Vista knows neither the integrity level nor the virtualisation flag.
sFileVirtualisation ThisProcessFileVirtualisation()
{
    sFileVirtualisation result;
    DWORD level = 0;
    if (cApplicationLauncher::GetIntegrityLevel(level) == ERROR_SUCCESS) {
        result.integrityLevel = level;
    }
    winlib::KernelHandle token;
    DWORD enabled = 0;
    DWORD size = 0;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive()) &&
        GetTokenInformation(token.Get(), TokenVirtualizationEnabled, &enabled, sizeof(enabled), &size)) {
        result.virtualizationEnabled = enabled;
    }
    return result;
}

} // namespace

cAnyseeCnoConfiguration::cAnyseeCnoConfiguration()
    : cAnyseeCnoConfiguration(sCnoFolders{winlib::ShellFolderPath(CSIDL_PROGRAM_FILES),
                                          winlib::ShellFolderPath(CSIDL_LOCAL_APPDATA),
                                          winlib::ShellFolderPath(CSIDL_COMMON_APPDATA)},
                              winlib::ActiveAnsiCodePage())
{}

cAnyseeCnoConfiguration::cAnyseeCnoConfiguration(const sCnoFolders& shellFolders, const sAnsiCodePage& codePage)
    : folders(shellFolders)
{
    // An unknown path examines no file: the version is then all zeros.
    cnoVersion = std::make_unique<cFileVersion>(CnoExeVersionPath(folders).value_or(std::string()));

    cnoNewerThan1270 = cnoVersion->IsNewerThan(1, 2, 7, 0);
    cAnyseeConfigFile file(FindConfigFile(folders, cnoNewerThan1270, winlib::FileExists));
    file.Read();
    settings = cCnoSettings(file, folders.programFiles, codePage);
}

cAnyseeCnoConfiguration::~cAnyseeCnoConfiguration() = default;

std::string cAnyseeCnoConfiguration::GetActiveListPath(uint8_t code) const
{
    return settings.GetListPath(code);
}

std::string cAnyseeCnoConfiguration::GetActiveListName(uint8_t code) const
{
    return settings.GetListName(code);
}

std::vector<std::string> cAnyseeCnoConfiguration::GetListFilesCnoReads(const std::string& path) const
{
    return ListFilesCnoReads(path, ThisProcessFileVirtualisation(), cnoNewerThan1270, folders.localAppData,
                             winlib::FileExists);
}

std::string cAnyseeCnoConfiguration::GetCnoVersion() const
{
    return cnoVersion->GetVersionText();
}

uint8_t cAnyseeCnoConfiguration::GetBroadcastSystem() const
{
    return settings.GetBroadcastSystem();
}

cAnyseeCnoConfiguration::eCloseCno cAnyseeCnoConfiguration::CloseCnoWindow()
{
    const HWND window = FindWindowA(nullptr, "anysee CNO");
    if (window == nullptr) {
        return eCloseCno::NotRunning;
    }
    // A plain SendMessage would wait for ever on a hung CNO, and it does not
    // tell a message that Windows refused (a CNO of higher integrity level)
    // from one that was handled.
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, ENDSESSION_CLOSEAPP, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                            CloseCnoTimeoutMilliseconds, &result) != 0) {
        return eCloseCno::Closed;
    }
    // A CNO that ended while it handled the request has closed all the same.
    return IsWindow(window) ? eCloseCno::NotClosed : eCloseCno::Closed;
}

bool cAnyseeCnoConfiguration::StartCno()
{
    const std::optional<std::string> path = CnoStartPath(folders);
    const std::optional<std::string> folder = CnoStartFolder(folders);
    if (!path || !folder) {
        return false;
    }
    cApplicationLauncher launcher(*path, LaunchNotElevated);
    // Not this program's current directory, which is often where it was
    // downloaded to: CNO finds its lists relative to its own folder.
    launcher.SetStartFolder(*folder);
    return launcher.Run(std::string());
}
