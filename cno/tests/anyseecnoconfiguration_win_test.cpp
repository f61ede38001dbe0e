// cAnyseeCnoConfiguration against the real shell folders of the Wine prefix:
// CNO.EXE stand-ins of version 1.2.7.0 and 1.2.7.1 and CNO.CNO files placed at
// each candidate location, all removed again by each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>

#include "cno/anyseecnoconfiguration.h"
#include "cno/cnolocations.h"
#include "testing/support/files.h"
#include "testing/support/paths.h"
#include "testing/support/placedfiles.h"
#include "testing/support/prefixlock.h"
#include "testing/support/processes.h"
#include "testing/support/wait.h"
#include "winlib/codepage.h"

using namespace testsupport;

namespace {

// How long asking a hung CNO to end may take in the tests: several times the
// five seconds its window is given, far less than its two minutes of hanging.
constexpr long long kHungCnoBoundMs = 20000;

// A start line of the stand-in CNO's log without its last field, the tick
// count of the start; "" when the line has no such field.
std::string WithoutTickCount(const std::string& line)
{
    const auto start = CnoStartLineOf(line);
    return start ? start->withoutTick : std::string();
}

const std::string programFiles = ShellFolder(CSIDL_PROGRAM_FILES);
const std::string driverFolder = programFiles + "\\Anysee\\Driver";
const std::string cnoExe = driverFolder + "\\CNO.EXE";
const std::string cnoLog = driverFolder + "\\cno-starts.log";
const std::string programFilesCno = driverFolder + "\\CNO.CNO";
// Below "VirtualStore\Program Files (x86)" for a 32-bit process on 64-bit Windows.
const std::string virtualStoreCno = VirtualStorePath(ShellFolder(CSIDL_LOCAL_APPDATA), programFilesCno).value();
const std::string commonCno = ShellFolder(CSIDL_COMMON_APPDATA) + "\\CNO\\CNO.CNO";
const std::string listFolder = programFiles + "\\anysee\\Driver";

const std::string standin1270 = WindowsPathOf(STANDIN_CNO_1270);
const std::string standin1271 = WindowsPathOf(STANDIN_CNO_1271);
const std::string standinProgman = WindowsPathOf(STANDIN_PROGMAN);

// A configuration naming its own lists, so that the tests see which file was read.
std::string ConfigNaming(const std::string& tag, const char* system = "DVBC")
{
    return "[CNO]\r\nBroadcast-System=" + std::string(system) + "\r\nDVBC-TPList=.\\TPL\\" + tag +
           "-C.TPL\r\nDVBT-TPList=.\\TPL\\" + tag + "-T.TPL\r\n";
}

class AnyseeCnoConfiguration : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lock.IsHeld());
        // The tests own these places in the prefix while they hold the lock;
        // whatever a test that failed or crashed left there goes first.
        EndStandinPrograms();
        for (const std::string& path : {cnoExe, virtualStoreCno, programFilesCno, commonCno, cnoLog}) {
            DeleteFileA(path.c_str());
            ASSERT_FALSE(PathExists(path)) << path << " cannot be removed";
        }
        ASSERT_EQ(FindWindowA(nullptr, "anysee CNO"), nullptr);
        ASSERT_EQ(FindWindowA("Progman", nullptr), nullptr);
    }
    // Every CNO a test started or had started, also after a failed assertion,
    // before its files are removed.
    void TearDown() override { EndStandinPrograms(); }
    PrefixLock lock;
    PlacedFiles placed;
};

} // namespace

TEST_F(AnyseeCnoConfiguration, NothingInstalled)
{
    cAnyseeCnoConfiguration configuration;
    EXPECT_EQ(configuration.GetCnoVersion(), "0.0.0.0000");
    EXPECT_EQ(configuration.GetBroadcastSystem(), 255);
    EXPECT_EQ(configuration.GetActiveListPath(255), "C:Unknown.TPL");
    EXPECT_EQ(configuration.GetActiveListName(255), "Unknown.TPL");
    EXPECT_EQ(configuration.GetActiveListPath(3), listFolder);
    EXPECT_EQ(configuration.GetActiveListName(3), "Driver");
    EXPECT_EQ(configuration.GetActiveListPath(0), listFolder);
    EXPECT_EQ(configuration.GetActiveListName(7), "Unknown.TPL");
    EXPECT_FALSE(configuration.CloseCno());
    EXPECT_FALSE(configuration.StartCno()) << "no CNO.exe to start";
}

TEST_F(AnyseeCnoConfiguration, Cno1270ReadsTheFirstCandidateThatExists)
{
    ASSERT_TRUE(placed.Copy(standin1270, cnoExe));
    ASSERT_TRUE(placed.Write(virtualStoreCno, ConfigNaming("VS")));
    ASSERT_TRUE(placed.Write(programFilesCno, ConfigNaming("PF", "dvbt")));
    ASSERT_TRUE(placed.Write(commonCno, ConfigNaming("PD")));
    {
        cAnyseeCnoConfiguration configuration;
        EXPECT_EQ(configuration.GetCnoVersion(), "1.2.7.0000");
        EXPECT_EQ(configuration.GetBroadcastSystem(), 3);
        EXPECT_EQ(configuration.GetActiveListPath(255), listFolder + "\\TPL\\VS-C.TPL");
        EXPECT_EQ(configuration.GetActiveListName(255), "VS-C.TPL");
        EXPECT_EQ(configuration.GetActiveListPath(0), listFolder + "\\TPL\\VS-T.TPL");
        EXPECT_EQ(configuration.GetActiveListName(0), "VS-T.TPL");
    }
    placed.Remove(virtualStoreCno);
    {
        cAnyseeCnoConfiguration configuration;
        EXPECT_EQ(configuration.GetBroadcastSystem(), 0);
        EXPECT_EQ(configuration.GetActiveListPath(255), listFolder + "\\TPL\\PF-T.TPL");
        EXPECT_EQ(configuration.GetActiveListName(3), "PF-C.TPL");
    }
    placed.Remove(programFilesCno);
    {
        cAnyseeCnoConfiguration configuration;
        EXPECT_EQ(configuration.GetActiveListName(255), "PD-C.TPL");
    }
}

TEST_F(AnyseeCnoConfiguration, Cno1271ReadsOnlyTheCommonApplicationData)
{
    ASSERT_TRUE(placed.Copy(standin1271, cnoExe));
    ASSERT_TRUE(placed.Write(virtualStoreCno, ConfigNaming("VS")));
    ASSERT_TRUE(placed.Write(programFilesCno, ConfigNaming("PF")));
    ASSERT_TRUE(placed.Write(commonCno, ConfigNaming("PD", "DVBT")));
    {
        cAnyseeCnoConfiguration configuration;
        EXPECT_EQ(configuration.GetCnoVersion(), "1.2.7.0001");
        EXPECT_EQ(configuration.GetBroadcastSystem(), 0);
        EXPECT_EQ(configuration.GetActiveListPath(255), listFolder + "\\TPL\\PD-T.TPL");
        EXPECT_EQ(configuration.GetActiveListPath(3), listFolder + "\\TPL\\PD-C.TPL");
    }
    placed.Remove(commonCno);
    {
        cAnyseeCnoConfiguration configuration;
        EXPECT_EQ(configuration.GetBroadcastSystem(), 255);
        EXPECT_EQ(configuration.GetActiveListName(255), "Unknown.TPL");
        EXPECT_EQ(configuration.GetActiveListName(3), "Driver");
    }
}

TEST_F(AnyseeCnoConfiguration, UnusualConfigurationFiles)
{
    ASSERT_TRUE(placed.Copy(standin1270, cnoExe));
    const std::string longName(300, 'L');
    const struct {
        const char* what;
        std::string content;
        uint8_t system;
        std::string dvbcPath, dvbcName, dvbtPath, dvbtName;
    } cases[] = {
        {"empty", "", 255, listFolder, "Driver", listFolder, "Driver"},
        {"binary", std::string("\x00\x01\xff\xfe\r\n\x1a\x80", 8), 255, listFolder, "Driver", listFolder, "Driver"},
        {"no final line end, key at the very end", "Broadcast-System=Dvbc\nDVBT-TPList=.\\T.TPL\nDVBC-TPList", 3,
         listFolder, "Driver", listFolder + "\\T.TPL", "T.TPL"},
        // The absolute path would name "DriverTPL" beside CNO's folder: no list.
        {"absolute path and no full stop", "DVBC-TPList=D:\\Lists\\KABEL.TPL\r\nDVBT-TPList=ANTENNE\r\n", 255,
         "C:Unknown.TPL", "Unknown.TPL", listFolder, "Driver"},
        {"over-long list path",
         "Broadcast-System=DVBC\r\nDVBC-TPList=.\\" + longName + ".TPL\r\nDVBT-TPList=.\\T.TPL\r\n", 3, "C:Unknown.TPL",
         "Unknown.TPL", listFolder + "\\T.TPL", "T.TPL"},
        {"trailing blank after the system", "Broadcast-System=DVBC \r\n", 255, listFolder, "Driver", listFolder,
         "Driver"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(placed.Write(programFilesCno, c.content));
        cAnyseeCnoConfiguration configuration;
        EXPECT_EQ(configuration.GetBroadcastSystem(), c.system) << c.what;
        EXPECT_EQ(configuration.GetActiveListPath(3), c.dvbcPath) << c.what;
        EXPECT_EQ(configuration.GetActiveListName(3), c.dvbcName) << c.what;
        EXPECT_EQ(configuration.GetActiveListPath(0), c.dvbtPath) << c.what;
        EXPECT_EQ(configuration.GetActiveListName(0), c.dvbtName) << c.what;
    }
}

// CNO's list values are read by character of the code page the program runs
// in. "ソ" is 0x83 0x5C in code page 932: one character there, so that the
// first value's one folder and four parents climb out of CNO's folder, where a
// single-byte code page sees four folders. A device stays a device in both.
TEST_F(AnyseeCnoConfiguration, ListValuesAreReadInTheActiveCodePage)
{
    const bool japanese = GetACP() == 932;
    if (!japanese && !winlib::ActiveAnsiCodePage().leadBytes.empty()) {
        GTEST_SKIP() << "the values are chosen for code page 932 and single-byte code pages";
    }
    const std::string so = "\x83\x5C";
    const std::string climbing = so + "a" + so + "a" + so + "a\\..\\..\\..\\..\\Windows\\x.TPL";
    ASSERT_TRUE(placed.Copy(standin1271, cnoExe));
    ASSERT_TRUE(placed.Write(commonCno, "[CNO]\r\nBroadcast-System=DVBC\r\nDVBC-TPList=.\\" + climbing +
                                            "\r\nDVBT-TPList=.\\TPL\\" + so + ".TPL\r\n"));
    {
        cAnyseeCnoConfiguration configuration;
        EXPECT_EQ(configuration.GetActiveListPath(3), japanese ? "C:Unknown.TPL" : listFolder + "\\" + climbing);
        EXPECT_EQ(configuration.GetActiveListName(3), japanese ? "Unknown.TPL" : "x.TPL");
        EXPECT_EQ(configuration.GetActiveListPath(0), listFolder + "\\TPL\\" + so + ".TPL");
        EXPECT_EQ(configuration.GetActiveListName(0), japanese ? so + ".TPL" : ".TPL");
    }
    ASSERT_TRUE(placed.Write(commonCno, "[CNO]\r\nBroadcast-System=DVBT\r\nDVBT-TPList=.\\" + so + "\\LPT2.TPL\r\n"));
    {
        cAnyseeCnoConfiguration configuration;
        EXPECT_EQ(configuration.GetActiveListPath(255), "C:Unknown.TPL");
        EXPECT_EQ(configuration.GetActiveListName(255), "Unknown.TPL");
    }
}

// Every list path kept from a value lies in CNO's folder as Windows itself
// reads the path (GetFullPathNameA), and holds no part of full stops and
// blanks alone whose reading could differ when it is opened. The values are
// the fuzzer's finding and its kind: parts such as ". ", "..." and "..  ."
// that this system and a reader part by part take differently.
TEST(CnoListPaths, AKeptListLiesInCnosFolderAsWindowsReadsIt)
{
    const std::string pf = "C:\\Program Files";
    const std::string driver = pf + "\\anysee\\Driver";
    const char* const values[] = {".\\List\xB1=CON./..  . .x.TP|...=.\\../. / . ../.>  . .x.TP|...=.\\../..  .",
                                  ".\\TPL\\. \\..\\..\\K.TPL",
                                  ".\\TPL\\ \\..\\..\\K.TPL",
                                  ".\\TPL\\...\\..\\..\\K.TPL",
                                  ".\\a\\b\\.. \\K.TPL",
                                  ".\\a\\b/ ..\\..\\..\\K.TPL",
                                  ".\\a\\b\\..  .\\..\\K.TPL",
                                  ".\\TPL\\. .",
                                  ".\\TPL\\...\\x",
                                  ".\\TPL\\.\\ . ..\\x",
                                  "x. ./K.TPL",
                                  "x.. \\K.TPL",
                                  "...\\K.TPL",
                                  ".\\TPL\\..\\K.TPL",
                                  ".\\a\\b\\..\\..\\K.TPL",
                                  ".\\TPL\\.\\K.TPL",
                                  ".\\TPL\\x. \\K.TPL",
                                  ".\\TPL\\K.TPL. ",
                                  "..\\KABEL.TPL",
                                  ".\\TPL\\K. .TPL"};
    std::size_t kept = 0;
    for (const char* value : values) {
        const auto list = ComposeListFile(pf, value, winlib::ActiveAnsiCodePage());
        if (!list) {
            continue;
        }
        ++kept;
        char full[MAX_PATH * 2];
        const DWORD length = GetFullPathNameA(list->path.c_str(), sizeof full, full, nullptr);
        ASSERT_GT(length, 0u) << value;
        ASSERT_LT(length, sizeof full) << value;
        const std::string read(full, length);
        EXPECT_TRUE(read == driver || read.compare(0, driver.size() + 1, driver + "\\") == 0)
            << value << " is read as " << read;
        for (std::size_t start = driver.size() + 1; start < read.size();) {
            const std::size_t end = std::min(read.find('\\', start), read.size());
            const std::string part = read.substr(start, end - start);
            EXPECT_FALSE(!part.empty() && part.find_first_not_of(". ") == std::string::npos)
                << value << " is read as " << read;
            start = end + 1;
        }
    }
    // The certain ones: "..", ".", a name with full stops and blanks in it.
    EXPECT_EQ(kept, 7u);
}

TEST_F(AnyseeCnoConfiguration, CloseCnoEndsItAndStartCnoStartsItAgain)
{
    ASSERT_TRUE(placed.Copy(standin1270, cnoExe));
    placed.Track(cnoLog);
    const StartedProcess first = StartProcess(cnoExe, "first");
    ASSERT_TRUE(first.handle);
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (window = FindWindowA(nullptr, "anysee CNO")) != nullptr; }));
    // Its window exists a while before its thread takes messages (seconds in an
    // emulated machine); a CNO that is still starting is not the case here.
    ASSERT_TRUE(WaitUntil([&] {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result) != 0;
    }));

    cAnyseeCnoConfiguration configuration;
    EXPECT_EQ(configuration.CloseCnoWindow(), cAnyseeCnoConfiguration::eCloseCno::Closed);
    EXPECT_EQ(WaitForSingleObject(first.handle.Get(), 10000), WAIT_OBJECT_0);
    std::vector<std::string> log = LinesOf(ReadWholeFile(cnoLog).value_or(""));
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].rfind("start|\"" + cnoExe + "\" first|" + CurrentDirectory() + "|", 0), 0u) << log[0];
    EXPECT_NE(WithoutTickCount(log[0]), "") << "the start's time ends the line: " << log[0];
    EXPECT_TRUE(CnoEndLineOf(log[1])) << log[1];
    EXPECT_EQ(configuration.CloseCnoWindow(), cAnyseeCnoConfiguration::eCloseCno::NotRunning);
    EXPECT_FALSE(configuration.CloseCno()) << "no CNO running any more";

    // Wine runs every process elevated and has no shell window: the start with
    // the shell's token cannot be made, and that is reported.
    ASSERT_EQ(FindWindowA("Progman", nullptr), nullptr);
    EXPECT_FALSE(configuration.StartCno());
    // A program that was started exists by the time the start returns.
    EXPECT_TRUE(ProcessesNamed("CNO.EXE").empty()) << "nothing was started";
    EXPECT_EQ(LinesOf(ReadWholeFile(cnoLog).value_or("")).size(), 2u) << "nothing was started";

    // With a shell window to borrow the token from, CNO starts again.
    const RunningProgram shell(standinProgman, "Progman", nullptr);
    ASSERT_NE(shell.window, nullptr);
    EXPECT_TRUE(configuration.StartCno());
    ASSERT_TRUE(WaitUntil([&] { return (window = FindWindowA(nullptr, "anysee CNO")) != nullptr; }));
    ASSERT_TRUE(WaitUntil([&] { return LinesOf(ReadWholeFile(cnoLog).value_or("")).size() == 3; }));
    log = LinesOf(ReadWholeFile(cnoLog).value_or(""));
    // In its own folder, where its list values start, not in this program's.
    ASSERT_NE(CurrentDirectory(), driverFolder);
    EXPECT_EQ(WithoutTickCount(log[2]), "start|placeholder |" + driverFolder) << log[2];

    EXPECT_TRUE(configuration.CloseCno());
    EXPECT_TRUE(WaitForProcessOfWindowToEnd(window));
    EXPECT_TRUE(CnoEndLineOf(LinesOf(ReadWholeFile(cnoLog).value_or("")).back()));
}

TEST_F(AnyseeCnoConfiguration, AHungCnoIsNotCalledClosed)
{
    ASSERT_TRUE(placed.Copy(standin1270, cnoExe));
    placed.Track(cnoLog);
    // Its window exists but its thread takes no messages.
    RunningProgram hung(cnoExe, nullptr, "anysee CNO", "/hang");
    ASSERT_NE(hung.window, nullptr);

    cAnyseeCnoConfiguration configuration;
    // Each request on a thread of its own, so that one that waits for ever
    // (the stand-in hangs for two minutes) fails the test instead of hanging
    // it; ending the stand-in then frees the call.
    const auto timedClose = [&] {
        const auto began = std::chrono::steady_clock::now();
        std::future<cAnyseeCnoConfiguration::eCloseCno> closing =
            std::async(std::launch::async, [&] { return configuration.CloseCnoWindow(); });
        if (closing.wait_for(std::chrono::milliseconds(kHungCnoBoundMs)) != std::future_status::ready) {
            TerminateProcess(hung.Process(), 1);
        }
        const auto result = closing.get();
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
        return std::make_pair(result, ms);
    };
    // A window found but not reached is told apart from no window at all, the
    // first time and when Windows knows by then that it hangs.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const auto [result, ms] = timedClose();
        EXPECT_EQ(result, cAnyseeCnoConfiguration::eCloseCno::NotClosed) << "attempt " << attempt;
        EXPECT_LT(ms, kHungCnoBoundMs) << "ms of attempt " << attempt << "; CNO's window is given five seconds";
        std::printf("closing the hung CNO, attempt %d: %lld ms\n", attempt, static_cast<long long>(ms));
    }
    EXPECT_EQ(FindWindowA(nullptr, "anysee CNO"), hung.window);
    const std::vector<std::string> log = LinesOf(ReadWholeFile(cnoLog).value_or(""));
    ASSERT_EQ(log.size(), 1u) << "neither ended nor started again";
    EXPECT_EQ(WithoutTickCount(log[0]), "start|\"" + cnoExe + "\" /hang|" + CurrentDirectory());

    TerminateProcess(hung.Process(), 1);
}
