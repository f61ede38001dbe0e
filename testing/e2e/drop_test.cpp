// Files dropped on the main window: a file of a format read is imported as
// the Viewer's scan is (the summary box naming the file, the network box,
// the exports), the same as kelvarro-cli --input reads it; any other file
// gives an error box and leaves the list as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/e2e/e2e_fixture.h"

namespace e2e {
namespace {

using kdriver::Icon;
namespace ids = kdriver::ids;

// Two cable transponders of one network, as dvbv5-scan's scan files hold them.
const char* const kDvbv5Scan = "# de-Riviere\n"
                               "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 330000000\n"
                               "\tSYMBOL_RATE = 6900000\n\tINNER_FEC = NONE\n\tMODULATION = QAM/64\n"
                               "\tINVERSION = AUTO\n\tNETWORK_ID = 1001\n\n"
                               "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 338000000\n"
                               "\tSYMBOL_RATE = 6900000\n\tINNER_FEC = NONE\n\tMODULATION = QAM/64\n"
                               "\tINVERSION = AUTO\n\tNETWORK_ID = 1001\n\n";

// The summary of cable-two-networks.reg, whose lines are separated by a lone "\r". The refusal
// test checks it first, so that a list which must stay unchanged is known to be there.
const char* const kCableSummary = "2 Network(s) found (DVB-C)\r\r"
                                  "1234: Kabel Net, 25 channel(s) on 6 transponder(s)\r"
                                  "1235: Regio, 3 channel(s) on 1 transponder(s)";

// Keeps a path with spaces as one argument of the command line. Nothing inside is escaped, so the
// text must not hold a quote itself or end in a backslash.
std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The list from "[TPTable]" on: the header says where and when it was made.
std::string ListBody(const std::string& tpl)
{
    // The two programs' files are compared from this marker on, because their headers may differ.
    // Without the marker the result is an empty string, which equals that of another file without
    // it.
    const std::size_t at = tpl.find("[TPTable]");
    return at == std::string::npos ? std::string() : tpl.substr(at);
}

// Kaffeine's scan file: a network per section, named after it.
const char* const kKaffeineScanFile = "[date]\n2016-11-28\n[dvb-c/at-Innsbruck]\nC 113000000 6900000 NONE QAM64\n"
                                      "[dvb-c/de-Kabel_BW]\nC 114000000 6900000 NONE QAM256\n"
                                      "C 122000000 6900000 NONE QAM256\n";

using DroppedFile = KelvarroE2E;

TEST_F(DroppedFile, KaffeinesScanFileReplacesTheListAndIsExported)
{
    auto& app = StartApp();
    // Puts two other networks in the list first. The check of the network box after the drop then
    // shows that the new networks replace the old ones and are not appended to them.
    ImportFixture("cable-two-networks.reg");
    const std::string file = OnDesktop("scanfile.dvb");
    WriteFileBytes(file, kKaffeineScanFile);

    app.DropFiles({file});
    const auto box = app.WaitForMessageBox();
    EXPECT_EQ(box.title, "Import successful");
    // The sections carry no network number, so the networks are numbered 1 and 2 in file order.
    // The name loses "dvb-c/" and the country prefix, and "_" becomes a space: "dvb-c/de-Kabel_BW"
    // gives "Kabel BW". The file lists transponders only, hence 0 channels.
    EXPECT_EQ(box.text, "2 Network(s) found (DVB-C) in scanfile.dvb\r\r1: Innsbruck, 0 channel(s) on 1 "
                        "transponder(s)\r2: Kabel BW, 0 channel(s) on 2 transponder(s)");
    app.Answer(box, ids::IdOk);
    app.WaitIdle();
    EXPECT_EQ(app.NetworkItems(), (std::vector<std::string>{"Innsbruck (1)", "Kabel BW (2)"}));
    // The index in the box counts from 0, so 1 is "Kabel BW (2)", the network the command line
    // below selects by its number with --network 2.
    app.SelectNetwork(1);

    app.Click(ids::Button3);
    app.Save(app.WaitForSaveDialog(), OnDesktop("kabel-bw.tpl"));
    const auto written = app.WaitForMessageBox();
    EXPECT_EQ(written.text, kWrittenText);
    app.Answer(written, ids::IdOk);
    // The file is read back further down, so the export command has to have ended before the test
    // goes on.
    app.WaitForCommandEnd(ids::Button3);

    const std::string cliTpl = OnDesktop("cli.tpl");
    const std::string command =
        Quoted(KelvarroCliExe()) + " --input " + Quoted(file) + " export tpl --network 2 -o " + Quoted(cliTpl);
    ASSERT_EQ(testsupport::RunAndWait(command), 0) << command;
    const std::string windowList = ReadFileBytes(Desktop() + "\\kabel-bw.tpl");
    // The file's Hz appear as kHz: 114000000 becomes 114000. The two lines follow each other
    // directly because no channel comments stand between them. This also proves that the list has
    // content, as two files without a table would pass the comparison below.
    EXPECT_NE(windowList.find("\r\n114000\r\n122000\r\n"), std::string::npos) << windowList;
    EXPECT_EQ(ListBody(windowList), ListBody(ReadFileBytes(cliTpl)));
}

TEST_F(DroppedFile, ADvbv5FileIsImportedAndExportedAsTheCommandLineReadsIt)
{
    auto& app = StartApp();
    const std::string file = OnDesktop("de-Riviere");
    WriteFileBytes(file, kDvbv5Scan);

    app.DropFiles({file});
    const auto box = app.WaitForMessageBox();
    EXPECT_EQ(box.title, "Import successful");
    // The network's number is the NETWORK_ID of the blocks, and its name is "de-Riviere" without
    // the "de-". The two blocks differ in frequency, 330 and 338 MHz, so they count as two
    // transponders.
    EXPECT_EQ(box.text, "1 Network(s) found (DVB-C) in de-Riviere\r\r1001: Riviere, 0 channel(s) on 2 transponder(s)");
    EXPECT_EQ(box.icon, Icon::Information) << box.Describe();
    EXPECT_EQ(box.buttons, std::vector<int>{ids::IdOk});
    EXPECT_EQ(box.owner, app.MainWindow());
    app.Answer(box, ids::IdOk);
    app.WaitIdle();
    EXPECT_EQ(app.NetworkItems(), std::vector<std::string>{"Riviere (1001)"});
    EXPECT_EQ(app.NetworkSelection(), 0);
    // A dropped file has to open up all four exports, just as a scan imported from the registry
    // does.
    for (int id : {ids::Button3, ids::Button4, ids::Button5, ids::Button6}) {
        EXPECT_TRUE(app.IsEnabled(id)) << "button " << id;
    }

    // The ".tpl" of the dropped file, through the save dialog (no CNO here).
    app.Click(ids::Button3);
    app.Save(app.WaitForSaveDialog(), OnDesktop("riviere.tpl"));
    const auto written = app.WaitForMessageBox();
    EXPECT_EQ(written.text, kWrittenText);
    app.Answer(written, ids::IdOk);
    app.WaitForCommandEnd(ids::Button3);

    const std::string cliTpl = OnDesktop("cli.tpl");
    // No --network is needed here, since the file holds a single network.
    const std::string command =
        Quoted(KelvarroCliExe()) + " --input " + Quoted(file) + " export tpl -o " + Quoted(cliTpl);
    ASSERT_EQ(testsupport::RunAndWait(command), 0) << command;
    const std::string windowList = ReadFileBytes(Desktop() + "\\riviere.tpl");
    EXPECT_NE(windowList.find("\r\n330000\r\n338000\r\n"), std::string::npos) << windowList;
    EXPECT_EQ(ListBody(windowList), ListBody(ReadFileBytes(cliTpl)));
    EXPECT_NE(windowList.find("// Network                  : Riviere\r\n"), std::string::npos) << windowList;
}

// VDR's channels.conf dropped on the window: its group line names the
// network, its NID numbers it, and the ".tpl" is the command line's.
TEST_F(DroppedFile, AVdrFileIsImportedAndExportedAsTheCommandLineReadsIt)
{
    auto& app = StartApp();
    const std::string file = OnDesktop("channels.conf");
    // Three channels on two transponders: the first line gives its frequency as 410, the other two
    // share 394000. Both notations must end up in kHz, as 410000 and 394000. The 1234 near the end
    // of each line becomes the network's number.
    WriteFileBytes(file, ":Kabel Nord\nDas Erste,1:410:M64:C:6900:101:102:104:0:28106:1234:0:0\n"
                         "ZDF,2:394000:C0M256I999:C:6900:110:120:130:1702:28006:1234:0:0\n"
                         "3sat,3:394000:C0M256I999:C:6900:210:220:230:0:28007:1234:0:0\n");

    app.DropFiles({file});
    const auto box = app.WaitForMessageBox();
    EXPECT_EQ(box.title, "Import successful");
    EXPECT_EQ(box.text,
              "1 Network(s) found (DVB-C) in channels.conf\r\r1234: Kabel Nord, 3 channel(s) on 2 transponder(s)");
    app.Answer(box, ids::IdOk);
    app.WaitIdle();
    EXPECT_EQ(app.NetworkItems(), std::vector<std::string>{"Kabel Nord (1234)"});

    app.Click(ids::Button3);
    app.Save(app.WaitForSaveDialog(), OnDesktop("kabel-nord.tpl"));
    const auto written = app.WaitForMessageBox();
    EXPECT_EQ(written.text, kWrittenText);
    app.Answer(written, ids::IdOk);
    app.WaitForCommandEnd(ids::Button3);

    const std::string cliTpl = OnDesktop("cli.tpl");
    const std::string command =
        Quoted(KelvarroCliExe()) + " --input " + Quoted(file) + " export tpl -o " + Quoted(cliTpl);
    ASSERT_EQ(testsupport::RunAndWait(command), 0) << command;
    const std::string windowList = ReadFileBytes(Desktop() + "\\kabel-nord.tpl");
    EXPECT_EQ(ListBody(windowList), ListBody(ReadFileBytes(cliTpl)));
    // The VDR lines' MHz and kHz, short names as numbers and CA ids as encrypted.
    EXPECT_NE(windowList.find("\r\n410000\r\n// 1 - Das Erste [TV,FTA]\r\n"), std::string::npos) << windowList;
    // Both channels stand under a single 394000 line, which shows that they were merged into one
    // transponder. ZDF has 1702 in its CA field and is marked Encrypted, while 3sat has 0 there
    // and is marked FTA.
    EXPECT_NE(windowList.find("\r\n394000\r\n// 2 - ZDF [TV,Encrypted]\r\n// 3 - 3sat [TV,FTA]\r\n"), std::string::npos)
        << windowList;
}

// The window's own ".TPL" dropped on it: the network of its header, its
// channels from its comment lines, and the same list written again.
TEST_F(DroppedFile, TheWindowsOwnListIsReadBackAndWrittenTheSame)
{
    auto& app = StartApp();
    ImportFixture("cable-two-networks.reg");
    app.SelectNetwork(0);
    // Exports the network currently selected and returns the file's bytes. It reads the file only
    // after the box is answered and the command has ended. Each call needs a name of its own, so
    // that the first list is not overwritten by the second.
    const auto save = [&app, this](const std::string& name) {
        app.Click(ids::Button3);
        app.Save(app.WaitForSaveDialog(), OnDesktop(name));
        const auto written = app.WaitForMessageBox();
        EXPECT_EQ(written.text, kWrittenText);
        app.Answer(written, ids::IdOk);
        app.WaitForCommandEnd(ids::Button3);
        return ReadFileBytes(Desktop() + "\\" + name);
    };
    const std::string first = save("kabel.tpl");

    // The copy gets a different name from the exported file, so the summary box shows which file
    // was really read.
    const std::string dropped = OnDesktop("dropped.tpl");
    WriteFileBytes(dropped, first);
    app.DropFiles({dropped});
    const auto box = app.WaitForMessageBox();
    EXPECT_EQ(box.title, "Import successful");
    // The same 25 channels on 6 transponders that the registry scan gives for this network, so
    // none was lost on the way through the list file.
    EXPECT_EQ(box.text,
              "1 Network(s) found (DVB-C) in dropped.tpl\r\r1234: Kabel Net, 25 channel(s) on 6 transponder(s)");
    app.Answer(box, ids::IdOk);
    app.WaitIdle();
    EXPECT_EQ(app.NetworkItems(), std::vector<std::string>{"Kabel Net (1234)"});
    // No network is selected before this export; it relies on the import having selected the only
    // one.
    const std::string again = save("again.tpl");
    EXPECT_EQ(ListBody(again), ListBody(first));
    // The header's lines but where the list came from.
    const std::size_t source = first.find("// Source");
    // The position is looked up in each file separately, and only the text before it is compared.
    // The source line itself must differ, as one list came from the registry and the other from a
    // dropped file.
    EXPECT_EQ(again.substr(0, again.find("// Source")), first.substr(0, source)) << again;
}

TEST_F(DroppedFile, AFileOfNoFormatReadLeavesTheListAsItWas)
{
    auto& app = StartApp();
    const auto imported = ImportFixture("cable-two-networks.reg");
    EXPECT_EQ(imported.text, kCableSummary);
    // Selects the second network, so that a refused drop which refilled the box and went back to
    // the first entry would be noticed.
    app.SelectNetwork(1);
    const std::vector<std::string> items = app.NetworkItems();

    struct sRefused {
        const char* name;
        std::string bytes;
        // The whole text of the error box, or null where only its beginning is checked: the file's
        // name and the number of the faulty line.
        const char* text;
    };
    // The image's bytes contain zeros, so their length of 16 is given explicitly; otherwise the
    // string would end at the first zero, after 8 bytes.
    const sRefused refused[] = {
        {"picture.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
         "picture.png is not a file of any format Kelvarro reads (it is a PNG image); it reads viewer, tpl, reg, "
         "ini, csv, dvbv5, dvbv5-channels, channels, kaffeine, vdr and zap."},
        // A VDR line cut short after a good one.
        {"vdr.conf", ":Kabel\nZDF:394:M64:C:6900:110:120:130:0:28006:0:0:0\nDas Erste:410:M64:C:6900\n", nullptr},
        {"LIST.TPL", "[TPTable]\r\n\r\nFrequencyUnit: 1000\r\n\r\n330000 kHz\r\n", nullptr},
        {"scan.reg",
         "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV]\r\n",
         "scan.reg is a registry export of the Viewer's scan, which Kelvarro does not read."},
        {"broken.conf", "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = many\n", nullptr},
    };
    // All files are dropped on the same running window without a new import between them, so each
    // refusal must also leave the program able to take the next drop.
    for (const sRefused& r : refused) {
        const std::string file = OnDesktop(r.name);
        WriteFileBytes(file, r.bytes);
        app.DropFiles({file});
        const auto box = app.WaitForMessageBox();
        EXPECT_EQ(box.title, "Import failed") << r.name;
        if (r.text != nullptr) {
            EXPECT_EQ(box.text, r.text);
        } else {
            EXPECT_EQ(box.text.rfind(std::string(r.name) + (r.name[0] == 'L' ? ", line 5: " : ", line 3: "), 0), 0u)
                << box.text;
        }
        EXPECT_EQ(box.icon, Icon::Error) << box.Describe();
        app.Answer(box, ids::IdOk);
        app.WaitIdle();
        EXPECT_EQ(app.NetworkItems(), items) << r.name;
        EXPECT_EQ(app.NetworkSelection(), 1) << r.name;
        // The old list must remain exportable as well as visible.
        EXPECT_TRUE(app.IsEnabled(ids::Button3)) << r.name;
    }
}

} // namespace
} // namespace e2e
