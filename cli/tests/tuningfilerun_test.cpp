// kelvarro-cli run whole over tuning files in memory (--dvbv5, --channels):
// the options, the network's name and id, standard input, the warnings for
// entries left out and the faults that write nothing.
#include <gtest/gtest.h>

#include <map>

#include "channellist/localdate.h"
#include "cli/cliargs.h"
#include "cli/clirun.h"

namespace {

const char* const kKabelBw = "# Kabel-BW\n[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 114000000\n"
                             "\tSYMBOL_RATE = 6900000\n\tINNER_FEC = NONE\n\tMODULATION = QAM/256\n"
                             "\tINVERSION = AUTO\n";

// Two channels of network 1234 and one of network 99 (an 'ä' in UTF-8).
const char* const kChannels = "[Erstes]\n\tVCHANNEL = 1\n\tNETWORK_ID = 1234\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n"
                              "\tFREQUENCY = 362000000\n\tSYMBOL_RATE = 6900000\n\tMODULATION = QAM/64\n"
                              "[Zweites]\n\tVCHANNEL = 2\n\tNETWORK_ID = 1234\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n"
                              "\tFREQUENCY = 370000000\n\tSYMBOL_RATE = 6900000\n\tMODULATION = QAM/64\n"
                              "[M\xC3\xA4rz]\n\tVCHANNEL = 7\n\tNETWORK_ID = 99\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n"
                              "\tFREQUENCY = 378000000\n\tSYMBOL_RATE = 6900000\n\tMODULATION = QAM/64\n";

// Runs the program without touching the disk: inputs are read from a map and outputs are stored in
// the same map, where a test can look at them.
class TuningFileRun : public ::testing::Test {
protected:
    TuningFileRun()
    {
        environment.writeStandardOutput = [this](const std::string& bytes) {
            standardOutput += bytes;
            return true;
        };
        // All messages go into one text with a line end after each, so a test can compare
        // everything said with a single string, and "" means silence.
        environment.writeMessage = [this](const std::string& line) { messages += line + "\n"; };
        // A fixed day, so no output depends on when the test runs.
        environment.today = [] { return sLocalDate{4, 10, 2010}; };
        environment.openInput = [this](const std::string& path, std::string& reason) -> std::unique_ptr<cByteSource> {
            if (path == "-") {
                return std::make_unique<cMemoryByteSource>(standardInput, 7);
            }
            // Looks the path up with find, which adds nothing to the map; the test of faults
            // counts entries there. The reason is filled in for a file that is found as well, and
            // is meant for the null result, where it ends up in the message "cannot be read: No
            // such file."
            const auto found = files.find(path);
            reason = "No such file";
            return found == files.end() ? nullptr : std::make_unique<cMemoryByteSource>(found->second, 7);
        };
        // Stores the whole batch and replaces what a path held before. Returning nullopt reports
        // that no write failed, and no notes are added.
        environment.writeFiles = [this](const std::vector<sFileToWrite>& batch,
                                        std::vector<sFileBatchNote>&) -> std::optional<sFileWriteFailure> {
            for (const sFileToWrite& file : batch) {
                files[file.path] = file.content;
            }
            return std::nullopt;
        };
        // The first two parts are equal for all files, so only the path tells them apart: two
        // different paths count as different files.
        environment.identifyFile = [](const std::string& path) { return sFileIdentity{1, 1, path}; };
    }

    // Clears what the last run said, so checks after it see this run alone. The files are kept:
    // they hold the inputs, and outputs gather over all runs of a test.
    int Run(const std::vector<std::string>& args)
    {
        standardOutput.clear();
        messages.clear();
        return RunCli(args, environment);
    }

    sCliEnvironment environment;
    std::map<std::string, std::string> files;
    std::string standardInput;
    std::string standardOutput;
    std::string messages;
};

TEST(CliArgs, TuningFileOptions)
{
    sCliArgs parsed;
    std::string error;
    // Gives one option with its value as the next word and one with "=", so both ways of writing
    // are covered. "-" must be taken as a value here and not as an option.
    ASSERT_TRUE(
        ParseCliArgs({"--dvbv5", "-", "--network-name", "Kabel BW", "--network-id=61441", "list"}, parsed, error))
        << error;
    EXPECT_EQ(parsed.dvbv5File, std::optional<std::string>("-"));
    EXPECT_EQ(parsed.networkName, std::optional<std::string>("Kabel BW"));
    EXPECT_EQ(parsed.fileNetworkId, std::optional<int32_t>(61441));
    ASSERT_TRUE(ParseCliArgs({"--channels", "f", "export", "csv"}, parsed, error)) << error;
    EXPECT_EQ(parsed.channelsFile, std::optional<std::string>("f"));

    // Two inputs at once, an option given twice, a value that is empty or absent, a name or id for
    // the network without a tuning file, and ids that are no usable number. 4294967296 is 2 to the
    // power of 32: cut to 32 bits it would pass as 0.
    const std::vector<std::vector<std::string>> wrong = {
        {"--dvbv5", "a", "--channels", "b", "list"},
        {"--dvbv5", "a", "--reg", "b", "list"},
        {"--registry", "--channels", "b", "list"},
        {"--dvbv5", "a", "--dvbv5", "b", "list"},
        {"--dvbv5", "", "list"},
        {"--dvbv5"},
        {"--reg", "a", "--network-name", "x", "list"},
        {"--network-id", "5", "list"},
        {"--dvbv5", "a", "--network-id", "x", "list"},
        {"--dvbv5", "a", "--network-id", "4294967296", "list"},
        {"--dvbv5", "a", "--network-name", "x", "--network-name", "y", "list"},
    };
    for (const auto& args : wrong) {
        std::string joined;
        for (const auto& arg : args) {
            joined += arg + " ";
        }
        EXPECT_FALSE(ParseCliArgs(args, parsed, error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
}

TEST_F(TuningFileRun, CollectionFileGivesACnoListNamedAfterTheFile)
{
    files["/usr/share/dvb/dvb-c/de-Kabel_BW"] = kKabelBw;
    EXPECT_EQ(Run({"--dvbv5", "/usr/share/dvb/dvb-c/de-Kabel_BW", "list", "--format", "tsv"}), kExitSuccess);
    // The id is 0, because neither the file nor the command gives one.
    EXPECT_EQ(standardOutput, "0\tKabel BW\tDVB-C\t1\t0\n");
    EXPECT_EQ(Run({"--dvbv5", "/usr/share/dvb/dvb-c/de-Kabel_BW", "export", "tpl", "-o", "Kabel_BW.TPL",
                   "--version-text", "1.00"}),
              kExitSuccess);
    EXPECT_EQ(messages, "");
    // If nothing was written, the brackets add an empty text under this name, and the checks below
    // fail on it in the usual way.
    const std::string& tpl = files["Kabel_BW.TPL"];
    EXPECT_NE(tpl.find("// Network                  : Kabel BW\r\n// Network ID               : 0\r\n"
                       "// Number of transponders   : 1\r\n"),
              std::string::npos)
        << tpl;
    // The list counts in thousands: 114000000 becomes 114000 and 6900000 becomes 6900.
    const std::string tail = "Modulation: 256QAM\r\n\r\nSymbolrate: 6900\r\n\r\nBandWidth: 8\r\n\r\n114000\r\n";
    // Must stop the test when the text is too short, since the subtraction in the next line would
    // wrap around and substr would throw.
    ASSERT_GE(tpl.size(), tail.size());
    EXPECT_EQ(tpl.substr(tpl.size() - tail.size()), tail);
}

TEST_F(TuningFileRun, StandardInputNameAndIdFromTheCommandLine)
{
    // The second line is a satellite entry. It is left out with a warning and the run still
    // succeeds, so the table below counts 1 transponder.
    standardInput = "C 114000000 6900000 NONE QAM256\nS 11700000 V 27500000 3/4\n";
    EXPECT_EQ(Run({"--channels", "-", "--network-name", "Kabel BW", "--network-id", "61441", "list"}), kExitSuccess);
    EXPECT_EQ(standardOutput, "   ID  Name      Air mode  Transponders  Channels\n"
                              "61441  Kabel BW  DVB-C                1         0\n");
    EXPECT_EQ(messages, "kelvarro-cli: warning: (standard input), line 2: a line of kind S is left out: only C, T "
                        "and T2 are read\n");
}

// The file's UTF-8 names go into the scan's code page (1252 by default),
// which the window's formats are written in.
TEST_F(TuningFileRun, ChannelFileNetworksAndNamesInTheScansCodePage)
{
    files["scan.conf"] = kChannels;
    EXPECT_EQ(Run({"--dvbv5", "scan.conf", "list", "--format", "tsv"}), kExitSuccess);
    // "scan.conf" names no network: each is named after its id.
    EXPECT_EQ(standardOutput, "1234\tNetwork 1234\tDVB-C\t2\t2\n99\tNetwork 99\tDVB-C\t1\t1\n");
    // The file holds two networks and the command picks none, which tpl refuses as a fault of
    // usage; csv takes both in the next run.
    EXPECT_EQ(Run({"--dvbv5", "scan.conf", "export", "tpl"}), kExitUsage);
    EXPECT_EQ(Run({"--dvbv5", "scan.conf", "export", "csv"}), kExitSuccess);
    // The two bytes 0xC3 0xA4 of the name have become the single byte 0xE4. Network 99 comes
    // first, though it is last in the file, and the ID column holds each VCHANNEL.
    EXPECT_EQ(standardOutput, "Network,ID,Name,Frequency,Encrypted,Type\r\n99,7,M\xE4rz,378000000,no,TV\r\n"
                              "1234,1,Erstes,362000000,no,TV\r\n1234,2,Zweites,370000000,no,TV\r\n");
    // and back to UTF-8 in the Linux formats.
    EXPECT_EQ(Run({"--dvbv5", "scan.conf", "export", "dvbv5-channels", "--network", "99"}), kExitSuccess);
    EXPECT_NE(standardOutput.find("\n[M\xC3\xA4rz]\n"), std::string::npos) << standardOutput;
}

TEST_F(TuningFileRun, FaultsWriteNothing)
{
    files["bad.conf"] =
        std::string(kKabelBw) + "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 122000000\n";
    EXPECT_EQ(Run({"--dvbv5", "bad.conf", "export", "tpl", "-o", "out.TPL"}), kExitFailure);
    EXPECT_EQ(messages, "kelvarro-cli: Import failed: bad.conf, line 9: the entry [CHANNEL] is a cable entry without "
                        "SYMBOL_RATE\n");
    files["s2.conf"] = "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBS2\n\tFREQUENCY = 11700000\n";
    EXPECT_EQ(Run({"--dvbv5", "s2.conf", "export", "dvbv5", "-o", "out.conf"}), kExitFailure);
    EXPECT_NE(messages.find("s2.conf holds no cable (DVB-C) or antenna (DVB-T, DVB-T2) transponder"),
              std::string::npos);
    // A DVB-T2 scan is an antenna scan: the window's formats refuse it as they refuse DVB-T.
    files["t2.conf"] = "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBT2\n\tFREQUENCY = 474000000\n";
    for (const char* format : {"tpl", "reg", "ini"}) {
        EXPECT_EQ(Run({"--dvbv5", "t2.conf", "export", format, "-o", "out.TPL"}), kExitFailure) << format;
        EXPECT_NE(
            messages.find("is an antenna (DVB-T, DVB-T2) network: tpl, reg and ini are transponder lists of cable"),
            std::string::npos)
            << messages;
    }
    EXPECT_EQ(Run({"--channels", "missing", "list"}), kExitFailure);
    EXPECT_EQ(messages, "kelvarro-cli: Import failed: missing cannot be read: No such file.\n");
    // Looks back over all runs of this test, since Run keeps the files. It uses count because
    // reading with brackets would itself create the entries.
    EXPECT_EQ(files.count("out.TPL") + files.count("out.conf"), 0u);
}

// A warning quotes the file's UTF-8 text: on a Windows console as it is,
// redirected in the ANSI code page as the rest of the message ('?' for what
// 1252 cannot hold).
TEST_F(TuningFileRun, WarningsQuoteTheFileAsItIsOnAWindowsConsole)
{
    // Makes the byte 0xE2 in the file's name an "â". The literals with that name are split after
    // the escape, because the "b" that follows is a hexadecimal digit and would be read as part of
    // it.
    environment.systemCodePage = 1252;
    std::string console;
    // Takes UTF-8 whatever the code page is. The check on the stream also fails the test if
    // results were sent to the console instead of the warnings.
    environment.writeConsole = [&console](eStandardStream stream, const std::string& utf8) {
        EXPECT_EQ(stream, eStandardStream::Error);
        console += utf8;
        return true;
    };
    // "[NHK総合]" and "[Café]", both left out; then a cable entry.
    files["C\xE2"
          "ble.conf"] = std::string("[NHK\xE7\xB7\x8F\xE5\x90\x88]\n\tDELIVERY_SYSTEM = ISDBT\n"
                                    "[Caf\xC3\xA9]\n\tDELIVERY_SYSTEM = DVBS\n") +
                        kKabelBw;
    const std::string left = " is left out: its DELIVERY_SYSTEM ";
    EXPECT_EQ(Run({"--dvbv5",
                   "C\xE2"
                   "ble.conf",
                   "list", "--format", "tsv"}),
              kExitSuccess)
        << messages;
    EXPECT_EQ(messages, "kelvarro-cli: warning: C\xE2"
                        "ble.conf, line 1: the entry [NHK??]" +
                            left +
                            "ISDBT is none of DVBC/ANNEX_A, DVBT and DVBT2\n"
                            "kelvarro-cli: warning: C\xE2"
                            "ble.conf, line 3: the entry [Caf\xE9]" +
                            left + "DVBS is none of DVBC/ANNEX_A, DVBT and DVBT2\n");
    EXPECT_EQ(console, "");

    // The only change between the two runs, so the differences in the texts come from it alone.
    environment.errorIsConsole = true;
    EXPECT_EQ(Run({"--dvbv5",
                   "C\xE2"
                   "ble.conf",
                   "list", "--format", "tsv"}),
              kExitSuccess)
        << messages;
    // Here the file's text stays as it is, while the path, given in 1252, is turned into UTF-8:
    // 0xE2 becomes 0xC3 0xA2.
    EXPECT_EQ(console, "kelvarro-cli: warning: C\xC3\xA2"
                       "ble.conf, line 1: the entry [NHK\xE7\xB7\x8F\xE5\x90\x88]" +
                           left +
                           "ISDBT is none of DVBC/ANNEX_A, DVBT and DVBT2\n"
                           "kelvarro-cli: warning: C\xC3\xA2"
                           "ble.conf, line 3: the entry [Caf\xC3\xA9]" +
                           left + "DVBS is none of DVBC/ANNEX_A, DVBT and DVBT2\n");
    // Each warning goes one way only: what the console got must not be repeated through
    // writeMessage.
    EXPECT_EQ(messages, "");
    // Results redirected: the network named after the file, in 1252.
    EXPECT_EQ(standardOutput, "0\tC\xE2"
                              "ble\tDVB-C\t1\t0\n");
}

} // namespace
