// kelvarro-cli against the window: the same scan in the registry, the four
// files written by the window's export buttons and by one run of the command
// line, compared byte for byte.
#include <gtest/gtest.h>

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

} // namespace
} // namespace e2e
