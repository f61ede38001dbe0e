// kelvarro-cli.exe under Windows: the Viewer's scan from the registry (the
// default) and from the same scan's registry file, its results on standard
// output, its messages on standard error, its exit codes, and the files it
// writes byte for byte as its standard output holds them.
#include <gtest/gtest.h>

#include <windows.h>

#include "testing/support/files.h"
#include "testing/support/paths.h"
#include "testing/support/prefixlock.h"
#include "testing/support/registryfixture.h"
#include "testing/support/tempfolder.h"
#include "winlib/handles.h"

namespace {

namespace registry_fixture = testsupport::registry;

// What one run of the program left behind. The exit code stays -1 when the process could not be
// started.
struct sRun {
    long exitCode = -1;
    std::string output;
    std::string messages;
};

// An inheritable handle to a new file for the child's standard output or error.
winlib::KernelHandle InheritableFile(const std::string& path)
{
    // TRUE makes the handle inheritable; without it the child could not use the handle as its
    // standard output or error.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return winlib::KernelHandle(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Each test starts and ends without the registry tree it imports into. The lock is a member, so it
// is still held while TearDown deletes the tree and is released only when the fixture is
// destroyed.
class CliOnWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, so no test touches the registry without the
        // lock.
        ASSERT_TRUE(lock.IsHeld());
        ASSERT_TRUE(registry_fixture::DeleteTree("SOFTWARE\\anysee"));
    }
    void TearDown() override { EXPECT_TRUE(registry_fixture::DeleteTree("SOFTWARE\\anysee")); }

    static std::string Fixture(const std::string& name)
    {
        return testsupport::WindowsPathOf(std::string(TESTDATA_DIR) + "/" + name);
    }

    // Starts the program with its output and messages going to two new files, waits for it to end
    // and reads both back. The arguments are passed on as they stand, so a caller quotes paths
    // itself.
    sRun Run(const std::string& arguments)
    {
        // Files of their own for each run: a child's copies of the handles
        // may outlive it for a moment.
        ++runCount;
        const std::string outPath = folder.File("out" + std::to_string(runCount) + ".txt");
        const std::string errPath = folder.File("err" + std::to_string(runCount) + ".txt");
        sRun run;
        {
            const winlib::KernelHandle out = InheritableFile(outPath);
            const winlib::KernelHandle err = InheritableFile(errPath);
            if (!out || !err) {
                // ASSERT macros need a function returning void, so this one records the failure
                // and returns the run as it is.
                ADD_FAILURE() << "cannot make " << outPath << " and " << errPath;
                return run;
            }
            STARTUPINFOA startup{};
            startup.cb = sizeof(startup);
            // Without this flag the three handles below would be ignored.
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
            startup.hStdOutput = out.Get();
            startup.hStdError = err.Get();
            // The program's path is quoted because no application name is passed to
            // CreateProcessA, which then takes it from the line, and a space would cut it short.
            std::string line = "\"" + testsupport::WindowsPathOf(KELVARRO_CLI_EXE_PATH) + "\" " + arguments;
            PROCESS_INFORMATION info{};
            // The TRUE lets the child inherit handles, which the redirection depends on. The line
            // is passed as a writable buffer, as the parameter is not const.
            if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                                &info)) {
                ADD_FAILURE() << "cannot start " << line;
                return run;
            }
            const winlib::KernelHandle thread(info.hThread);
            const winlib::KernelHandle process(info.hProcess);
            // A run that hangs fails the test after 60 seconds instead of blocking it. The check
            // is not fatal, so what was written up to then is still read.
            EXPECT_EQ(WaitForSingleObject(process.Get(), 60000), WAIT_OBJECT_0) << line;
            DWORD code = 0;
            GetExitCodeProcess(process.Get(), &code);
            run.exitCode = static_cast<long>(code);
        }
        run.output = testsupport::ReadWholeFile(outPath).value_or("<none>");
        run.messages = testsupport::ReadWholeFile(errPath).value_or("<none>");
        return run;
    }

    testsupport::PrefixLock lock;
    testsupport::TempFolder folder;
    unsigned runCount = 0;
};

// With no source named, the registry is read; the file that was imported into it must then give
// the same list.
TEST_F(CliOnWindows, ListsTheRegistrysScanAndTheSameScansFile)
{
    ASSERT_EQ(registry_fixture::ImportFile(Fixture("cable-two-networks.reg")), 0);
    const sRun fromRegistry = Run("list --format tsv");
    EXPECT_EQ(fromRegistry.exitCode, 0) << fromRegistry.messages;
    EXPECT_EQ(fromRegistry.messages, "");
    // Network 1234 has 6 transponders and 25 channels. The lines end in a bare line feed, on
    // Windows too.
    EXPECT_EQ(fromRegistry.output, "1234\tKabel Net\tDVB-C\t6\t25\n1235\tRegio\tDVB-C\t1\t3\n");

    const sRun fromFile = Run("--reg \"" + Fixture("cable-two-networks.reg") + "\" list --format tsv");
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.messages;
    EXPECT_EQ(fromFile.output, fromRegistry.output);
}

// The same export goes once to a file and once to standard output. The date is fixed so that both
// runs get the same one whatever the day.
TEST_F(CliOnWindows, WritesFilesAsItsStandardOutputHoldsThem)
{
    ASSERT_EQ(registry_fixture::ImportFile(Fixture("cable-two-networks.reg")), 0);
    const std::string tpl = folder.File("k.tpl");
    const sRun toFile = Run("export tpl --network 1234 --date 20101004 -o \"" + tpl + "\"");
    ASSERT_EQ(toFile.exitCode, 0) << toFile.messages;
    // With the only output going to a file, standard output has to stay empty.
    EXPECT_EQ(toFile.output, "");
    const sRun toOutput = Run("--registry export tpl --network 1234 --date 20101004 -o -");
    ASSERT_EQ(toOutput.exitCode, 0) << toOutput.messages;
    // Standard output is binary: the CR LF of the file stays CR LF.
    EXPECT_EQ(testsupport::ReadWholeFile(tpl).value_or("<none>"), toOutput.output);
    EXPECT_NE(toOutput.output.find("\r\n[TPTable]\r\n"), std::string::npos);
    // A standard output in text mode would put a second CR before each line feed.
    EXPECT_EQ(toOutput.output.find("\r\r\n"), std::string::npos);

    const sRun dvbv5 = Run("export dvbv5 --network 1235");
    ASSERT_EQ(dvbv5.exitCode, 0) << dvbv5.messages;
    EXPECT_NE(dvbv5.output.find("\n[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n"), std::string::npos);
    // This format uses bare line feeds, so a single CR would mean that the output was translated.
    EXPECT_EQ(dvbv5.output.find('\r'), std::string::npos);
}

TEST_F(CliOnWindows, ExitCodesAndMessages)
{
    // SetUp removed the tree and nothing is imported yet, so there is no scan to list.
    const sRun noScan = Run("list");
    EXPECT_EQ(noScan.exitCode, 1);
    EXPECT_EQ(noScan.output, "");
    EXPECT_EQ(noScan.messages,
              "kelvarro-cli: Import failed: The Anysee viewer is not installed or no channel scan was made yet.\r\n");

    ASSERT_EQ(registry_fixture::ImportFile(Fixture("cable-two-networks.reg")), 0);
    // The scan holds two networks and none is chosen, so this is a usage error, with the networks
    // to choose from listed below the message.
    const sRun twoNetworks = Run("export reg");
    EXPECT_EQ(twoNetworks.exitCode, 2);
    EXPECT_NE(twoNetworks.messages.find("\r\n  1234  Kabel Net\r\n  1235  Regio\r\n"), std::string::npos)
        << twoNetworks.messages;

    const sRun help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("Examples:"), std::string::npos);

    // Folders are made only for files in --output-dir. A missing folder in an -o path is therefore
    // a failed write, exit code 1, not a usage error.
    const sRun unwritable = Run("export tpl --network 1234 -o \"" + folder.File("missing\\k.tpl") + "\"");
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.messages.find("The file could not be written:"), std::string::npos);
}

} // namespace
