// The four export commands through the save dialog, without CNO installed:
// default names, filters, folders, the written bytes, cancel and failures.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "testing/e2e/e2e_fixture.h"

namespace e2e {
namespace {

using kdriver::Icon;
namespace ids = kdriver::ids;

const char* const kTplType = "Anysee CNO Transponderlist (*.TPL)";
const char* const kRegType = "D.E. FireDTV MCE Plugin Transponderlist (*.reg)";
const char* const kIniType = "DVBLogic transponder list (*.ini)";
const char* const kCsvType = "Comma-separated file (*.csv)";

void ExpectWrittenBox(const kdriver::App& app, const kdriver::MessageBoxInfo& box, const std::string& text)
{
    EXPECT_EQ(box.title, "Kelvarro");
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.icon, Icon::Information) << box.Describe();
    EXPECT_EQ(box.buttons, std::vector<int>{ids::IdOk});
    EXPECT_EQ(box.owner, app.MainWindow());
}

// Names, one after the other, with "|" between them.
std::string Joined(const std::vector<std::string>& names)
{
    std::string joined;
    for (const auto& name : names) {
        joined += (joined.empty() ? "" : "|") + name;
    }
    return joined;
}

struct ExportCase : NamedCase {
    int button;
    int network;          // index in the network box
    const char* proposed; // file name the dialog shows ({DATE}: today, yyyymmdd)
    const char* fileType; // the filter's description
    const char* typed;    // typed over the proposal; "" keeps it
    const char* written;  // file that appears on the desktop
    const char* golden;   // its expected content
    bool message;         // "Transponderlist successfully written." follows
    bool replaceExisting; // a longer file of that name is there before
};

using Export = KelvarroE2ECases<ExportCase>;

TEST_P(Export, WritesTheExpectedFileThroughTheDialog)
{
    const ExportCase& c = GetParam();
    auto& app = StartApp();
    const std::string target = OnDesktop(Dated(c.written));
    if (c.replaceExisting) {
        WriteFileBytes(target, std::string(20000, 'x'));
    }
    ImportFixture("cable-two-networks.reg");
    app.SelectNetwork(c.network);

    app.Click(c.button);
    const auto dialog = app.WaitForSaveDialog();
    EXPECT_EQ(dialog.owner, app.MainWindow());
    EXPECT_TRUE(IsDated(dialog.fileName, c.proposed));
    EXPECT_EQ(dialog.fileType, c.fileType);
    EXPECT_EQ(dialog.fileTypes.size(), 1u);
    // The command's button is disabled while it runs (".csv" never is).
    EXPECT_EQ(app.IsEnabled(c.button), c.button == ids::Button5);

    // A bare name lands in the dialog's first folder: the desktop.
    std::string typed = c.typed;
    const std::string desktopMarker = "{DESKTOP}";
    if (typed.compare(0, desktopMarker.size(), desktopMarker) == 0) {
        typed = Desktop() + typed.substr(desktopMarker.size());
    }
    app.Save(dialog, typed);

    if (c.message) {
        const auto box = app.WaitForMessageBox();
        ExpectWrittenBox(app, box, kWrittenText);
        app.Answer(box, ids::IdOk);
        app.WaitForCommandEnd(c.button);
    }
    // The .csv export shows nothing: once the program answers again, it has written its file.
    EXPECT_TRUE(app.NoDialogOpen()) << "no message after the export's own";
    EXPECT_TRUE(FileIsGolden(target, c.golden));
    EXPECT_TRUE(IsDated(Joined(NewDesktopFiles()), c.written)) << "exactly the one file is written";
    EXPECT_TRUE(app.IsEnabled(c.button));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Export,
    ::testing::Values(
        ExportCase{{"RegDatedNameReplacesExistingFile"},
                   ids::Button4,
                   0,
                   "Kabel Net_1234_{DATE}",
                   kRegType,
                   "",
                   "Kabel Net_1234_{DATE}.reg",
                   "kabel-net.reg",
                   true,
                   true},
        ExportCase{{"Ini5999"}, ids::Button6, 0, "5999", kIniType, "", "5999.ini", "kabel-net-5999.ini", true, false},
        ExportCase{{"IniNameWithSeveralDots"},
                   ids::Button6,
                   1,
                   "5999",
                   kIniType,
                   "regio.list.ini",
                   "regio.list.ini",
                   "regio.ini",
                   true,
                   false},
        ExportCase{{"CsvHoldsBothNetworksWhicheverIsChosen"},
                   ids::Button5,
                   1,
                   "Regio_1235_{DATE}",
                   kCsvType,
                   "",
                   "Regio_1235_{DATE}.csv",
                   "two-networks.csv",
                   false,
                   true},
        ExportCase{{"TplWithoutCnoProposesNoName"},
                   ids::Button3,
                   0,
                   "",
                   kTplType,
                   "{DESKTOP}\\kabel",
                   "kabel.tpl",
                   "kabel-net.tpl",
                   true,
                   false}),
    ByCaseName());

// The four export buttons, with their names in test output and their files' extension.
struct ExportButton {
    int id;
    const char* name;
    const char* extension;
};

const ExportButton& ExportButtonOf(int id)
{
    static const ExportButton buttons[] = {{ids::Button3, "Tpl", ".tpl"},
                                           {ids::Button4, "Reg", ".reg"},
                                           {ids::Button5, "Csv", ".csv"},
                                           {ids::Button6, "Ini", ".ini"}};
    for (const auto& button : buttons) {
        if (button.id == id) {
            return button;
        }
    }
    throw std::invalid_argument("no export button " + std::to_string(id));
}

std::string ButtonName(const ::testing::TestParamInfo<int>& info)
{
    return ExportButtonOf(info.param).name;
}

// Cancel writes nothing, shows nothing, and gives the button back.
class CancelExport : public KelvarroE2E, public ::testing::WithParamInterface<int> {};

TEST_P(CancelExport, WritesAndShowsNothing)
{
    auto& app = StartApp();
    ImportFixture("cable-two-networks.reg");
    app.Click(GetParam());
    app.Cancel(app.WaitForSaveDialog());
    app.WaitForCommandEnd(GetParam());
    EXPECT_TRUE(app.NoDialogOpen());
    EXPECT_TRUE(app.IsEnabled(GetParam()));
    EXPECT_TRUE(NewDesktopFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, CancelExport,
                         ::testing::Values(ids::Button3, ids::Button4, ids::Button5, ids::Button6), ButtonName);

// A network id of -5: listed signed, written unsigned in names and headers.
using NegativeNetworkId = KelvarroE2E;

TEST_F(NegativeNetworkId, IsSignedInTheWindowAndUnsignedInFiles)
{
    auto& app = StartApp();
    ImportRegistryFixture("negative-id.reg");
    const auto box = ClickImport();
    EXPECT_EQ(box.text, "1 Network(s) found (DVB-C)\r\r-5: X, 2 channel(s) on 1 transponder(s)");
    app.Answer(box, ids::IdOk);
    app.WaitIdle();
    EXPECT_EQ(app.NetworkItems(), std::vector<std::string>{"X (-5)"});

    const char* const dated = "X_4294967291_{DATE}";
    const std::string target = OnDesktop(Dated(dated) + ".reg");
    app.Click(ids::Button4);
    const auto dialog = app.WaitForSaveDialog();
    app.Save(dialog);
    app.Answer(app.WaitForMessageBox(), ids::IdOk);
    app.Click(ids::Button5);
    const auto csvDialog = app.WaitForSaveDialog();
    EXPECT_TRUE(IsDated(dialog.fileName, dated));
    EXPECT_TRUE(FileIsGolden(target, "x-minus5.reg"));
    EXPECT_TRUE(IsDated(csvDialog.fileName, dated));
    app.Cancel(csvDialog);
}

// A file that cannot be written is reported, not announced as written.
class UnwritableTarget : public KelvarroE2E, public ::testing::WithParamInterface<int> {};

TEST_P(UnwritableTarget, IsReportedWithItsPath)
{
    const std::string target = OnDesktop(std::string("locked-target") + ExportButtonOf(GetParam()).extension);
    const std::string oldContent = "kept as it was\r\n";
    WriteFileBytes(target, oldContent);
    auto& app = StartApp();
    ImportFixture("cable-two-networks.reg");

    {
        // Another program holds the file open without sharing: no one else can write it.
        const winlib::KernelHandle holder(
            CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        app.Click(GetParam());
        app.Save(app.WaitForSaveDialog(), target);
        const auto box = app.WaitForMessageBox();
        EXPECT_EQ(box.title, "Kelvarro");
        EXPECT_EQ(box.text, "The file could not be written:\r" + target);
        EXPECT_EQ(box.icon, Icon::Error) << box.Describe();
        EXPECT_EQ(box.buttons, std::vector<int>{ids::IdOk});
        app.Answer(box, ids::IdOk);
        app.WaitForCommandEnd(GetParam());
        EXPECT_TRUE(app.NoDialogOpen()) << "no success message after the error";
    }
    EXPECT_EQ(ReadFileBytes(target), oldContent);
    EXPECT_TRUE(app.IsEnabled(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Buttons, UnwritableTarget,
                         ::testing::Values(ids::Button3, ids::Button4, ids::Button5, ids::Button6), ButtonName);

// The FireDTV file names its values from a table of 150 frequencies: a
// network with more transport streams is refused before the dialog opens.
using TooManyTransponders = KelvarroE2E;

TEST_F(TooManyTransponders, RegExportIsRefusedBeforeTheDialog)
{
    std::string reg = "Windows Registry Editor Version 5.00\n\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee]\n\n";
    for (int i = 0; i < 151; ++i) {
        char key[512];
        std::snprintf(key, sizeof key,
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\CH%03d]\n"
                      "\"SVC_NAME\"=\"Programm %d\"\n\"CHANNEL_NUMBER\"=dword:%08x\n\"FREQUENCY\"=dword:%08x\n"
                      "\"DUMMY5\"=dword:00694920\n\"BANDWIDTH\"=dword:007a1200\n\"INPUT\"=dword:00000004\n"
                      "\"SCRAMBLED\"=dword:00000000\n\"NETWORK_ID\"=dword:00000063\n"
                      "\"NETWORK_NAME\"=\"Gross\"\n\"AIR_MODE\"=dword:00000003\n\n",
                      i, i + 1, static_cast<unsigned>(i + 1), static_cast<unsigned>(100000000 + 1000000 * i));
        reg += key;
    }
    auto& app = StartApp();
    ImportRegistryText(reg);
    const auto summary = ClickImport();
    EXPECT_EQ(summary.text, "1 Network(s) found (DVB-C)\r\r99: Gross, 151 channel(s) on 151 transponder(s)");
    app.Answer(summary, ids::IdOk);
    app.WaitIdle();

    app.Click(ids::Button4);
    const auto box = app.WaitForMessageBox();
    EXPECT_EQ(box.title, "Kelvarro");
    EXPECT_EQ(box.text, "The network Gross has 151 transponders, but a FireDTV transponderlist holds at most 150 "
                        "transponders.\rNo file was written.");
    EXPECT_EQ(box.icon, Icon::Error) << box.Describe();
    app.Answer(box, ids::IdOk);
    app.WaitForCommandEnd(ids::Button4);
    EXPECT_TRUE(app.NoDialogOpen()) << "no save dialog after the refusal";
    EXPECT_TRUE(app.IsEnabled(ids::Button4));
    EXPECT_TRUE(NewDesktopFiles().empty());

    // The other formats have no such limit.
    const std::string ini = OnDesktop("5999.ini");
    app.Click(ids::Button6);
    app.Save(app.WaitForSaveDialog());
    app.Answer(app.WaitForMessageBox(), ids::IdOk);
    ASSERT_TRUE(FileExists(ini));
    EXPECT_NE(ReadFileBytes(ini).find("\r\n0=151\r\n"), std::string::npos);
    EXPECT_NE(ReadFileBytes(ini).find("\r\n151=250000,V,6900,,64QAM\r\n"), std::string::npos);
}

} // namespace
} // namespace e2e
