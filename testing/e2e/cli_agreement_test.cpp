// kelvarro-cli against the window: the same scan in the registry, the four
// files written by the window's export buttons and by one run of the command
// line, compared byte for byte. The hostile scan's files are also compared
// with the golden files the window made of it (golden/hostile/), which the
// native command line's test compares with its own files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "buildsettings.h"
#include "testing/e2e/e2e_fixture.h"

namespace e2e {
namespace {

namespace ids = kdriver::ids;

using CommandLineAgreement = KelvarroE2E;

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

TEST_F(CommandLineAgreement, WritesTheWindowsFourFilesByteForByte)
{
    auto& app = StartApp();
    const Day started = Today();
    ImportFixture("cable-two-networks.reg");
    // The second network, so that the command line has to be told which.
    app.SelectNetwork(1);

    struct sWindowExport {
        int button;
        const char* fileName;
        bool message;
    };
    const sWindowExport exports[] = {{ids::Button3, "window.tpl", true},
                                     {ids::Button4, "window.reg", true},
                                     {ids::Button6, "5999.ini", true},
                                     {ids::Button5, "window.csv", false}};
    for (const sWindowExport& e : exports) {
        app.Click(e.button);
        app.Save(app.WaitForSaveDialog(), OnDesktop(e.fileName));
        if (e.message) {
            const auto box = app.WaitForMessageBox();
            EXPECT_EQ(box.text, kWrittenText);
            app.Answer(box, ids::IdOk);
            app.WaitForCommandEnd(e.button);
        }
        EXPECT_TRUE(app.NoDialogOpen());
    }

    // The command line's ".ini" names itself after its file, as the window's
    // does: the same base name in another folder.
    const std::string cliFolder = Desktop() + "\\cli";
    MakeFolders(cliFolder);
    const std::string command = Quoted(KelvarroCliExe()) + " --registry export --network 1235" + " -O tpl -o " +
                                Quoted(cliFolder + "\\cli.tpl") + " -O reg -o " + Quoted(cliFolder + "\\cli.reg") +
                                " -O ini -o " + Quoted(cliFolder + "\\5999.ini") + " -O csv -o " +
                                Quoted(cliFolder + "\\cli.csv");
    const long exitCode = testsupport::RunAndWait(command);
    const std::string tpl = ReadFileBytes(cliFolder + "\\cli.tpl");
    const std::string reg = ReadFileBytes(cliFolder + "\\cli.reg");
    const std::string ini = ReadFileBytes(cliFolder + "\\5999.ini");
    const std::string csv = ReadFileBytes(cliFolder + "\\cli.csv");
    RemoveTree(cliFolder);
    ASSERT_EQ(exitCode, 0) << command;
    if (Today() != started) {
        GTEST_SKIP() << "the day changed between the window's files and the command line's";
    }

    EXPECT_TRUE(FileHasBytes(Desktop() + "\\window.tpl", tpl));
    EXPECT_TRUE(FileHasBytes(Desktop() + "\\window.reg", reg));
    EXPECT_TRUE(FileHasBytes(Desktop() + "\\5999.ini", ini));
    EXPECT_TRUE(FileHasBytes(Desktop() + "\\window.csv", csv));
    // Both hold the scan, not two empty files.
    EXPECT_NE(ini.find("2=Regio (1235)\r\n"), std::string::npos);
    EXPECT_NE(csv.find("\r\n1234,"), std::string::npos);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The window's file with its header's day, version and credit line as the
// golden files hold them ({DATE}, {VERSION}, {CREDIT}).
std::string AsGolden(std::string bytes, const Day& day)
{
    char version[32];
    std::snprintf(version, sizeof version, "%d.%02d", KELVARRO_VERSION_MAJOR, KELVARRO_VERSION_MINOR);
    ReplaceAll(bytes, std::string("Kelvarro v") + version + "\r\n", "Kelvarro v{VERSION}\r\n");
    ReplaceAll(bytes, KELVARRO_CREDIT_LINE, "{CREDIT}");
    ReplaceAll(bytes, ": " + day.Dashed() + "\r\n", ": {DATE}\r\n");
    return bytes;
}

// Latin-1 names, an empty name, untunable transponders (0 Hz, below 0 Hz, no
// symbol rate) and a network of 151 transponders. KELVARRO_WRITE_GOLDEN=1
// writes the window's files as the golden files instead of comparing them.
TEST_F(CommandLineAgreement, AHostileScanGivesTheWindowsFilesFromTheCommandLine)
{
    auto& app = StartApp();
    const Day started = Today();
    ImportFixture("hostile-agreement.reg");

    struct sWindowExport {
        int network; // index in the network box: 0 is 1234, 1 is 2000 (151 transponders)
        int button;
        const char* fileName;
        const char* cliFormat;
    };
    const sWindowExport exports[] = {
        {0, ids::Button3, "hostile.tpl", "tpl"}, {0, ids::Button4, "hostile.reg", "reg"},
        {0, ids::Button6, "5999.ini", "ini"},    {0, ids::Button5, "hostile.csv", "csv"},
        {1, ids::Button3, "big.tpl", "tpl"},     {1, ids::Button6, "big.ini", "ini"},
    };
    for (const sWindowExport& e : exports) {
        app.SelectNetwork(e.network);
        app.Click(e.button);
        app.Save(app.WaitForSaveDialog(), OnDesktop(e.fileName));
        if (e.button != ids::Button5) {
            const auto box = app.WaitForMessageBox();
            EXPECT_EQ(box.text, kWrittenText);
            app.Answer(box, ids::IdOk);
            app.WaitForCommandEnd(e.button);
        }
        EXPECT_TRUE(app.NoDialogOpen());
    }
    // The FireDTV list of 151 transponders: refused by both.
    app.SelectNetwork(1);
    app.Click(ids::Button4);
    const auto refusal = app.WaitForMessageBox();
    app.Answer(refusal, ids::IdOk);
    app.WaitForCommandEnd(ids::Button4);

    const std::string cliFolder = Desktop() + "\\cli";
    MakeFolders(cliFolder);
    std::string command1234 = Quoted(KelvarroCliExe()) + " export --network 1234";
    std::string command2000 = Quoted(KelvarroCliExe()) + " export --network 2000";
    for (const sWindowExport& e : exports) {
        (e.network == 0 ? command1234 : command2000) +=
            std::string(" -O ") + e.cliFormat + " -o " + Quoted(cliFolder + "\\" + e.fileName);
    }
    const long exit1234 = testsupport::RunAndWait(command1234);
    const long exit2000 = testsupport::RunAndWait(command2000);
    const long exitRefused = testsupport::RunAndWait(Quoted(KelvarroCliExe()) + " export reg --network 2000 -o " +
                                                     Quoted(cliFolder + "\\big.reg"));
    EXPECT_FALSE(FileExists(cliFolder + "\\big.reg"));
    std::vector<std::pair<std::string, std::string>> files; // name, command line's bytes
    for (const sWindowExport& e : exports) {
        files.emplace_back(e.fileName, ReadFileBytes(cliFolder + "\\" + e.fileName));
    }
    RemoveTree(cliFolder);
    ASSERT_EQ(exit1234, 0) << command1234;
    ASSERT_EQ(exit2000, 0) << command2000;
    EXPECT_EQ(exitRefused, 1);
    EXPECT_EQ(refusal.text, "The network Gro\xDF"
                            "e Stadt has 151 transponders, but a FireDTV transponderlist holds "
                            "at most 150 transponders.\rNo file was written.");
    if (Today() != started) {
        GTEST_SKIP() << "the day changed between the window's files and the command line's";
    }

    const bool writeGolden = std::getenv("KELVARRO_WRITE_GOLDEN") != nullptr;
    for (const auto& file : files) {
        const std::string window = ReadFileBytes(Desktop() + "\\" + file.first);
        EXPECT_EQ(window, file.second) << file.first;
        const std::string golden = "golden/hostile/" + file.first;
        if (writeGolden) {
            WriteFileBytes(TestDataPath(golden), AsGolden(window, started));
            continue;
        }
        EXPECT_EQ(AsGolden(window, started), ReadTestData(golden)) << file.first;
    }
    // The scan's hostile parts are in the files.
    EXPECT_NE(files[0].second.find("// 5 - Nirgendwo [TV,FTA]\r\n"), std::string::npos);
    EXPECT_NE(files[0].second.find("// 3 -  [TV,FTA]\r\n"), std::string::npos);
    EXPECT_NE(files[1].second.find("=\"378000,0\"\r\n"), std::string::npos);
    EXPECT_NE(files[2].second.find("2=Kabel B\xF6rse (1234)\r\n"), std::string::npos);
}

} // namespace
} // namespace e2e
