// kelvarro-cli over the machine's environment with the scan from registry
// files (the Viewer's key exported by regedit): the real reader, the real
// file output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "cli/stopsignals.h"
#include "cli/systemenvironment.h"
#include "cli/systemfolders.h"
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif
#include "testing/support/files.h"
#include "testing/support/paths.h"
#include "testing/support/tempfolder.h"

namespace {

// Runs the command line inside the test process through RunCli, over the real system environment
// with just two hooks replaced: standard output and messages go into strings of the fixture. A
// test calls Run with its arguments, then compares the exit code, the two strings and the files
// left in a temporary folder. Both strings grow from run to run, so a test that runs more than
// once clears what it wants to compare anew. The closed-pipe test leaves this path: it forks and
// starts the built executable, because it needs a real standard output and a real exit status. The
// console event test at the end uses neither fixture nor run.
class RegFileRun : public ::testing::Test {
protected:
    RegFileRun() : environment(SystemEnvironment())
    {
        // Both hooks capture `this`, so the environment may be used only as long as the fixture
        // lives. This one returns true for each call, so a failing standard output cannot be shown
        // through it.
        environment.writeStandardOutput = [this](const std::string& bytes) {
            output += bytes;
            return true;
        };
        // A message arrives without its line end; the one added here is the "\n" that closes the
        // expected texts below.
        environment.writeMessage = [this](const std::string& line) { messages += line + "\n"; };
    }

    // Error messages quote the input path as it was given, and tests build the expected message
    // from this same function. The Windows form must therefore be made here, before the path goes
    // into the arguments.
    static std::string Fixture(const std::string& name)
    {
        const std::string path = std::string(TESTDATA_DIR) + "/" + name;
#ifdef _WIN32
        return testsupport::WindowsPathOf(path);
#else
        return path;
#endif
    }

    // Clears nothing: a second call in one test appends to `output` and `messages`.
    int Run(const std::vector<std::string>& args) { return RunCli(args, environment); }

    sCliEnvironment environment;
    std::string output;
    std::string messages;
    // GoogleTest builds a new fixture for each test, so files written here are shared by the runs
    // of one test but not by two tests.
    testsupport::TempFolder folder;
};

TEST_F(RegFileRun, ListsAndWritesTheScanOfAnExport)
{
    // The rows hold ID, name, air mode, transponders and channels, without a heading line: network
    // 1234 has 6 transponders and 25 channels. ASSERT ends the test here on failure, as the export
    // below reads the same fixture.
    ASSERT_EQ(Run({"--reg", Fixture("cable-two-networks.reg"), "list", "--format", "tsv"}), kExitSuccess) << messages;
    EXPECT_EQ(output, "1234\tKabel Net\tDVB-C\t6\t25\n1235\tRegio\tDVB-C\t1\t3\n");

    const std::string ini = folder.File("5999.ini");
    const std::string scan = folder.File("regio.conf");
    // Each -O is followed by the -o that belongs to it, so one run writes two formats. The date
    // and version text are given so that the file's text does not depend on the day or the build.
    ASSERT_EQ(Run({"--reg", Fixture("cable-two-networks.reg"), "export", "--network", "1235", "-O", "ini", "-o", ini,
                   "-O", "dvbv5", "-o", scan, "--date", "20101004", "--version-text", "1.00"}),
              kExitSuccess)
        << messages;
    // Nothing has been cleared since the start, so this covers the list run as well as the export.
    EXPECT_EQ(messages, "");
    // A file that cannot be read becomes empty text, and the searches below then fail as plain
    // expectations.
    const std::string iniText = testsupport::ReadWholeFile(ini).value_or("");
    EXPECT_NE(iniText.find("; Generated                : 4-10-2010\r\n"), std::string::npos);
    // Network 1235 has one transponder, hence the count in `0=1` and a single numbered line after
    // it. The frequency is in kHz here, 410000, and in Hz in the dvbv5 file below, 410000000.
    EXPECT_NE(
        iniText.find("[SATTYPE]\r\n1=5999\r\n2=Regio (1235)\r\n\r\n[DVB]\r\n0=1\r\n\r\n1=410000,V,6900,,64QAM\r\n"),
        std::string::npos)
        << iniText;
    EXPECT_NE(testsupport::ReadWholeFile(scan).value_or("").find("\tFREQUENCY = 410000000\n"), std::string::npos);
}

TEST_F(RegFileRun, RegeditsFormatsAndTheWow64KeyGiveOneScan)
{
    ASSERT_EQ(Run({"--reg", Fixture("regedit-v5.reg"), "list"}), kExitSuccess) << messages;
    // A copy, because the loop clears `output` and fills it again. The version 5 listing is the
    // reference that the other two exports must match byte for byte.
    const std::string fromV5 = output;
#ifndef _WIN32
    // Names in UTF-8 take one column per character.
    EXPECT_EQ(fromV5, "  ID  Name       Air mode  Transponders  Channels\n"
                      "1234  Kabel S\xc3\xbc"
                      "d  DVB-C                3         5\n"
                      "1235  Regio      DVB-C                1         1\n");
#endif
    for (const char* file : {"regedit4.reg", "regedit-wow64.reg"}) {
        output.clear();
        ASSERT_EQ(Run({"--reg", Fixture(file), "list"}), kExitSuccess) << file << messages;
        EXPECT_EQ(output, fromV5) << file;
    }
}

TEST_F(RegFileRun, AValueOfTheWrongKindGivesTheWindowsErrorAndWritesNothing)
{
    const std::string csv = folder.File("x.csv");
    EXPECT_EQ(Run({"--reg", Fixture("regedit-wrongkind.reg"), "export", "csv", "-o", csv}), kExitFailure);
    // Equality rather than a search: the run must give this one message and no second one. It
    // names the file, the key and the value, so a user can find the entry.
    EXPECT_EQ(messages, "kelvarro-cli: Import failed: " + Fixture("regedit-wrongkind.reg") +
                            ", key [HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\001]: Invalid data "
                            "type for 'FREQUENCY'\n");
    EXPECT_FALSE(testsupport::PathExists(csv));
}

TEST_F(RegFileRun, AnAntennaScanGivesTuningFilesOnly)
{
    const std::string tpl = folder.File("a.tpl");
    // The import itself works for this fixture, as the channels export below shows; it is the tpl
    // format that is refused for an antenna scan.
    EXPECT_EQ(Run({"--reg", Fixture("antenna.reg"), "export", "tpl", "-o", tpl}), kExitFailure);
    EXPECT_NE(messages.find("configured for antenna (DVB-T) use."), std::string::npos) << messages;
    EXPECT_FALSE(testsupport::PathExists(tpl));
    // Without -o the export goes to standard output, and so into `output`.
    ASSERT_EQ(Run({"--reg", Fixture("antenna.reg"), "export", "channels"}), kExitSuccess) << messages;
    // The leading "\n" ties the T to the start of a line, so a T inside a name does not count.
    EXPECT_NE(output.find("\nT "), std::string::npos) << output;
}

TEST_F(RegFileRun, AFileThatIsNoRegistryExportWritesNothing)
{
    // The key line lacks its closing bracket. It is the third line, after the signature and an
    // empty line, which is the number the message must give.
    const std::string bad = folder.Write("bad.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\r\n");
    const std::string csv = folder.File("x.csv");
    EXPECT_EQ(Run({"--reg", bad, "export", "csv", "-o", csv}), kExitFailure);
    // rfind with position 0 matches only at the start, so this checks the beginning of the message
    // and leaves the wording after the line number open.
    EXPECT_EQ(messages.rfind("kelvarro-cli: Import failed: " + bad + ", line 3: ", 0), 0u) << messages;
    EXPECT_FALSE(testsupport::PathExists(csv));
}

// Every road of the output over the real file system: the old bytes of each
// file are checked after each run.
TEST_F(RegFileRun, NoRunLosesAFile)
{
    const std::string old = "old bytes that must stay\n";
    // The scan is copied into the temporary folder because one case names it as an output; the
    // shared fixture must not be put at risk.
    const std::string scan =
        folder.Write("scan.reg", testsupport::ReadWholeFile(Fixture("cable-two-networks.reg")).value());
    const std::string scanBytes = testsupport::ReadWholeFile(scan).value();
    const std::string a = folder.File("a.txt");
    // The separator is taken from the folder's own path, so the paths joined by hand keep the
    // style of those from File().
    const std::string sep(1, folder.Path().find('\\') != std::string::npos ? '\\' : '/');
    // Another spelling of a.txt, with "." as a step in between. Comparing the two paths as text
    // would not find that they are one file.
    const std::string dotted = folder.Path() + sep + "." + sep + "a.txt";
    const std::string fresh = folder.File("fresh.txt");
    // The folder "missing" is never made, so this output cannot be opened. Its case lists it last,
    // after two outputs that could be written.
    const std::string missing = folder.File("missing") + sep + "x.conf";
    struct sCase {
        const char* name;
        std::vector<std::string> outputs; // pairs of format and path
        int exitCode;
        const char* message; // a part of the messages
    } cases[] = {
        {"the same file twice", {"csv", a, "dvbv5", dotted}, kExitUsage, "are the same file"},
        {"a new file twice",
         {"csv", fresh, "dvbv5", folder.Path() + sep + "." + sep + "fresh.txt"},
         kExitUsage,
         "are the same file"},
        {"the input as output", {"reg", folder.Path() + sep + "." + sep + "scan.reg"}, kExitUsage, "is the input file"},
        // The system's reason after the path (Windows' words are checked by the batch's tests).
        {"a later output fails",
         {"csv", a, "dvbv5", fresh, "channels", missing},
         kExitFailure,
#ifdef _WIN32
         "x.conf: "
#else
         "x.conf: No such file or directory\nNo file was changed."
#endif
        },
#ifdef _WIN32
        {"one name in other case", {"csv", a, "dvbv5", folder.File("A.TXT")}, kExitUsage, "are the same file"},
#else
        {"a symbolic link to it", {"csv", a, "dvbv5", folder.File("link")}, kExitUsage, "are the same file"},
        {"a second hard link of it", {"csv", a, "dvbv5", folder.File("hard")}, kExitUsage, "are the same file"},
        {"a device beside it", {"csv", "/dev/null", "dvbv5", a}, kExitSuccess, ""},
#endif
    };
    for (const sCase& c : cases) {
        // Each case starts from the old bytes again, since the device case changes them.
        testsupport::WriteWholeFile(a, old);
#ifndef _WIN32
        ::unlink(folder.File("link").c_str());
        ::unlink(folder.File("hard").c_str());
        // Both calls fail if the name exists, so the links of the case before are removed first;
        // in the first round there is nothing to remove and that result is ignored. Making them
        // anew also ensures that the hard link belongs to the present a.txt.
        ASSERT_EQ(::symlink(a.c_str(), folder.File("link").c_str()), 0);
        ASSERT_EQ(::link(a.c_str(), folder.File("hard").c_str()), 0);
#endif
        std::vector<std::string> args = {"--reg", scan, "export", "--network", "1234"};
        // Turns pairs into options: {"csv", a, "dvbv5", fresh} becomes -O csv -o a -O dvbv5 -o
        // fresh.
        for (std::size_t i = 0; i + 1 < c.outputs.size(); i += 2) {
            args.insert(args.end(), {"-O", c.outputs[i], "-o", c.outputs[i + 1]});
        }
        messages.clear();
        EXPECT_EQ(Run(args), c.exitCode) << c.name << "\n" << messages;
        // An empty expected message is found at position 0, so the successful case passes with any
        // messages.
        EXPECT_NE(messages.find(c.message), std::string::npos) << c.name << "\n" << messages;
        EXPECT_EQ(testsupport::ReadWholeFile(scan), scanBytes) << c.name;
        if (c.exitCode == kExitSuccess) {
            // A successful run must change a.txt exactly when its path is among the outputs. In
            // the next line a missing file counts as unchanged, so it fails where a write was
            // expected.
            const bool written = std::find(c.outputs.begin(), c.outputs.end(), a) != c.outputs.end();
            EXPECT_EQ(testsupport::ReadWholeFile(a).value_or(old) != old, written) << c.name;
            continue;
        }
        // The substitute text differs from the old bytes, so a deleted file fails here and shows
        // as such in the report.
        EXPECT_EQ(testsupport::ReadWholeFile(a).value_or("<missing>"), old) << c.name;
        // Matters most for the case whose last output fails: fresh.txt comes before it in the list
        // and must not be left behind.
        EXPECT_FALSE(testsupport::PathExists(fresh)) << c.name;
    }
}

#ifndef _WIN32

// The program itself with its standard output a pipe that nobody reads: it
// ends with exit code 1 and one line, not with the signal.
TEST_F(RegFileRun, AClosedPipeEndsTheRunWithOneMessage)
{
    // Three kinds of text for standard output: the help, a listing and an export without -o.
    const std::vector<std::vector<std::string>> runs = {{"--help"},
                                                        {"--reg", Fixture("cable-two-networks.reg"), "list"},
                                                        {"--reg", Fixture("cable-two-networks.reg"), "export", "csv"}};
    for (const auto& run : runs) {
        int results[2];
        int errors[2];
        ASSERT_EQ(::pipe(results), 0);
        ASSERT_EQ(::pipe(errors), 0);
        ::close(results[0]); // no reader, before the program writes
        // The read end is closed before the fork, so the child inherits no copy of it. A copy held
        // by the child would count as a reader, and its writes would not fail.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(results[1], 1);
            ::dup2(errors[1], 2);
            // The pointers refer to strings in `run`, which live until execv replaces the process
            // image. The casts only satisfy execv's signature.
            std::vector<char*> argv = {const_cast<char*>(KELVARRO_CLI_EXE_PATH)};
            for (const std::string& arg : run) {
                argv.push_back(const_cast<char*>(arg.c_str()));
            }
            // execv needs the null at the end of the list. It returns only on failure; then _exit
            // leaves without running the test program's exit handlers, and 127 fails the exit code
            // check below.
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(results[1]);
        ::close(errors[1]);
        std::string said;
        char buffer[4096];
        ssize_t got = 0;
        // The loop ends when no write end is open, which is why the parent closed its own
        // errors[1] first. Reading comes before waitpid, so a child with much to say cannot block
        // on a full pipe while the parent waits for it.
        while ((got = ::read(errors[0], buffer, sizeof buffer)) > 0) {
            said.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(errors[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // SIGPIPE's default action would end the program by signal, and WIFEXITED would be false.
        // The signal number is read only when the assertion fails, where it has a meaning.
        ASSERT_TRUE(WIFEXITED(status)) << run.back() << ": ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), kExitFailure) << run.back();
        EXPECT_EQ(said, "kelvarro-cli: standard output could not be written: the pipe was closed\n") << run.back();
    }
}

#endif

// --output-dir on the machine's file system: the folders made as needed,
// files that are there kept without --force.
TEST_F(RegFileRun, AnOutputFolderIsFilledAndKeptWithoutForce)
{
    // Neither "tables" nor "new" exists yet, so the first run has to make both levels.
    const std::string dir = folder.File("tables/new");
    const std::vector<std::string> line = {"--reg",  Fixture("cable-two-networks.reg"),
                                           "export", "-O",
                                           "dvbv5",  "-O",
                                           "tpl",    "--network",
                                           "all",    "-d",
                                           dir,      "--country",
                                           "de"};
    ASSERT_EQ(Run(line), kExitSuccess) << messages;
    // Two formats for two networks give four files. The dvbv5 ones go below dvb-c with the country
    // in front, the tpl ones to the top with the network's ID; the space in "Kabel Net" becomes an
    // underscore.
    for (const char* name : {"/dvb-c/de-Kabel_Net", "/dvb-c/de-Regio", "/Kabel_Net-1234.TPL", "/Regio-1235.TPL"}) {
        EXPECT_TRUE(testsupport::PathExists(dir + name)) << name;
    }
    const std::string before = testsupport::ReadWholeFile(dir + "/dvb-c/de-Regio").value_or("");
    // A text no export would produce, so the checks can tell a kept file from one written again.
    testsupport::WriteWholeFile(dir + "/Regio-1235.TPL", "mine");
    messages.clear();
    EXPECT_EQ(Run(line), kExitFailure);
    EXPECT_NE(messages.find("Regio-1235.TPL exists: --force writes over it"), std::string::npos) << messages;
    EXPECT_EQ(testsupport::ReadWholeFile(dir + "/Regio-1235.TPL"), "mine");

    std::vector<std::string> forced = line;
    forced.push_back("--force");
    ASSERT_EQ(Run(forced), kExitSuccess) << messages;
    EXPECT_NE(testsupport::ReadWholeFile(dir + "/Regio-1235.TPL"), "mine");
    // The same scan and options must give the same bytes, even when the file is written over.
    EXPECT_EQ(testsupport::ReadWholeFile(dir + "/dvb-c/de-Regio"), before);
}

// A cable channel key below `base` (below HKEY_LOCAL_MACHINE), as lines of
// an export in UTF-8.
std::string ChannelKey(const std::string& base, const std::string& key, const std::string& network)
{
    // The values in decimal: frequency 362000000, bandwidth 8000000, network 1234. Air mode 3 is
    // listed as DVB-C. The block ends with an empty line, so blocks can be joined directly; it
    // takes 12 lines in all.
    return "[HKEY_LOCAL_MACHINE\\" + base + "\\anysee-T\\CHANNEL_TV\\" + key +
           "]\r\n\"SVC_NAME\"=\"Eins\"\r\n\"CHANNEL_NUMBER\"=dword:00000001\r\n\"FREQUENCY\"=dword:1593ae80\r\n"
           "\"DUMMY5\"=dword:00694920\r\n\"BANDWIDTH\"=dword:007a1200\r\n\"INPUT\"=dword:00000004\r\n"
           "\"SCRAMBLED\"=dword:00000000\r\n\"NETWORK_ID\"=dword:000004d2\r\n\"NETWORK_NAME\"=\"" +
           network + "\"\r\n\"AIR_MODE\"=dword:00000003\r\n\r\n";
}

TEST_F(RegFileRun, WhatTheReaderFoundOutIsTold)
{
    const std::string kVersion5 = "Windows Registry Editor Version 5.00\r\n\r\n";
    const std::string k64 = "SOFTWARE\\anysee";
    const std::string k32 = "SOFTWARE\\Wow6432Node\\anysee";
    const std::string kKeys64 = "HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV and ...\\CHANNEL_RADIO";
    const std::string kKeys32 =
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\anysee\\anysee-T\\CHANNEL_TV and ...\\CHANNEL_RADIO";
    // A key line with no values and no channel keys. An empty 32-bit view is told in a warning,
    // while in the first case below, where this key is absent, no such warning comes.
    const std::string kEmpty32 = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\anysee]\r\n";
#ifdef _WIN32
    // The input is UTF-8 on both systems, but the expected listing has one byte for this letter on
    // Windows and two elsewhere. The literal is split because the "b" would otherwise be read as
    // another hex digit of the escape.
    const std::string kCable = "C\xE2"
                               "ble";
#else
    const std::string kCable = "C\xC3\xA2"
                               "ble";
#endif
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> options;
        int exit;
        std::string output;   // of list --format tsv
        std::string messages; // FILE stands for the file's path
    } kCases[] = {
        {"UTF-8 without a byte order mark",
         kVersion5 + ChannelKey(k64, "1",
                                "C\xC3\xA2"
                                "ble"),
         {},
         kExitSuccess,
         "1234\t" + kCable + "\tDVB-C\t1\t1\n",
         "kelvarro-cli: note: FILE is read as UTF-8: its text is valid UTF-8.\n"},
        {"a value cut at the end",
         kVersion5 + ChannelKey(k64, "1", "Net") + "[HKEY_LOCAL_MACHINE\\" + k64 +
             "\\anysee-T\\CHANNEL_TV\\2]\r\n\"FREQUENCY\"=dword:12b7",
         {},
         kExitFailure,
         "",
         "kelvarro-cli: Import failed: FILE, line 16: the file ends inside this value, without the line's end: it was "
         "cut off\n"},
        {"both views",
         kVersion5 + ChannelKey(k64, "1", "Net64") + ChannelKey(k32, "1", "Net32"),
         {},
         kExitSuccess,
         "1234\tNet32\tDVB-C\t1\t1\n",
         "kelvarro-cli: warning: FILE holds channels in both registry views: the 32-bit view's below "
         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\anysee, where the 32-bit Viewer writes, were read; those below "
         "HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee were left out (--view 64 reads them).\n"},
        {"both views, the 64-bit one chosen",
         kVersion5 + ChannelKey(k64, "1", "Net64") + ChannelKey(k32, "1", "Net32"),
         {"--view", "64"},
         kExitSuccess,
         "1234\tNet64\tDVB-C\t1\t1\n",
         ""},
        {"an empty 32-bit view",
         kVersion5 + kEmpty32 + ChannelKey(k64, "1", "Net64"),
         {},
         kExitSuccess,
         "1234\tNet64\tDVB-C\t1\t1\n",
         "kelvarro-cli: warning: FILE holds no channel below HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\anysee (the "
         "32-bit view); the scan below HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee was read.\n"},
        {"the 32-bit view chosen, channels in the other only",
         kVersion5 + ChannelKey(k64, "1", "Net64"),
         {"--view", "32"},
         kExitFailure,
         "",
         "kelvarro-cli: Import failed: FILE holds no channel of the Viewer's scan (keys below " + kKeys32 + ").\n"},
        {"no channel in either view",
         kVersion5 + kEmpty32,
         {},
         kExitFailure,
         "",
         "kelvarro-cli: Import failed: FILE holds no channel of the Viewer's scan (keys below " + kKeys32 + ", or " +
             kKeys64 + ").\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.Write("scan.reg", c.file);
        std::vector<std::string> args = {"--reg", path};
        // The view option goes before the command word, next to --reg.
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"list", "--format", "tsv"});
        output.clear();
        messages.clear();
        EXPECT_EQ(Run(args), c.exit);
        EXPECT_EQ(output, c.output);
        std::string expected = c.messages;
        // Only the first FILE is replaced, and no expected text holds more than one. The path is
        // known only now, as it lies in the temporary folder; an empty text stays as it is.
        const std::size_t file = expected.find("FILE");
        if (file != std::string::npos) {
            expected.replace(file, 4, path);
        }
        EXPECT_EQ(messages, expected);
    }
}

// A run whose files cannot be written (a network name too long for a file
// name) removes the folders it made for them; a folder that was there stays.
TEST_F(RegFileRun, AFailedRunRemovesTheFoldersItMade)
{
    // 300 characters exceed the 255 that common file systems allow for one name. The scan can
    // still be read, so the failure comes when the outputs are made.
    const std::string scan = folder.Write("long.reg", "Windows Registry Editor Version 5.00\r\n\r\n" +
                                                          ChannelKey("SOFTWARE\\anysee", "1", std::string(300, 'n')));
    const std::string old = folder.File("old");
    ASSERT_TRUE(MakeFolders(old));
    // In the first case the run makes both levels, so even the upper one must go. In the second
    // the folder was there before, so only dvb-c below it may be removed.
    struct sCase {
        std::string outputDir;
        std::string gone; // the top folder the run made
    } cases[] = {{folder.File("made/here"), folder.File("made")}, {old, old + "/dvb-c"}};
    for (const sCase& c : cases) {
        messages.clear();
        EXPECT_EQ(Run({"--reg", scan, "export", "-O", "dvbv5", "-O", "tpl", "-d", c.outputDir}), kExitFailure)
            << c.outputDir;
        EXPECT_NE(messages.find("No file was changed."), std::string::npos) << messages;
        EXPECT_FALSE(testsupport::PathExists(c.gone)) << c.gone;
        EXPECT_TRUE(testsupport::PathExists(old));
    }
    // Made and kept when the files are written.
    const std::string kept = folder.File("kept/here");
    ASSERT_EQ(Run({"--reg", Fixture("cable-two-networks.reg"), "export", "dvbv5", "--network", "all", "-d", kept}),
              kExitSuccess)
        << messages;
    // Without --country the name starts with "xx", where the run with "--country de" gave
    // "de-Regio".
    EXPECT_TRUE(testsupport::PathExists(kept + "/dvb-c/xx-Regio"));
}

TEST_F(RegFileRun, AnExportIsReadFromStandardInput)
{
    // This replaces standard input for the whole test process, not just for this test. Binary mode
    // keeps Windows from translating line ends in the export.
    ASSERT_NE(std::freopen(Fixture("regedit-v5.reg").c_str(), "rb", stdin), nullptr);
    ASSERT_EQ(Run({"--reg", "-", "list", "--format", "tsv"}), kExitSuccess) << messages;
    // The first row holds a name with a letter beyond ASCII, whose bytes depend on the system, so
    // the comparison starts after the first line end.
    EXPECT_EQ(output.substr(output.find('\n') + 1), "1235\tRegio\tDVB-C\t1\t1\n");
    EXPECT_EQ(messages, "");
}

} // namespace

// The console's events that end a run of kelvarro-cli.exe between two steps,
// and the exit codes they give (as SIGINT and SIGHUP do on Linux).
TEST(StopHandlers, ConsoleEventsAndTheirExitCodes)
{
    // Plain numbers let the table compile where the Windows headers do not exist. The codes follow
    // the shell's rule of 128 plus the signal: 130 for SIGINT (2), 129 for SIGHUP (1). 0 stands
    // for an event that gives no exit code.
    const struct {
        unsigned long event;
        int code;
    } cases[] = {
        {0, 130}, // CTRL_C_EVENT
        {1, 130}, // CTRL_BREAK_EVENT
        {2, 129}, // CTRL_CLOSE_EVENT
        {5, 129}, // CTRL_LOGOFF_EVENT
        {6, 129}, // CTRL_SHUTDOWN_EVENT
        {3, 0},   // not an event of the console
        {7, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExitCodeForConsoleEvent(c.event), c.code) << c.event;
    }
}
