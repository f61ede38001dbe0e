// kelvarro-cli.exe on a real console: the test process makes a console of
// its own whose output code page is 850 (a Western European cmd.exe), hands
// the program a fresh screen buffer of it as standard output or error, and
// reads the screen back. Names hold letters that 850 lacks (the scan's code
// page is 1252) and Japanese from a UTF-8 dvbv5 file.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "testing/support/files.h"
#include "testing/support/paths.h"
#include "testing/support/tempfolder.h"
#include "winlib/handles.h"

namespace {

// Wide enough that no message wraps (a temporary path is long).
constexpr SHORT kScreenWidth = 300;
constexpr SHORT kScreenHeight = 40;

std::wstring Wide(const std::string& utf8)
{
    std::wstring wide(utf8.size(), L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0],
                                           static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return wide;
}

// The screen's text for a failure's message.
std::string Utf8(const std::wstring& wide)
{
    std::string utf8(wide.size() * 3, '\0');
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0],
                                           static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return utf8;
}

// A registry export of the Viewer's scan as regedit writes it (UTF-16LE):
// one TV channel for each network named.
std::string RegistryExport(const std::vector<std::pair<int, std::string>>& networks)
{
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV]\r\n\r\n";
    int key = 0;
    for (const auto& network : networks) {
        char name[8];
        wsprintfA(name, "%03d", key);
        char values[400];
        wsprintfA(values,
                  "\"SVC_NAME\"=\"Eins\"\r\n\"CHANNEL_NUMBER\"=dword:%08x\r\n\"FREQUENCY\"=dword:%08x\r\n"
                  "\"DUMMY5\"=dword:00694920\r\n\"BANDWIDTH\"=dword:007a1200\r\n\"INPUT\"=dword:00000004\r\n"
                  "\"SCRAMBLED\"=dword:00000000\r\n\"NETWORK_ID\"=dword:%08x\r\n",
                  key + 1, 362000000 + 8000000 * key, network.first);
        text += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\" + std::string(name) + "]\r\n" + values +
                "\"NETWORK_NAME\"=\"" + network.second + "\"\r\n\"AIR_MODE\"=dword:00000003\r\n\r\n";
        ++key;
    }
    const std::wstring wide = L"\xFEFF" + Wide(text);
    return std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t));
}

// What a run left on the screen: its lines without their trailing blanks,
// up to the last one that holds something.
struct sScreenRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::vector<std::wstring> screen;
    std::string redirected; // standard output when it went to a file
};

class CliOnAConsole : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Whatever console the test had (none under ctest): one of its own.
        FreeConsole();
        ASSERT_TRUE(AllocConsole());
        ASSERT_TRUE(SetConsoleOutputCP(850));
    }
    void TearDown() override { FreeConsole(); }

    // A new screen buffer of the console, which the program inherits.
    static winlib::KernelHandle NewScreen()
    {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        winlib::KernelHandle screen(CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                              FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                                              CONSOLE_TEXTMODE_BUFFER, nullptr));
        if (screen.Get() != INVALID_HANDLE_VALUE) {
            SetConsoleScreenBufferSize(screen.Get(), COORD{kScreenWidth, kScreenHeight});
        }
        return screen;
    }

    static std::vector<std::wstring> Lines(HANDLE screen)
    {
        std::vector<std::wstring> lines;
        for (SHORT row = 0; row < kScreenHeight; ++row) {
            std::wstring line(static_cast<std::size_t>(kScreenWidth), L' ');
            DWORD got = 0;
            ReadConsoleOutputCharacterW(screen, &line[0], kScreenWidth, COORD{0, row}, &got);
            line.resize(got);
            line.erase(line.find_last_not_of(L' ') + 1);
            lines.push_back(line);
        }
        while (!lines.empty() && lines.back().empty()) {
            lines.pop_back();
        }
        return lines;
    }

    // Runs the program with both standard output and error on a new screen,
    // or with standard output into a file.
    sScreenRun Run(const std::string& arguments, bool outputToFile = false)
    {
        sScreenRun run;
        const winlib::KernelHandle screen = NewScreen();
        if (screen.Get() == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << "no screen buffer: " << GetLastError();
            return run;
        }
        const std::string outPath = folder.File("out" + std::to_string(++runCount) + ".txt");
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        const winlib::KernelHandle file(outputToFile ? CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                                                   &inherit, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr)
                                                     : INVALID_HANDLE_VALUE);
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = outputToFile ? file.Get() : screen.Get();
        startup.hStdError = screen.Get();
        std::string line = "\"" + testsupport::WindowsPathOf(KELVARRO_CLI_EXE_PATH) + "\" " + arguments;
        PROCESS_INFORMATION info{};
        // No creation flags: the program shares this process's console.
        if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
            ADD_FAILURE() << "cannot start " << line;
            return run;
        }
        const winlib::KernelHandle thread(info.hThread);
        const winlib::KernelHandle process(info.hProcess);
        EXPECT_EQ(WaitForSingleObject(process.Get(), 60000), WAIT_OBJECT_0) << line;
        GetExitCodeProcess(process.Get(), &run.exitCode);
        run.screen = Lines(screen.Get());
        if (outputToFile) {
            run.redirected = testsupport::ReadWholeFile(outPath).value_or("<none>");
        }
        return run;
    }

    std::string Windows(const std::string& path) { return testsupport::WindowsPathOf(path); }

    testsupport::TempFolder folder;
    unsigned runCount = 0;
};

// "Câble Rivière" and "Šport € Plus" (no Š nor € in 850), in the export's UTF-16.
const char* const kCable = "C\xC3\xA2"
                           "ble Rivi\xC3\xA8re";
const char* const kSport = "\xC5\xA0port \xE2\x82\xAC Plus";

TEST_F(CliOnAConsole, TheConsoleReadsBytesInItsOwnCodePage)
{
    // What kelvarro-cli.exe wrote before: the 1252 bytes, which 850 shows as
    // other letters. Without this the test below would show nothing.
    const winlib::KernelHandle screen = NewScreen();
    ASSERT_NE(screen.Get(), INVALID_HANDLE_VALUE);
    const char bytes[] = "C\xE2"
                         "ble Rivi\xE8re";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(screen.Get(), bytes, sizeof bytes - 1, &written, nullptr));
    const std::vector<std::wstring> lines = Lines(screen.Get());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"C\x00D4"
                        L"ble Rivi\x00DEre");
}

TEST_F(CliOnAConsole, ListShowsTheNamesAsTheyAreAlignedByCharacters)
{
    const std::string reg = folder.Write("scan.reg", RegistryExport({{7, "Kabel"}, {1234, kCable}, {1235, kSport}}));
    const sScreenRun run = Run("--reg \"" + Windows(reg) + "\" list");
    EXPECT_EQ(run.exitCode, 0u);
    const std::vector<std::wstring> expected = {
        L"  ID  Name           Air mode  Transponders  Channels",
        L"   7  Kabel          DVB-C                1         1",
        L"1234  C\x00E2"
        L"ble Rivi\x00E8re  DVB-C                1         1",
        L"1235  \x0160port \x20AC Plus   DVB-C                1         1",
    };
    EXPECT_EQ(run.screen, expected);

    // Redirected, standard output keeps the bytes of the ANSI code page.
    const sScreenRun redirected = Run("--reg \"" + Windows(reg) + "\" list --format tsv", true);
    EXPECT_EQ(redirected.exitCode, 0u);
    EXPECT_EQ(redirected.redirected, "7\tKabel\tDVB-C\t1\t1\n1234\tC\xE2"
                                     "ble Rivi\xE8re\tDVB-C\t1\t1\n"
                                     "1235\t\x8Aport \x80 Plus\tDVB-C\t1\t1\n");
    EXPECT_TRUE(redirected.screen.empty()) << "no message";
}

TEST_F(CliOnAConsole, MessagesShowNamesOfTheScanAndQuotesOfATuningFile)
{
    const std::string reg = folder.Write("scan.reg", RegistryExport({{1234, kCable}, {1235, kSport}}));
    const sScreenRun choose = Run("--reg \"" + Windows(reg) + "\" export tpl");
    EXPECT_EQ(choose.exitCode, 2u);
    ASSERT_GE(choose.screen.size(), 3u);
    EXPECT_EQ(std::vector<std::wstring>(choose.screen.end() - 2, choose.screen.end()),
              (std::vector<std::wstring>{L"  1234  C\x00E2"
                                         L"ble Rivi\x00E8re",
                                         L"  1235  \x0160port \x20AC Plus"}));

    // "[NHK総合]" is left out with a warning that quotes it.
    const std::string dvbv5 = folder.Write("nhk.conf", "[NHK\xE7\xB7\x8F\xE5\x90\x88]\n\tDELIVERY_SYSTEM = ISDBT\n"
                                                       "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n"
                                                       "\tFREQUENCY = 114000000\n\tSYMBOL_RATE = 6900000\n");
    const sScreenRun tuning = Run("--dvbv5 \"" + Windows(dvbv5) + "\" list --format tsv", true);
    EXPECT_EQ(tuning.exitCode, 0u);
    ASSERT_EQ(tuning.screen.size(), 1u);
    EXPECT_NE(tuning.screen[0].find(L", line 1: the entry [NHK\x7DCF\x5408] is left out: its DELIVERY_SYSTEM ISDBT"),
              std::wstring::npos)
        << Utf8(tuning.screen[0]);
    EXPECT_EQ(tuning.redirected, "0\tnhk\tDVB-C\t1\t0\n");
}

} // namespace
