// kelvarro-cli over the machine's environment with the scan from registry
// files (the Viewer's key exported by regedit): the real reader, the real
// file output.
#include <gtest/gtest.h>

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

} // namespace
