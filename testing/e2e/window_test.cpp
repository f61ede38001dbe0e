// The right-hand status column, the width toggle and the About window.
#include <gtest/gtest.h>

#include <ostream>

#include "testing/e2e/e2e_fixture.h"

namespace e2e {
namespace {

namespace ids = kdriver::ids;

// Where a case writes CNO's configuration before the program starts. None writes no file.
enum class ConfigPlace { None, CommonAppData, ProgramFiles, VirtualStore };

// One row of the table below. The fields up to system describe the machine before the start, the
// last three are the texts the window must then show. Rows are filled by position, so a new or
// moved field means changing every row.
struct StatusCase : NamedCase {
    bool installed;
    // Has an effect only when installed is true; the NotInstalled row names a copy just to fill
    // the place.
    CnoCopy version;
    ConfigPlace place;
    const char* system; // value of "Broadcast-System"
    const char* broadcastSystem;
    const char* listName;
    const char* cnoVersion;
};

using StatusColumn = KelvarroE2ECases<StatusCase>;

// Prepares CNO and its configuration, starts the program, and compares the column twice: after the
// start and after an import made with CNO removed.
TEST_P(StatusColumn, ShowsCnoSettingsAsFoundAtStart)
{
    const StatusCase& c = GetParam();
    if (c.installed) {
        InstallCno(c.version);
    }
    // Both lists are in the file in every case, so the name shown proves which one the system
    // selected: DVBC must give KABEL.TPL and DVBT must give ANTENNE.TPL, each without its folder.
    const std::string config = std::string("[CNO]\nBroadcast-System=") + c.system +
                               "\nDVBC-TPList=.\\Lists\\KABEL.TPL\nDVBT-TPList=.\\Lists\\ANTENNE.TPL\n";
    switch (c.place) {
    case ConfigPlace::None: break;
    case ConfigPlace::CommonAppData: WriteFileBytes(CnoConfigInCommonAppData(), CrLf(config)); break;
    case ConfigPlace::ProgramFiles: WriteFileBytes(CnoConfigInProgramFiles(), CrLf(config)); break;
    case ConfigPlace::VirtualStore: WriteFileBytes(CnoConfigInVirtualStore(), CrLf(config)); break;
    }
    auto& app = StartApp();
    // The control numbers do not follow the meaning: StaticText3 is the system, StaticText1 the
    // list and StaticText2 the version. Of the three captions, the one for the system has no
    // colon.
    EXPECT_EQ(app.Text(ids::StaticText3), c.broadcastSystem);
    EXPECT_EQ(app.Text(ids::StaticText1), c.listName);
    EXPECT_EQ(app.Text(ids::StaticText2), c.cnoVersion);
    EXPECT_EQ(app.Text(ids::Label4), "Active broadcast system");
    EXPECT_EQ(app.Text(ids::Label2), "Active transponderlist:");
    EXPECT_EQ(app.Text(ids::Label3), "CNO version:");

    // Read once at start: an import refreshes the window with the same values,
    // even when CNO's configuration has meanwhile gone.
    RemoveCno();
    ImportFixture("cable-two-networks.reg");
    EXPECT_EQ(app.Text(ids::StaticText3), c.broadcastSystem);
    EXPECT_EQ(app.Text(ids::StaticText1), c.listName);
    EXPECT_EQ(app.Text(ids::StaticText2), c.cnoVersion);
}

// The rows pair the CNO version with the place it reads: 1.2.7.0001 uses the common application
// data and ignores Program Files, while 1.2.7.0000 reads Program Files or the virtual store. The
// version does not depend on the configuration: with "DVBC " the system is "-" and the list
// "Unknown.TPL", yet 1.2.7.0001 is still shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusColumn,
    ::testing::Values(
        StatusCase{{"NotInstalled"}, false, CnoCopy::V1271, ConfigPlace::None, "", "-", "Unknown.TPL", "0.0.0.0000"},
        StatusCase{
            {"Cable"}, true, CnoCopy::V1271, ConfigPlace::CommonAppData, "DVBC", "DVB-C", "KABEL.TPL", "1.2.7.0001"},
        StatusCase{{"Antenna"},
                   true,
                   CnoCopy::V1271,
                   ConfigPlace::CommonAppData,
                   "DVBT",
                   "DVB-T",
                   "ANTENNE.TPL",
                   "1.2.7.0001"},
        StatusCase{{"SmallLettersCount"},
                   true,
                   CnoCopy::V1271,
                   ConfigPlace::CommonAppData,
                   "dvbc",
                   "DVB-C",
                   "KABEL.TPL",
                   "1.2.7.0001"},
        StatusCase{{"TrailingBlankIsNotRecognised"},
                   true,
                   CnoCopy::V1271,
                   ConfigPlace::CommonAppData,
                   "DVBC ",
                   "-",
                   "Unknown.TPL",
                   "1.2.7.0001"},
        StatusCase{{"OldCnoReadsProgramFiles"},
                   true,
                   CnoCopy::V1270,
                   ConfigPlace::ProgramFiles,
                   "DVBC",
                   "DVB-C",
                   "KABEL.TPL",
                   "1.2.7.0000"},
        StatusCase{{"OldCnoReadsVirtualStore"},
                   true,
                   CnoCopy::V1270,
                   ConfigPlace::VirtualStore,
                   "DVBT",
                   "DVB-T",
                   "ANTENNE.TPL",
                   "1.2.7.0000"},
        StatusCase{{"NewCnoIgnoresProgramFiles"},
                   true,
                   CnoCopy::V1271,
                   ConfigPlace::ProgramFiles,
                   "DVBC",
                   "-",
                   "Unknown.TPL",
                   "1.2.7.0001"}),
    ByCaseName());

// The outer width that a client area of 409 x 297 gives with the window's own frame.
int FullWidth(HWND window)
{
    // The call moves the edges outwards from the client area, so left usually turns negative and
    // the width must be right minus left. With a frame of 8 on each side, -8 to 417 gives 425.
    // FALSE means that no menu bar is counted.
    RECT rect = {0, 0, 409, 297};
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    return rect.right - rect.left;
}

// Compares against the window's outer rectangle, frame included. Shared edges count as inside; a
// control that sticks out on one side does not.
bool InsideWindow(HWND control, HWND window)
{
    const RECT c = kdriver::WindowRect(control);
    const RECT w = kdriver::WindowRect(window);
    return c.left >= w.left && c.right <= w.right && c.top >= w.top && c.bottom <= w.bottom;
}

using WidthToggle = KelvarroE2E;

// The narrow width is a fixed number, while the wide one is worked out from the frame of the
// running window, as the frame varies between systems.
TEST_F(WidthToggle, DoubleClickInTheCornerWidensAndNarrows)
{
    auto& app = StartApp();
    ImportFixture("cable-two-networks.reg");
    // Fatal, because the later checks assume that the window starts narrow.
    ASSERT_EQ(app.Width(), 239);
    // The button exists in the narrow window too, but lies outside its rectangle; the handle taken
    // here serves for both widths.
    const HWND csv = app.Control(ids::Button5);
    EXPECT_FALSE(InsideWindow(csv, app.MainWindow()));

    EXPECT_EQ(app.ToggleWidth(), FullWidth(app.MainWindow()));
    EXPECT_TRUE(InsideWindow(csv, app.MainWindow())) << "the .csv button is in view";
    // Checked apart from the position: Windows calls a control visible by its style and its
    // parents' style, even when it lies beyond the window's edge.
    EXPECT_TRUE(kdriver::IsVisible(csv));
    for (int id : {ids::StaticText1, ids::StaticText2, ids::StaticText3, ids::Label2, ids::Label3, ids::Label4}) {
        EXPECT_TRUE(InsideWindow(app.Control(id), app.MainWindow())) << "control " << id;
    }
    EXPECT_TRUE(app.IsEnabled(ids::Button5));

    EXPECT_EQ(app.ToggleWidth(), 239);
    EXPECT_FALSE(InsideWindow(csv, app.MainWindow()));
    EXPECT_TRUE(app.IsEnabled(ids::Button5)) << "the width does not change what is enabled";
}

using AboutWindow = KelvarroE2E;

// Follows one window handle through opening, a second press, closing and reopening. Comparing
// handles shows that the same window comes back, which equal texts alone would not.
TEST_F(AboutWindow, PressedTwiceShowsOneWindowWithTheVersion)
{
    auto& app = StartApp();
    const HWND about = app.OpenAbout();
    EXPECT_EQ(kdriver::WindowText(about), "About");
    EXPECT_EQ(app.AboutWindow(), about);
    EXPECT_EQ(kdriver::WindowText(app.AboutControl(ids::AboutStaticText1)), "Kelvarro");
    EXPECT_EQ(kdriver::WindowText(app.AboutControl(ids::AboutStaticText2)), "V1.00");
    EXPECT_TRUE(GetWindowLongPtrA(about, GWL_EXSTYLE) & WS_EX_TOPMOST) << "it stays on top";

    EXPECT_EQ(app.OpenAbout(), about);
    // The handle check above would not notice a second window opened beside the first, so the
    // windows of this class are counted as well.
    EXPECT_EQ(kdriver::TopLevelWindows(app.ProcessId(), "TFAbout", true).size(), 1u);
    EXPECT_EQ(kdriver::WindowText(app.AboutControl(ids::AboutStaticText2)), "V1.00");

    // Closing hides it; About shows the same window again.
    PostMessageA(about, WM_CLOSE, 0, 0);
    // The close message is only posted, so the window may still be visible for a moment. The test
    // stops here if it never hides, since reopening would then prove nothing.
    ASSERT_TRUE(kdriver::WaitUntil([&] { return !IsWindowVisible(about); }, 5000));
    // The handle must still be valid: hidden, not destroyed.
    EXPECT_TRUE(IsWindow(about));
    EXPECT_EQ(app.OpenAbout(), about);
    EXPECT_EQ(kdriver::WindowText(app.AboutControl(ids::AboutStaticText2)), "V1.00");
    EXPECT_TRUE(app.IsEnabled(ids::Button1)) << "About is not modal";
}

// The driver's start: a program that ends at once with exit code 0 (as one
// does that finds no desktop) is started once more, then reported.
TEST(DriverStart, AProgramThatEndsAtOnceIsTriedOnceMoreThenReported)
{
    // hostname prints the machine's name and ends with 0.
    const std::string hostname = "C:\\windows\\system32\\hostname.exe";
    // Must come before the driver is created, because the notice about the second start is written
    // while its constructor runs.
    testing::internal::CaptureStderr();
    try {
        kdriver::App app(hostname);
        ADD_FAILURE() << "hostname showed a main window";
    } catch (const kdriver::DriverError& e) {
        // Two separate reports are checked: the exception carries the final failure, and standard
        // error carries the notice that ends in "starting it once more".
        EXPECT_NE(std::string(e.what()).find("ended at start with exit code 0"), std::string::npos) << e.what();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("ended at start with exit code 0; starting it once more"), std::string::npos) << said;
}

} // namespace
} // namespace e2e
