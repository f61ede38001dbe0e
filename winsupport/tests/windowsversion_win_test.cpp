// cWindowsVersion with Wine set to report Windows 2000, XP and 7 for a probe
// program (per program, so that nothing else in the prefix is disturbed).
#include <gtest/gtest.h>

#include <string>

#include "winlib/handles.h"
#include "winsupport/windowsversion.h"
#include "testing/support/files.h"
#include "testing/support/paths.h"
#include "testing/support/processes.h"
#include "testing/support/tempfolder.h"
#include "winlib/handles.h"

namespace {

const char* const appDefaults = "Software\\Wine\\AppDefaults";

// Makes Wine report the given version to the probe program while it lives,
// and removes every key it made when it ends.
class cProbeVersionSetting {
public:
    explicit cProbeVersionSetting(const char* version)
    {
        winlib::RegistryKeyHandle defaults;
        DWORD disposition = 0;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, appDefaults, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, defaults.Receive(),
                            &disposition) != ERROR_SUCCESS) {
            return;
        }
        madeDefaults = disposition == REG_CREATED_NEW_KEY;
        winlib::RegistryKeyHandle exe;
        if (RegCreateKeyExA(defaults.Get(), "windowsversion_probe.exe", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            exe.Receive(), &disposition) == ERROR_SUCCESS) {
            madeExe = true;
            set = RegSetValueExA(exe.Get(), "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version),
                                 static_cast<DWORD>(strlen(version) + 1)) == ERROR_SUCCESS;
        }
    }
    ~cProbeVersionSetting()
    {
        if (madeExe) {
            RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(appDefaults) + "\\windowsversion_probe.exe").c_str());
        }
        if (madeDefaults) {
            RegDeleteKeyA(HKEY_CURRENT_USER, appDefaults);
        }
    }
    bool set = false;

private:
    bool madeDefaults = false;
    bool madeExe = false;
};

// Runs the probe and returns what it wrote, or an empty text.
std::string RunProbe()
{
    const testsupport::TempFolder folder;
    const std::string outFile = folder.File("probe.txt");
    const long exitCode =
        testsupport::RunAndWait("\"" + testsupport::WindowsPathOf(WINDOWSVERSION_PROBE) + "\" \"" + outFile + "\"");
    return exitCode == 0 ? testsupport::ReadWholeFile(outFile).value_or("") : std::string();
}

} // namespace

TEST(WindowsVersionUnderWine, FontForWindows2000XpAnd7)
{
    const struct {
        const char* wineVersion;
        const char* answer;
    } cases[] = {
        {"win2k", "5.0|MS Sans Serif|0|0"},
        {"winxp", "5.1|Tahoma|0|1"},
        {"win7", "6.1|Segoe UI|1|0"},
    };
    for (const auto& c : cases) {
        const cProbeVersionSetting setting(c.wineVersion);
        ASSERT_TRUE(setting.set);
        EXPECT_EQ(RunProbe(), c.answer) << c.wineVersion;
    }
    // The settings are gone again.
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, (std::string(appDefaults) + "\\windowsversion_probe.exe").c_str(), 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
}

TEST(WindowsVersionUnderWine, AgreesWithTheSystemsAnswer)
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    ASSERT_TRUE(GetVersionExA(&info));
    const cWindowsVersion version;
    EXPECT_STREQ(version.GetUiFontName(), UiFontNameForVersion(info.dwMajorVersion, info.dwMinorVersion));
    EXPECT_EQ(version.IsVistaOrLater(), info.dwMajorVersion >= 6);
}
