// kelvarro-cli over the machine's environment with the scan from registry
// files (the Viewer's key exported by regedit): the real reader, the real
// file output.
#include <gtest/gtest.h>

#include <cstdio>

#include "cli/systemenvironment.h"
#include "testing/support/files.h"
#include "testing/support/paths.h"
#include "testing/support/tempfolder.h"

namespace {

class RegFileRun : public ::testing::Test {
protected:
    RegFileRun() : environment(SystemEnvironment())
    {
        environment.writeStandardOutput = [this](const std::string& bytes) {
            output += bytes;
            return true;
        };
        environment.writeMessage = [this](const std::string& line) { messages += line + "\n"; };
    }

    static std::string Fixture(const std::string& name)
    {
        const std::string path = std::string(TESTDATA_DIR) + "/" + name;
#ifdef _WIN32
        return testsupport::WindowsPathOf(path);
#else
        return path;
#endif
    }

    int Run(const std::vector<std::string>& args) { return RunCli(args, environment); }

    sCliEnvironment environment;
    std::string output;
    std::string messages;
    testsupport::TempFolder folder;
};

TEST_F(RegFileRun, ListsAndWritesTheScanOfAnExport)
{
    ASSERT_EQ(Run({"--reg", Fixture("cable-two-networks.reg"), "list", "--format", "tsv"}), kExitSuccess) << messages;
    EXPECT_EQ(output, "1234\tKabel Net\tDVB-C\t6\t25\n1235\tRegio\tDVB-C\t1\t3\n");

    const std::string ini = folder.File("5999.ini");
    const std::string scan = folder.File("regio.conf");
    ASSERT_EQ(Run({"--reg", Fixture("cable-two-networks.reg"), "export", "--network", "1235", "-O", "ini", "-o", ini,
                   "-O", "dvbv5", "-o", scan, "--date", "20101004", "--version-text", "1.00"}),
              kExitSuccess)
        << messages;
    EXPECT_EQ(messages, "");
    const std::string iniText = testsupport::ReadWholeFile(ini).value_or("");
    EXPECT_NE(iniText.find("; Generated                : 4-10-2010\r\n"), std::string::npos);
    EXPECT_NE(
        iniText.find("[SATTYPE]\r\n1=5999\r\n2=Regio (1235)\r\n\r\n[DVB]\r\n0=1\r\n\r\n1=410000,V,6900,,64QAM\r\n"),
        std::string::npos)
        << iniText;
    EXPECT_NE(testsupport::ReadWholeFile(scan).value_or("").find("\tFREQUENCY = 410000000\n"), std::string::npos);
}

TEST_F(RegFileRun, RegeditsFormatsAndTheWow64KeyGiveOneScan)
{
    ASSERT_EQ(Run({"--reg", Fixture("regedit-v5.reg"), "list"}), kExitSuccess) << messages;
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
    EXPECT_EQ(messages, "kelvarro-cli: Import failed: Invalid data type for 'FREQUENCY'\n");
    EXPECT_FALSE(testsupport::PathExists(csv));
}

TEST_F(RegFileRun, AnAntennaScanGivesTuningFilesOnly)
{
    const std::string tpl = folder.File("a.tpl");
    EXPECT_EQ(Run({"--reg", Fixture("antenna.reg"), "export", "tpl", "-o", tpl}), kExitFailure);
    EXPECT_NE(messages.find("configured for antenna (DVB-T) use."), std::string::npos) << messages;
    EXPECT_FALSE(testsupport::PathExists(tpl));
    ASSERT_EQ(Run({"--reg", Fixture("antenna.reg"), "export", "channels"}), kExitSuccess) << messages;
    EXPECT_NE(output.find("\nT "), std::string::npos) << output;
}

TEST_F(RegFileRun, AFileThatIsNoRegistryExportWritesNothing)
{
    const std::string bad = folder.Write("bad.reg", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\r\n");
    const std::string csv = folder.File("x.csv");
    EXPECT_EQ(Run({"--reg", bad, "export", "csv", "-o", csv}), kExitFailure);
    EXPECT_EQ(messages.rfind("kelvarro-cli: Import failed: " + bad + ", line 3: ", 0), 0u) << messages;
    EXPECT_FALSE(testsupport::PathExists(csv));
}

// --output-dir on the machine's file system: the folders made as needed,
// files that are there kept without --force.
TEST_F(RegFileRun, AnOutputFolderIsFilledAndKeptWithoutForce)
{
    const std::string dir = folder.File("tables/new");
    const std::vector<std::string> line = {"--reg",  Fixture("cable-two-networks.reg"),
                                           "export", "-O",
                                           "dvbv5",  "-O",
                                           "tpl",    "--network",
                                           "all",    "-d",
                                           dir,      "--country",
                                           "de"};
    ASSERT_EQ(Run(line), kExitSuccess) << messages;
    for (const char* name : {"/dvb-c/de-Kabel_Net", "/dvb-c/de-Regio", "/Kabel_Net-1234.TPL", "/Regio-1235.TPL"}) {
        EXPECT_TRUE(testsupport::PathExists(dir + name)) << name;
    }
    const std::string before = testsupport::ReadWholeFile(dir + "/dvb-c/de-Regio").value_or("");
    testsupport::WriteWholeFile(dir + "/Regio-1235.TPL", "mine");
    messages.clear();
    EXPECT_EQ(Run(line), kExitFailure);
    EXPECT_NE(messages.find("Regio-1235.TPL exists: --force writes over it"), std::string::npos) << messages;
    EXPECT_EQ(testsupport::ReadWholeFile(dir + "/Regio-1235.TPL"), "mine");

    std::vector<std::string> forced = line;
    forced.push_back("--force");
    ASSERT_EQ(Run(forced), kExitSuccess) << messages;
    EXPECT_NE(testsupport::ReadWholeFile(dir + "/Regio-1235.TPL"), "mine");
    EXPECT_EQ(testsupport::ReadWholeFile(dir + "/dvb-c/de-Regio"), before);
}

// A cable channel key below `base` (below HKEY_LOCAL_MACHINE), as lines of
// an export in UTF-8.
std::string ChannelKey(const std::string& base, const std::string& key, const std::string& network)
{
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
    const std::string kEmpty32 = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\anysee]\r\n";
#ifdef _WIN32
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
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"list", "--format", "tsv"});
        output.clear();
        messages.clear();
        EXPECT_EQ(Run(args), c.exit);
        EXPECT_EQ(output, c.output);
        std::string expected = c.messages;
        const std::size_t file = expected.find("FILE");
        if (file != std::string::npos) {
            expected.replace(file, 4, path);
        }
        EXPECT_EQ(messages, expected);
    }
}

TEST_F(RegFileRun, AnExportIsReadFromStandardInput)
{
    ASSERT_NE(std::freopen(Fixture("regedit-v5.reg").c_str(), "rb", stdin), nullptr);
    ASSERT_EQ(Run({"--reg", "-", "list", "--format", "tsv"}), kExitSuccess) << messages;
    EXPECT_EQ(output.substr(output.find('\n') + 1), "1235\tRegio\tDVB-C\t1\t1\n");
    EXPECT_EQ(messages, "");
}

} // namespace
