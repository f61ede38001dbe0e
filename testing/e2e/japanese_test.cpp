// A Japanese scan on Windows running in code page 932: network and channel
// names with "ソ" (0x83 0x5C, its second byte the backslash's), a network name
// longer than the summary and the messages show, CNO's list named "ソ.TPL", a
// list value that climbs out of CNO's folder only when read by character, and
// a ".ini" saved under a Japanese name.
//
// The expected bytes (testdata/golden/cp932) were made from UTF-8 text with
// iconv -f UTF-8 -t CP932, not by the program; they hold LF line ends.
#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "testing/e2e/e2e_fixture.h"

namespace e2e {
namespace {

using kdriver::Icon;
namespace ids = kdriver::ids;

// "ソ" and "予" in code page 932.
const std::string kSo = "\x83\x5C";
const std::string kYo = "\x97\x5C";

// A golden file of the code page 932 texts.
std::string Golden932(const std::string& name)
{
    return ReadTestData("golden/cp932/" + name);
}

// The lines of a text with LF line ends.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

class JapaneseScan : public KelvarroE2E {
protected:
    void SetUp() override
    {
        if (GetACP() != 932) {
            GTEST_SKIP() << "runs where Windows gives the programs code page 932 (scripts/wine-cp932.sh)";
        }
        inWorld_ = true;
        KelvarroE2E::SetUp();
    }

    void TearDown() override
    {
        if (!inWorld_) {
            return;
        }
        KelvarroE2E::TearDown();
        try {
            for (const auto& path : outsideFiles_) {
                if (FileExists(path)) {
                    RemoveFile(path);
                }
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << "removing a file outside CNO's folder: " << error.what();
        }
    }

    // A file outside the folders the fixture cleans, removed after the test.
    std::string OutsideFile(const std::string& path)
    {
        outsideFiles_.push_back(path);
        return path;
    }

    // CNO 1.2.7.1 on DVB-C with the given DVB-C list value.
    void SetUpCnoWithList(const std::string& value)
    {
        InstallCnoWith(CnoCopy::V1271, CnoConfigInCommonAppData(),
                       "[CNO]\nBroadcast-System=DVBC\nDVBC-TPList=" + value + "\nDVBT-TPList=.\\Lists\\T.TPL\n");
    }

    // Starts the program and imports the Japanese scan, its summary checked.
    kdriver::App& StartAndImport()
    {
        auto& app = StartApp();
        ImportRegistryFixture("japanese.reg");
        const auto box = ClickImport();
        std::string summary = Golden932("summary.txt");
        for (char& c : summary) {
            c = c == '\n' ? '\r' : c;
        }
        EXPECT_EQ(box.title, "Import successful");
        EXPECT_EQ(box.text, summary) << "a long name cut after 200 bytes and shortened in its middle, whole characters";
        EXPECT_EQ(box.buttonTexts, std::vector<std::string>{"OK"}) << "the program's own button text";
        app.Answer(box, ids::IdOk);
        app.WaitIdle();
        return app;
    }

    // Exports the chosen network through the save dialog; `typed` replaces
    // the proposed name unless empty.
    void SaveThroughTheDialog(int button, const std::string& proposed, const std::string& typed)
    {
        App().Click(button);
        const auto dialog = App().WaitForSaveDialog();
        EXPECT_TRUE(IsDated(dialog.fileName, proposed));
        App().Save(dialog, typed);
        if (button != ids::Button5) {
            const auto box = App().WaitForMessageBox();
            EXPECT_EQ(box.text, kWrittenText);
            App().Answer(box, ids::IdOk);
        }
        App().WaitForCommandEnd(button);
        EXPECT_TRUE(App().NoDialogOpen());
    }

private:
    bool inWorld_ = false;
    std::vector<std::string> outsideFiles_;
};

TEST_F(JapaneseScan, SummaryNetworkBoxAndFilesKeepTheNamesWhole)
{
    auto& app = StartAndImport();
    EXPECT_EQ(app.NetworkItems(), LinesOf(Golden932("networks.txt")));
    app.SelectNetwork(0);

    const std::string network = "\x93\x8C\x8B\x9E" + kSo + "\x83t\x83g\x95\x5C"; // "東京ソフト表"
    const std::string reg = OnDesktop(Dated(network + "_932_{DATE}.reg"));
    SaveThroughTheDialog(ids::Button4, network + "_932_{DATE}", "");
    EXPECT_TRUE(FileIsExpected(reg, CrLf(Golden932("tokyo.reg"))));

    const std::string csv = OnDesktop(Dated(network + "_932_{DATE}.csv"));
    SaveThroughTheDialog(ids::Button5, network + "_932_{DATE}", "");
    EXPECT_TRUE(FileIsExpected(csv, CrLf(Golden932("japanese.csv"))));

    // The ".ini" names its list after its file: "1=ソ予".
    const std::string ini = OnDesktop(kSo + kYo + ".ini");
    SaveThroughTheDialog(ids::Button6, "5999", kSo + kYo);
    EXPECT_TRUE(FileIsExpected(ini, CrLf(Golden932("tokyo-so-yo.ini"))));

    const std::string tpl = OnDesktop(kSo + ".tpl");
    SaveThroughTheDialog(ids::Button3, "", Desktop() + "\\" + kSo);
    EXPECT_TRUE(FileIsExpected(tpl, CrLf(Golden932("tokyo.tpl"))));
    EXPECT_EQ(NewDesktopFiles().size(), 4u);
}

TEST_F(JapaneseScan, ListNamedInTheCodePageIsTheActiveListAndIsOverwritten)
{
    SetUpCnoWithList(".\\Lists\\" + kSo + ".TPL");
    const std::string list = CnoListPath(kSo + ".TPL");
    WriteFileBytes(list, "[TPTable]\r\n");
    StartProgmanProcess();
    auto& app = StartAndImport();
    EXPECT_EQ(app.Text(ids::StaticText1), kSo + ".TPL");

    app.Click(ids::Button3);
    const auto question = app.WaitForMessageBox();
    EXPECT_EQ(question.text, "Overwrite the currently active transponderlist (" + kSo +
                                 ".TPL)?\r\rChoose \"No\" to use a different filename.");
    EXPECT_EQ(question.buttonTexts, (std::vector<std::string>{"Yes", "No"})) << "not Wine's Japanese ones";
    app.Answer(question, ids::IdYes);
    const auto done = app.WaitForMessageBox();
    EXPECT_EQ(done.text, kActivatedText);
    EXPECT_EQ(done.icon, Icon::Information) << done.Describe();
    app.Answer(done, ids::IdOk);
    app.WaitForCommandEnd(ids::Button3);
    EXPECT_TRUE(FileIsExpected(list, CrLf(Golden932("tokyo.tpl"))));
}

// One folder "ソaソaソa" and four parents lead from CNO's folder to the drive's
// root, where a byte walk sees four folders and stays inside: the list is
// unknown, and the file there is neither offered nor written.
TEST_F(JapaneseScan, ListValueThatClimbsOutOfCnosFolderIsUnknown)
{
    const std::string outside = OutsideFile(ProgramFiles().substr(0, 2) + "\\Kelvarro-outside.TPL");
    const std::string old = "[TPTable]\r\nold\r\n";
    WriteFileBytes(outside, old);
    SetUpCnoWithList(".\\" + kSo + "a" + kSo + "a" + kSo + "a\\..\\..\\..\\..\\Kelvarro-outside.TPL");
    auto& app = StartAndImport();
    EXPECT_EQ(app.Text(ids::StaticText1), "Unknown.TPL");

    app.Click(ids::Button3);
    app.Cancel(app.WaitForSaveDialog()); // no overwrite question comes first
    app.WaitForCommandEnd(ids::Button3);
    EXPECT_TRUE(app.NoDialogOpen());
    EXPECT_EQ(ReadFileBytes(outside), old);
}

} // namespace
} // namespace e2e
