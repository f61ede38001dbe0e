// cApplicationLauncher's roads under Wine, with the recorder as the program
// started: what command line, arguments and current directory it got.
#include <gtest/gtest.h>

#include <optional>

#include "cno/applicationlauncher.h"
#include "testing/support/files.h"
#include "testing/support/paths.h"
#include "testing/support/placedfiles.h"
#include "testing/support/prefixlock.h"
#include "testing/support/processes.h"
#include "testing/support/wait.h"
#include "winlib/handles.h"

using namespace testsupport;

namespace {

const std::string recorder = WindowsPathOf(RECORDER_EXE);
const std::string standinProgman = WindowsPathOf(STANDIN_PROGMAN);

// Sets an environment variable of this process (and so of the programs it
// starts) while it lives.
class cEnvironment {
public:
    cEnvironment(const char* variable, const char* value) : name(variable)
    {
        const DWORD size = GetEnvironmentVariableA(variable, nullptr, 0);
        if (size > 0) {
            std::vector<char> old(size);
            GetEnvironmentVariableA(variable, old.data(), size);
            previous = std::string(old.data());
            hadValue = true;
        }
        SetEnvironmentVariableA(variable, value);
    }
    ~cEnvironment() { SetEnvironmentVariableA(name.c_str(), hadValue ? previous.c_str() : nullptr); }

private:
    std::string name;
    std::string previous;
    bool hadValue = false;
};

// What the recorder wrote: "cmdline", "cwd", "argc" and "argv<i>".
using tRecord = std::map<std::string, std::string>;

class ApplicationLauncher : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[MAX_PATH];
        char name[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        ASSERT_NE(GetTempFileNameA(folder, "rec", 0, name), 0u);
        outFile = name;
        DeleteFileA(outFile.c_str());
        placed.Track(outFile);
        ASSERT_TRUE(lock.IsHeld());
        // No shell window stand-in from a test that failed or crashed.
        EndStandinPrograms();
        ASSERT_EQ(FindWindowA("Progman", nullptr), nullptr);
        // The programs that earlier tests started have ended.
        ASSERT_TRUE(WaitUntil([] { return ChildPrograms().empty(); }));
    }
    // The recorders end by themselves; the shell window stand-in ends with
    // its object, also when an assertion fails.
    void TearDown() override
    {
        EndStandinPrograms();
        for (DWORD id : ChildPrograms()) {
            TerminateProcessById(id);
        }
    }

    // Waits for the recorder's whole file and reads it; empty when none came.
    // The file can exist a moment before it can be opened (it is moved into
    // place), so wait for its last line, not for its name.
    tRecord Record(int milliseconds = 10000)
    {
        tRecord record;
        std::string content;
        if (!WaitUntil(
                [&] {
                    content = ReadWholeFile(outFile).value_or("");
                    return content.find("done\n") != std::string::npos;
                },
                milliseconds)) {
            return record;
        }
        for (const std::string& line : LinesOf(content)) {
            const std::size_t bar = line.find('|');
            if (bar == std::string::npos) {
                record[line] = "";
            } else if (line.compare(0, bar, "argv") == 0) {
                const std::size_t second = line.find('|', bar + 1);
                record["argv" + line.substr(bar + 1, second - bar - 1)] = line.substr(second + 1);
            } else {
                record[line.substr(0, bar)] = line.substr(bar + 1);
            }
        }
        DeleteFileA(outFile.c_str());
        return record;
    }

    // True when this test program has no recorder or command interpreter
    // running and no record was written: a program that was started exists by
    // the time the start returns, and a recorder that has ended wrote its record.
    bool NothingStarted() const { return ChildPrograms().empty() && !PathExists(outFile); }
    static std::vector<DWORD> ChildPrograms()
    {
        std::vector<DWORD> children = ProcessesNamed("recorder.exe", GetCurrentProcessId());
        for (DWORD id : ProcessesNamed("cmd.exe", GetCurrentProcessId())) {
            children.push_back(id);
        }
        return children;
    }

    std::string outFile;
    PrefixLock lock; // the tests start the shell window stand-in
    PlacedFiles placed;
};

DWORD MediumLevel(DWORD& level)
{
    level = 0x2000;
    return 0;
}

DWORD HighLevel(DWORD& level)
{
    level = 0x2100;
    return 0;
}

} // namespace

TEST_F(ApplicationLauncher, DirectStart)
{
    const cEnvironment out("RECORDER_OUT", outFile.c_str());
    {
        cApplicationLauncher launcher(recorder, 0);
        EXPECT_EQ(launcher.GetOutputFileName(), "");
        ASSERT_TRUE(launcher.Run("one \"two three\""));
        tRecord record = Record();
        EXPECT_EQ(record["cmdline"], "placeholder one \"two three\"");
        EXPECT_EQ(record["argc"], "3");
        EXPECT_EQ(record["argv0"], "placeholder");
        EXPECT_EQ(record["argv1"], "one");
        EXPECT_EQ(record["argv2"], "two three");
        EXPECT_EQ(record["cwd"], CurrentDirectory());
        // A second run closes the first start's handles and starts again.
        ASSERT_TRUE(launcher.Run("again"));
        record = Record();
        EXPECT_EQ(record["cmdline"], "placeholder again");
    }
    cApplicationLauncher inSystemDir(recorder, LaunchInSystemDir | LaunchHidden);
    ASSERT_TRUE(inSystemDir.Run(""));
    tRecord record = Record();
    EXPECT_EQ(record["cmdline"], "placeholder ");
    EXPECT_EQ(record["cwd"], SystemDirectoryPath());

    // Without the interpreter the pause clause reaches the program as arguments.
    cApplicationLauncher pausing(recorder, LaunchPauseOnError);
    ASSERT_TRUE(pausing.Run("x"));
    record = Record();
    EXPECT_EQ(record["cmdline"], "placeholder x & if not !errorlevel!==0 pause");
    EXPECT_EQ(record["argv2"], "&");

    cApplicationLauncher missing(recorder + ".missing.exe", 0);
    EXPECT_FALSE(missing.Run(""));
}

TEST_F(ApplicationLauncher, ThroughTheCommandInterpreter)
{
    const cEnvironment out("RECORDER_OUT", outFile.c_str());
    // The recorder itself, and a copy in a folder whose name has blanks.
    char tempFolder[MAX_PATH];
    GetTempPathA(MAX_PATH, tempFolder);
    const std::string spaced = std::string(tempFolder) + "kelvarro launcher test\\the recorder.exe";
    ASSERT_TRUE(placed.Copy(recorder, spaced)) << GetLastError() << " " << spaced;
    for (const std::string& program : {recorder, spaced}) {
        cApplicationLauncher launcher(program, LaunchViaCmd | LaunchHidden);
        ASSERT_TRUE(launcher.Run("alpha \"beta gamma\""));
        tRecord record = Record();
        EXPECT_NE(record["cmdline"].find("alpha \"beta gamma\""), std::string::npos) << record["cmdline"];
        EXPECT_EQ(record["argv0"], program);
        EXPECT_EQ(record["argv1"], "alpha");
        EXPECT_EQ(record["argv2"], "beta gamma");
        EXPECT_EQ(record["argc"], "3") << "the clauses after the arguments are the interpreter's";
        EXPECT_EQ(record["cwd"], CurrentDirectory());
    }
}

TEST_F(ApplicationLauncher, OutputCapturedThroughTheCommandInterpreter)
{
    const cEnvironment out("RECORDER_OUT", outFile.c_str());
    char tempFolder[MAX_PATH];
    GetTempPathA(MAX_PATH, tempFolder);
    // The temporary folder as it is, and one with blanks in its name (that of a
    // user named with a blank, say).
    const std::string spacedFolder = std::string(tempFolder) + "kelvarro temp folder";
    placed.MakeFoldersFor(spacedFolder + "\\");
    ASSERT_TRUE(PathExists(spacedFolder));
    for (const std::string& folder : {std::string(), spacedFolder}) {
        std::optional<cEnvironment> tmp;
        std::optional<cEnvironment> temp;
        if (!folder.empty()) {
            tmp.emplace("TMP", folder.c_str());
            temp.emplace("TEMP", folder.c_str());
        }
        std::string captured;
        std::string outputFile;
        {
            cApplicationLauncher launcher(recorder, LaunchViaCmd | LaunchCaptureOutput | LaunchHidden);
            outputFile = launcher.GetOutputFileName();
            ASSERT_FALSE(outputFile.empty()) << folder;
            if (!folder.empty()) {
                EXPECT_EQ(outputFile.rfind(spacedFolder + "\\", 0), 0u) << outputFile;
            }
            EXPECT_TRUE(PathExists(outputFile)) << "made empty when the launcher is made";
            const std::string name = outputFile.substr(outputFile.find_last_of('\\') + 1);
            EXPECT_EQ(name.rfind("rec", 0), 0u) << name;
            ASSERT_TRUE(launcher.Run("\"x y\""));
            EXPECT_EQ(Record()["argv1"], "x y");
            EXPECT_TRUE(WaitUntil([&] {
                captured = ReadWholeFile(outputFile).value_or("");
                return captured.find("recorder stderr line") != std::string::npos &&
                       captured.find("recorder stdout line") != std::string::npos;
            })) << outputFile
                << ": " << captured;
            // Let the interpreter finish with the file before the launcher removes it.
            WaitUntil([&] {
                const winlib::KernelHandle file(
                    CreateFileA(outputFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
                return file.IsValid();
            });
        }
        EXPECT_FALSE(PathExists(outputFile)) << "the launcher deletes its output file";
    }
}

TEST_F(ApplicationLauncher, NoTemporaryFileNoStart)
{
    const cEnvironment out("RECORDER_OUT", outFile.c_str());
    const cEnvironment tmp("TMP", "C:\\no such folder\\for temporary files");
    const cEnvironment temp("TEMP", "C:\\no such folder\\for temporary files");
    cApplicationLauncher launcher(recorder, LaunchViaCmd | LaunchCaptureOutput | LaunchHidden);
    EXPECT_EQ(launcher.GetOutputFileName(), "");
    EXPECT_FALSE(launcher.Run("x"));
    EXPECT_TRUE(NothingStarted());
}

TEST_F(ApplicationLauncher, NotElevatedProcessStartsWithCreateProcessW)
{
    const cEnvironment out("RECORDER_OUT", outFile.c_str());
    cApplicationLauncher launcher(recorder, LaunchNotElevated | LaunchInSystemDir);
    launcher.SetIntegrityLevelQuery(MediumLevel);
    ASSERT_TRUE(launcher.Run("a b"));
    tRecord record = Record();
    EXPECT_EQ(record["cmdline"], "placeholder a b");
    EXPECT_EQ(record["cwd"], CurrentDirectory()) << "no current directory of its own on this road";

    // Program path and command line far beyond 99 characters arrive whole.
    const std::string longArguments(400, 'w');
    ASSERT_TRUE(launcher.Run(longArguments));
    record = Record();
    EXPECT_EQ(record["cmdline"], "placeholder " + longArguments);
    EXPECT_EQ(record["argv1"], longArguments);
}

TEST_F(ApplicationLauncher, ElevatedProcessNeedsTheShellWindow)
{
    const cEnvironment out("RECORDER_OUT", outFile.c_str());
    ASSERT_EQ(FindWindowA("Progman", nullptr), nullptr);

    // Wine's own answer: every process is elevated (0x3000).
    DWORD level = 0;
    EXPECT_EQ(cApplicationLauncher::GetIntegrityLevel(level), DWORD{ERROR_SUCCESS});
    EXPECT_GT(level, 0x2000u);

    for (bool realQuery : {true, false}) {
        cApplicationLauncher launcher(recorder, LaunchNotElevated);
        if (!realQuery) {
            launcher.SetIntegrityLevelQuery(HighLevel);
        }
        EXPECT_FALSE(launcher.Run("no shell")) << realQuery;
    }
    cApplicationLauncher failing(recorder, LaunchNotElevated);
    failing.SetIntegrityLevelQuery([](DWORD& l) -> DWORD {
        l = 0;
        return ERROR_ACCESS_DENIED;
    });
    EXPECT_FALSE(failing.Run("query failed"));
    EXPECT_TRUE(NothingStarted());

    // With the shell window, the token road starts the program. Wine cannot
    // show which token the new process got.
    const RunningProgram shell(standinProgman, "Progman", nullptr);
    ASSERT_NE(shell.window, nullptr);
    cApplicationLauncher launcher(recorder, LaunchNotElevated);
    ASSERT_TRUE(launcher.Run("with token"));
    const tRecord record = Record();
    EXPECT_EQ(record.at("cmdline"), "placeholder with token");
    EXPECT_EQ(record.at("cwd"), CurrentDirectory());
}

TEST_F(ApplicationLauncher, AStartFolderOfItsOwnIsTheProgramsCurrentDirectoryOnEveryRoad)
{
    const cEnvironment out("RECORDER_OUT", outFile.c_str());
    char tempFolder[MAX_PATH];
    GetTempPathA(MAX_PATH, tempFolder);
    const std::string ownFolder = std::string(tempFolder) + "kelvarro start folder";
    placed.MakeFoldersFor(ownFolder + "\\");
    ASSERT_TRUE(PathExists(ownFolder));
    ASSERT_NE(ownFolder, CurrentDirectory());

    const RunningProgram shell(standinProgman, "Progman", nullptr);
    ASSERT_NE(shell.window, nullptr);
    const struct {
        const char* road;
        uint16_t flags;
        bool mediumLevel; // else Wine's own level, elevated: the shell token's road
    } cases[] = {
        {"CreateProcessA", 0, false},
        {"CreateProcessA, the folder before the system directory", LaunchInSystemDir, false},
        {"CreateProcessW, not elevated", LaunchNotElevated, true},
        {"CreateProcessWithTokenW, elevated", LaunchNotElevated, false},
        {"runas", LaunchElevated, false},
    };
    for (const auto& c : cases) {
        cApplicationLauncher launcher(recorder, c.flags);
        launcher.SetStartFolder(ownFolder);
        if (c.mediumLevel) {
            launcher.SetIntegrityLevelQuery(MediumLevel);
        }
        ASSERT_TRUE(launcher.Run("x")) << c.road;
        const tRecord record = Record();
        EXPECT_EQ(record.count("cwd") ? record.at("cwd") : "(no record)", ownFolder) << c.road;
    }
}

TEST_F(ApplicationLauncher, ElevatedStartThroughTheShell)
{
    const cEnvironment out("RECORDER_OUT", outFile.c_str());
    // Elevated wins over not elevated.
    cApplicationLauncher launcher(recorder, LaunchElevated | LaunchNotElevated);
    ASSERT_TRUE(launcher.Run("up \"and away\""));
    tRecord record = Record();
    EXPECT_EQ(record["argv1"], "up");
    EXPECT_EQ(record["argv2"], "and away");
    EXPECT_EQ(record["argc"], "3");

    cApplicationLauncher viaCmd(recorder, LaunchElevated | LaunchViaCmd);
    ASSERT_TRUE(viaCmd.Run("by \"c m d\""));
    record = Record();
    EXPECT_EQ(record["argv0"], recorder);
    EXPECT_EQ(record["argv1"], "by");
    EXPECT_EQ(record["argv2"], "c m d");
}
