// The main window and the About window in the test's own process: the design,
// the start state, RefreshWindow, the width toggle, fonts, About, the import
// (from registry fixtures) and the exports through the save dialog.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/fmain.h"
#include "cno/applicationlauncher.h"
#include "app/maintexts.h"
#include "app/maindesign.h"
#include "app/res/resource.h"
#include "buildsettings.h"
#include "channellist/localdate.h"
#include "channellist/tests/testsupport.h"
#include "winlib/application.h"
#include "winlib/codepage.h"
#include "winlib/dpi.h"
#include "winlib/paths.h"
#include "winlib/exceptiondisplay.h"
#include "winlib/handles.h"
#include "winlib/window.h"
#include "testing/support/boxanswerer.h"
#include "testing/support/files.h"
#include "testing/support/paths.h"
#include "testing/support/placedfiles.h"
#include "testing/support/prefixlock.h"
#include "testing/support/processes.h"
#include "testing/support/registryfixture.h"
#include "testing/support/tempfolder.h"
#include "testing/support/windowlookup.h"
#include "winsupport/about/fabout.h"
#include "winsupport/messageboxen.h"

namespace {

namespace registry_fixture = testsupport::registry;
using testsupport::Answerer;
using testsupport::Icon;
using testsupport::Press;
using testsupport::SaveAs;

// The import tests write their channels below this key and delete the whole tree before and after
// each test.
const char* const kViewerKey = "SOFTWARE\\anysee";

std::string ClassOf(HWND window)
{
    return testsupport::ClassName(window);
}

// Fills in the values that the tests do not vary. The service name comes from the number, and a
// frequency of its own gives a channel a transponder of its own in the network's count.
void AddChannel(cChannelList& list, int32_t networkId, const std::string& networkName, uint8_t airMode,
                int32_t frequency, int32_t number)
{
    list.AddChannel(networkId, networkName, airMode, frequency, 4, 6900000, 8000000,
                    "Service " + std::to_string(number), number, false, false);
}

// Two cable networks: Kabel Net (1234) on two transponders, X (-5) on one.
void AddCableScan(cChannelList& list)
{
    AddChannel(list, 1234, "Kabel Net", 3, 346000000, 1);
    AddChannel(list, 1234, "Kabel Net", 3, 354000000, 2);
    AddChannel(list, -5, "X", 3, 362000000, 3);
}

void WriteText(const std::string& path, const std::string& text)
{
    // Binary mode keeps the line ends as given. The stream is a temporary, so the file is closed
    // when the statement ends and can be read at once. A path that cannot be opened is passed over
    // silently.
    std::ofstream(path, std::ios::binary) << text;
}

// CNO's shell folders, of the test's own in the temporary folder: the main
// window sees only what a test puts there. (The blank in the root's name keeps
// the words of the paths in messages short enough to be shown whole.)
class CnoFolders {
public:
    CnoFolders() : root(temporary.File("kelvarro cno"))
    {
        // CreateDirectoryA makes one level at a time, so a parent must stand before its children
        // in this list. "Anysee" here and "anysee" in Driver() are one folder, because Windows
        // does not tell capitals from small letters in file names.
        for (const std::string& folder :
             {root, ProgramFiles(), ProgramFiles() + "\\Anysee", Driver(), Driver() + "\\KelvarroTest",
              root + "\\local", root + "\\common", root + "\\common\\CNO"}) {
            CreateDirectoryA(folder.c_str(), nullptr);
        }
    }
    CnoFolders(const CnoFolders&) = delete;
    CnoFolders& operator=(const CnoFolders&) = delete;

    // Program Files, the user's local data and the common data, in this order. ConfigPath() lies
    // in the CNO folder of the third.
    sCnoFolders Folders() const { return {ProgramFiles(), LocalAppData(), root + "\\common"}; }
    std::string ProgramFiles() const { return root + "\\pf"; }
    std::string Driver() const { return ProgramFiles() + "\\anysee\\Driver"; }
    std::string ListFolder() const { return Driver() + "\\KelvarroTest"; }
    std::string LocalAppData() const { return root + "\\local"; }
    std::string ConfigPath() const { return root + "\\common\\CNO\\CNO.CNO"; }

    // CNO set to the broadcast system, its lists KABEL.TPL and ANTENNE.TPL.
    void Configure(const std::string& broadcastSystem) const
    {
        // The list paths are relative to Driver(): ".\KelvarroTest\KABEL.TPL" is the file
        // KABEL.TPL in ListFolder(). The broadcast system chooses which of the two lists is the
        // active one. A second call replaces the whole file.
        WriteText(ConfigPath(), "[CNO]\r\nBroadcast-System=" + broadcastSystem +
                                    "\r\nDVBC-TPList=.\\KelvarroTest\\KABEL.TPL\r\n"
                                    "DVBT-TPList=.\\KelvarroTest\\ANTENNE.TPL\r\n");
    }
    // A CNO.EXE of version 1.2.0.0.
    void InstallCnoExe() const
    {
        CopyFileA(testsupport::WindowsPathOf(VERSION_EXE_1200).c_str(), (Driver() + "\\CNO.EXE").c_str(), FALSE);
    }

private:
    // Removed with everything a test left in it (lists, CNO.EXE, the configuration).
    const testsupport::TempFolder temporary;
    // Must stay declared after the temporary folder, which gives its value: members are
    // initialised in the order of their declaration.
    const std::string root;
};

// The folders, configured before the main window reads them: CNO set to
// DVB-C, not installed (no CNO.EXE), no list file yet.
class ConfiguredCnoFolders : public CnoFolders {
public:
    ConfiguredCnoFolders() { Configure("DVBC"); }
};

// Day, month, year; the dated names that the exports propose therefore end in 20101004.
const sLocalDate kToday{4, 10, 2010};

// Points the main window at the test's folders and fixes the date. Services not set here keep
// their defaults.
sMainServices TestServices(const CnoFolders& folders)
{
    sMainServices services;
    services.cnoFolders = folders.Folders();
    services.today = [] { return kToday; };
    return services;
}

// The order of the members matters. They are made from top to bottom: the lock before anything
// touches shared keys or windows, the application before the windows, and the configured folders
// before FMain, which reads them while it is made. They are destroyed in reverse, so the folders
// outlive the window and the lock goes last.
class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest()
    {
        winlib::SetMessageBoxFunction(&ShowMessageBox);
        // FAbout is declared after FMain and does not exist yet while FMain is made, so the two
        // are joined here, once both are there.
        FMain.SetAboutForm(&FAbout);
    }
    ~MainWindowTest() override
    {
        winlib::SetMessageBoxFunction(nullptr);
        // FAbout is destroyed before FMain, which must not be left with a pointer to it.
        FMain.SetAboutForm(nullptr);
    }
    // CNO's window is looked for by its title among every program's: no
    // stand-in of another test that failed or crashed may answer here.
    void SetUp() override
    {
        // These checks stand in SetUp because a fatal failure here keeps the test's body from
        // running. The members, FMain among them, already exist at this point.
        ASSERT_TRUE(lock.IsHeld());
        testsupport::EndStandinPrograms();
        ASSERT_EQ(FindWindowA(nullptr, "anysee CNO"), nullptr);
    }

    HWND Item(int id) const { return GetDlgItem(FMain.Handle(), id); }
    // A control that does not exist reads as disabled, because IsWindowEnabled fails for a null
    // handle. A check for "disabled" alone therefore does not prove that the control is there.
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    std::vector<bool> Exports() const
    {
        // In the order .tpl, .reg, .ini, .csv, which is not the order of the button numbers. The
        // expected vectors in the tests rely on it.
        return {Enabled(kButton3), Enabled(kButton4), Enabled(kButton6), Enabled(kButton5)};
    }
    // A length of the design in pixels of the screen, as the window scales it.
    int Scale(int designed) const { return FMain.Resolution().Scale(designed); }
    // The full width is designed as a client width of 409, while the narrow width of 239 is the
    // outer width, borders included. AdjustWindowRectEx adds the borders here and moves the left
    // edge below 0, which is why left is subtracted.
    int ExpectedFullWidth() const
    {
        RECT outer{0, 0, Scale(409), Scale(297)};
        AdjustWindowRectEx(&outer, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE, 0);
        return outer.right - outer.left;
    }

    // The main window reads CNO's settings when it is made, and the tests
    // change the Viewer's keys and CNO's files: the prefix is theirs meanwhile.
    testsupport::PrefixLock lock;
    winlib::Application application{"Kelvarro"};
    ConfiguredCnoFolders cnoFolders;
    TFMain FMain{TestServices(cnoFolders)};
    TFAbout FAbout{AboutWindowResources()};
};

} // namespace

TEST_F(MainWindowTest, StartsNarrowWithExportsDisabledAndTheVersionInItsCaption)
{
    FMain.Show();
    EXPECT_EQ(ClassOf(FMain.Handle()), "TFMain");
    EXPECT_EQ(FMain.Width(), Scale(239));
    EXPECT_EQ(FMain.GetFullWidth(), ExpectedFullWidth());
    RECT client{};
    GetClientRect(FMain.Handle(), &client);
    EXPECT_EQ(client.bottom, Scale(297));
    EXPECT_EQ(FMain.Caption(), "Kelvarro V1.00");

    // The channel list is still empty, so there is nothing to export and no network to choose.
    EXPECT_EQ(Exports(), std::vector<bool>({false, false, false, false}));
    EXPECT_FALSE(Enabled(kLabel1));
    EXPECT_FALSE(Enabled(kComboBox1));
    EXPECT_EQ(SendMessageA(Item(kComboBox1), CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(Enabled(kButton1));
    EXPECT_TRUE(Enabled(kButton2));
    EXPECT_TRUE(Enabled(kButton7));

    // The status column shows CNO's settings as found in its folders.
    EXPECT_EQ(FMain.StaticText1->Text(), "KABEL.TPL");
    // The fixture configures CNO but places no CNO.EXE, and the version of a missing file is shown
    // as zeros. The fourth part has four digits.
    EXPECT_EQ(FMain.StaticText2->Text(), "0.0.0.0000");
    EXPECT_EQ(FMain.StaticText3->Text(), "DVB-C");

    // The caption's icons, large and small, are the program's at the system's sizes.
    for (const auto& [which, metric] : {std::pair{GCLP_HICON, SM_CXICON}, std::pair{GCLP_HICONSM, SM_CXSMICON}}) {
        const auto icon = reinterpret_cast<HICON>(GetClassLongPtrA(FMain.Handle(), which));
        ICONINFO info{};
        ASSERT_TRUE(icon != nullptr && GetIconInfo(icon, &info)) << metric;
        // GetIconInfo creates two new bitmaps that belong to the caller; the handles delete them
        // at the end of each turn.
        const winlib::BitmapHandle mask(info.hbmMask);
        const winlib::BitmapHandle colour(info.hbmColor);
        BITMAP bitmap{};
        GetObjectA(colour.Get(), sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(metric));
    }

    // The narrow window, the one the user sees, is centred on the screen.
    RECT outer{};
    GetWindowRect(FMain.Handle(), &outer);
    // Reckoned with the narrow outer width: on a screen 1920 pixels wide at a scale of 1, the left
    // edge is (1920 - 239) / 2 = 840.
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - Scale(239)) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2);
    // Widening keeps the left edge, so the corner stays under the mouse.
    FMain.Panel1DblClick(FMain.Panel1);
    RECT wide{};
    GetWindowRect(FMain.Handle(), &wide);
    EXPECT_EQ(wide.left, outer.left);
}

TEST_F(MainWindowTest, StatusColumnShowsCnoAsFoundInItsFolders)
{
    struct Case {
        const char* what;
        const char* system;
        bool installed;
        const char* list;
        const char* version;
        const char* shown;
    };
    // The system's name is compared without regard to capitals, but a blank after it is enough to
    // make it unknown. Then neither list counts as active, while the version is still read from
    // CNO.EXE.
    const Case cases[] = {
        {"not installed, no configuration", nullptr, false, "Unknown.TPL", "0.0.0.0000", "-"},
        {"antenna", "DVBT", true, "ANTENNE.TPL", "1.2.0.0000", "DVB-T"},
        {"cable in small letters", "dvbc", true, "KABEL.TPL", "1.2.0.0000", "DVB-C"},
        {"not recognised", "DVBC ", true, "Unknown.TPL", "1.2.0.0000", "-"},
    };
    for (const Case& c : cases) {
        // Plain folders without a configuration, so that the first case can leave it out. They are
        // declared before the window that reads them and so outlive it.
        const CnoFolders folders;
        if (c.system != nullptr) {
            folders.Configure(c.system);
        }
        if (c.installed) {
            folders.InstallCnoExe();
        }
        // A second main window beside the fixture's, because the settings are read when a window
        // is made.
        TFMain window(TestServices(folders));
        window.RefreshWindow();
        EXPECT_EQ(window.StaticText1->Text(), c.list) << c.what;
        EXPECT_EQ(window.StaticText2->Text(), c.version) << c.what;
        EXPECT_EQ(window.StaticText3->Text(), c.shown) << c.what;
    }
}

TEST_F(MainWindowTest, ControlsSitWhereTheyAreDesignedAsDirectChildren)
{
    FMain.Show();
    struct Expected {
        int id;
        int left, top, width, height;
        const char* windowClass;
    };
    // Positions and sizes in the units of the design; Scale turns them into pixels before they are
    // compared.
    const Expected table[] = {
        {kGroupBox1, 8, 8, 217, 65, "Button"},       {kButton1, 32, 32, 169, 25, "Button"},
        {kGroupBox2, 8, 80, 217, 177, "Button"},     {kButton3, 32, 152, 169, 25, "Button"},
        {kButton4, 32, 184, 169, 25, "Button"},      {kButton6, 32, 216, 169, 25, "Button"},
        {kButton2, 88, 264, 65, 25, "Button"},       {kButton7, 160, 264, 65, 25, "Button"},
        {kStaticText3, 240, 32, 153, 17, "Static"},  {kStaticText1, 240, 72, 153, 17, "Static"},
        {kStaticText2, 240, 112, 153, 17, "Static"}, {kButton5, 296, 144, 41, 25, "Button"},
        {kPanel1, 0, 288, 9, 9, "KelvarroPanel"},
    };
    for (const Expected& e : table) {
        HWND child = Item(e.id);
        // Fatal, because the lines below use the control that FindControl gives for the same ID.
        ASSERT_NE(child, nullptr) << e.id;
        EXPECT_EQ(GetParent(child), FMain.Handle()) << e.id;
        EXPECT_STRCASEEQ(ClassOf(child).c_str(), e.windowClass) << e.id;
        const RECT r = FMain.FindControl(e.id)->Bounds();
        EXPECT_EQ(r.left, Scale(e.left)) << e.id;
        EXPECT_EQ(r.top, Scale(e.top)) << e.id;
        // The far edge is the scaled sum of place and width. Scaling the two apart and adding them
        // would round twice and could miss by a pixel.
        EXPECT_EQ(r.right, Scale(e.left + e.width)) << e.id;
        EXPECT_EQ(r.bottom, Scale(e.top + e.height)) << e.id;
    }
    // Labels keep their place; their size follows the font.
    const std::pair<int, POINT> labels[] = {
        {kLabel1, {24, 104}}, {kLabel4, {240, 16}}, {kLabel2, {240, 56}}, {kLabel3, {240, 96}}};
    for (const auto& label : labels) {
        EXPECT_STRCASEEQ(ClassOf(Item(label.first)).c_str(), "Static");
        const RECT r = FMain.FindControl(label.first)->Bounds();
        EXPECT_EQ(r.left, Scale(label.second.x)) << label.first;
        EXPECT_EQ(r.top, Scale(label.second.y)) << label.first;
    }
    EXPECT_STRCASEEQ(ClassOf(Item(kComboBox1)).c_str(), "ComboBox");
    // The kind of a combo box is a number in the two lowest bits, not a set of flags:
    // CBS_DROPDOWNLIST is 3, and the mask keeps it apart from the other styles.
    EXPECT_EQ(GetWindowLongPtrA(Item(kComboBox1), GWL_STYLE) & 3, CBS_DROPDOWNLIST);
    // Windows sends double-click messages only to windows whose class has this style, and the
    // width toggle hangs on them.
    EXPECT_EQ(GetClassLongPtrA(Item(kPanel1), GCL_STYLE) & CS_DBLCLKS, CS_DBLCLKS);
    for (int id : {kStaticText1, kStaticText2, kStaticText3}) {
        const LONG_PTR style = GetWindowLongPtrA(Item(id), GWL_STYLE);
        // The kind of a static control is a number in the masked bits, so it is compared as a
        // whole; SS_BORDER-like flags outside the mask are tested one by one below.
        EXPECT_EQ(style & SS_TYPEMASK, SS_CENTER) << id;
        // A flat one-pixel frame, not a sunken 3-D edge.
        EXPECT_TRUE(style & WS_BORDER) << id;
        EXPECT_FALSE(style & SS_SUNKEN) << id;
        EXPECT_FALSE(GetWindowLongPtrA(Item(id), GWL_EXSTYLE) & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE)) << id;
    }
    EXPECT_EQ(FMain.Label4->Text(), "Active broadcast system");
    EXPECT_EQ(FMain.Button4->Text(), "Create Digital Everywhere .reg");
    // The group boxes are behind everything else.
    EXPECT_EQ(GetWindow(FMain.Handle(), GW_CHILD), Item(kGroupBox1));
    EXPECT_EQ(GetWindow(Item(kGroupBox1), GW_HWNDNEXT), Item(kGroupBox2));
    // The windows made after the first showing are in the design's order too.
    std::vector<int> zOrder;
    // GW_CHILD gives the child at the top of the Z order and GW_HWNDNEXT the one below it, so the
    // IDs are collected from the top down.
    for (HWND child = GetWindow(FMain.Handle(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        zOrder.push_back(GetDlgCtrlID(child));
    }
    std::vector<int> designed;
    for (const winlib::ControlArgs& args : MainFormDesign()) {
        designed.push_back(args.id);
    }
    // Compares the whole sequence: a child window that the design does not list, or one made out
    // of turn, fails here.
    EXPECT_EQ(zOrder, designed);
}

TEST_F(MainWindowTest, TabOrderAndDefaultButton)
{
    // As the user has it: shown, with every control made.
    FMain.Show();
    // The tab key passes over disabled controls. Without a scan the network box and the exports
    // would be disabled and drop out of the order.
    AddCableScan(FMain.GetChannelList());
    FMain.RefreshWindow();
    // The first button stands at the end again to close the circle, so eight entries give seven
    // steps to check. kButton5, which lies outside the narrow window, is not a stop on the way.
    const int order[] = {kButton1, kComboBox1, kButton3, kButton4, kButton6, kButton2, kButton7, kButton1};
    for (size_t i = 0; i + 1 < sizeof order / sizeof order[0]; ++i) {
        EXPECT_EQ(GetNextDlgTabItem(FMain.Handle(), Item(order[i]), FALSE), Item(order[i + 1])) << order[i];
    }
    // Enter presses Import unless a button has the focus.
    EXPECT_EQ(SendMessageA(FMain.Handle(), DM_GETDEFID, 0, 0), MAKELRESULT(kButton1, DC_HASDEFID));
}

TEST_F(MainWindowTest, RefreshEnablesTheExportsByAirMode)
{
    struct Case {
        const char* what;
        std::vector<int> airModes;
        std::vector<bool> exports;
        const char* source;
    };
    // Cable enables the four exports, while any other scan that is not empty enables just the .csv
    // export. In the mixed case {0, 3} the source follows the first channel's mode, DVB-T.
    const Case cases[] = {
        {"empty", {}, {false, false, false, false}, "Unknown"},
        {"cable", {3}, {true, true, true, true}, "DVB-C"},
        {"antenna", {0, 3}, {false, false, false, true}, "DVB-T"},
        {"undefined", {1}, {false, false, false, true}, "Undefined"},
        {"no air mode", {255, 255}, {false, false, false, true}, "Unknown"},
    };
    for (const Case& c : cases) {
        cChannelList& list = FMain.GetChannelList();
        // One window serves all the cases, so the channels of the case before must go first.
        list.Clear();
        int number = 1;
        for (int mode : c.airModes) {
            AddChannel(list, 7, "Net", static_cast<uint8_t>(mode), 346000000, number++);
        }
        FMain.RefreshWindow();
        FMain.Show();
        EXPECT_EQ(Exports(), c.exports) << c.what;
        EXPECT_EQ(std::string(list.GetSourceName()), c.source) << c.what;
        EXPECT_EQ(Enabled(kComboBox1), !c.airModes.empty()) << c.what;
        EXPECT_EQ(Enabled(kLabel1), !c.airModes.empty()) << c.what;
    }
}

TEST_F(MainWindowTest, NetworkBoxListsNetworksAndKeepsThePositionWhileItExists)
{
    cChannelList& list = FMain.GetChannelList();
    AddCableScan(list);
    FMain.RefreshWindow();
    ASSERT_EQ(FMain.ComboBox1->Count(), 2);
    EXPECT_EQ(FMain.ComboBox1->ItemText(0), "Kabel Net (1234)");
    EXPECT_EQ(FMain.ComboBox1->ItemText(1), "X (-5)");
    EXPECT_EQ(FMain.ComboBox1->ItemObject(1), list.GetNetwork(1));
    EXPECT_EQ(FMain.ComboBox1->ItemIndex(), 0);

    // The second position stays selected over a new scan of three networks ...
    FMain.ComboBox1->SetItemIndex(1);
    list.Clear();
    AddChannel(list, 1, "A", 3, 346000000, 1);
    AddChannel(list, 2, "B", 3, 346000000, 2);
    AddChannel(list, 3, "C", 3, 346000000, 3);
    FMain.RefreshWindow();
    EXPECT_EQ(FMain.ComboBox1->ItemIndex(), 1);
    EXPECT_EQ(FMain.ComboBox1->ItemObject(1), list.GetNetwork(1));

    // ... and is lost when a new scan has fewer networks: nothing is selected,
    list.Clear();
    AddChannel(list, 9, "Only", 3, 346000000, 1);
    FMain.RefreshWindow();
    EXPECT_EQ(FMain.ComboBox1->Count(), 1);
    EXPECT_EQ(FMain.ComboBox1->ItemIndex(), -1);
    // so the exports do nothing until a network is chosen.
    Answerer answerer;
    FMain.Button6Click(FMain.Button6);
    FMain.Button5Click(FMain.Button5);
    EXPECT_TRUE(answerer.Stop().empty());
    // (The window is not shown: the button keeps its state without a window.)
    EXPECT_TRUE(FMain.Button6->IsEnabled());

    // Without a selection the next refresh selects the first network.
    FMain.RefreshWindow();
    EXPECT_EQ(FMain.ComboBox1->ItemIndex(), 0);
}

TEST_F(MainWindowTest, DoubleClickInTheCornerTogglesTheWidth)
{
    // The corner's panel has its window once the window shows.
    FMain.Show();
    HWND panel = Item(kPanel1);
    SendMessageA(panel, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(FMain.Width(), FMain.GetFullWidth());
    RECT client{};
    GetClientRect(FMain.Handle(), &client);
    EXPECT_EQ(client.right, Scale(409));
    SendMessageA(panel, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_EQ(FMain.Width(), Scale(239));
    // Any other width counts as narrow.
    FMain.SetWidth(300);
    FMain.Panel1DblClick(FMain.Panel1);
    EXPECT_EQ(FMain.Width(), FMain.GetFullWidth());
}

TEST_F(MainWindowTest, MainAndAboutWindowsUseTheUiFont)
{
    const std::string font = cWindowsVersion().GetUiFontName();
    EXPECT_EQ(FMain.FontDescription().name, font);
    // A negative height in a Windows font description means the height of the characters, without
    // the leading inside the line.
    EXPECT_EQ(FMain.FontDescription().height, -11);
    for (const auto& control : FMain.Controls()) {
        if (control.get() != FMain.Panel1) { // the panel shows no text
            EXPECT_EQ(control->FontName(), font) << control->Id();
        }
    }

    // Must be checked before the first click on About: the window is made with the font of its
    // design, and opening it changes the controls to the UI font.
    EXPECT_EQ(FAbout.StaticText1->FontName(), "MS Sans Serif");
    FMain.Button2Click(FMain.Button2);
    for (const auto& control : FAbout.Controls()) {
        if (control.get() != FAbout.Image1) {
            EXPECT_EQ(control->FontName(), font) << control->Id();
        }
    }
    // Only the face name changes.
    EXPECT_TRUE(FAbout.StaticText1->OwnFont()->Args().bold);
    EXPECT_EQ(FAbout.StaticText1->OwnFont()->Args().height, -24);
    EXPECT_TRUE(FAbout.Label3->OwnFont()->Args().underline);
    EXPECT_EQ(FAbout.Label3->TextColor(), RGB(0, 0, 255));
}

TEST_F(MainWindowTest, AboutShowsOneWindowWithTheVersionHowEverOftenItIsPressed)
{
    EXPECT_FALSE(FAbout.IsVisible());
    FMain.Button2Click(FMain.Button2);
    FMain.Button2Click(FMain.Button2);
    const auto windows = testsupport::TopLevelWindows(GetCurrentProcessId(), "TFAbout", true);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0], FAbout.Handle());
    EXPECT_TRUE(FAbout.IsVisible());
    EXPECT_EQ(FAbout.Caption(), "About");
    EXPECT_EQ(FAbout.StaticText2->Text(), "V1.00");
    // The two macros are joined to the text by the compiler, so they have to be string literals.
    EXPECT_EQ(FAbout.StaticText3->Text(), "Kelvarro (c) " KELVARRO_YEARS " " KELVARRO_MAKER_NAME);
    EXPECT_TRUE(GetWindowLongPtrA(FAbout.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(FAbout.Image1->HasPicture());
    RECT client{};
    GetClientRect(FAbout.Handle(), &client);
    EXPECT_EQ(client.right, Scale(338));
    EXPECT_EQ(client.bottom, Scale(249));

    // Closing hides it; About shows the same window again.
    SendMessageA(FAbout.Handle(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(FAbout.IsVisible());
    FMain.Button2Click(FMain.Button2);
    EXPECT_TRUE(FAbout.IsVisible());
    EXPECT_EQ(testsupport::TopLevelWindows(GetCurrentProcessId(), "TFAbout", true).size(), 1u);
}

TEST_F(MainWindowTest, TheDonationPictureIsDrawnTransparent)
{
    ASSERT_TRUE(FAbout.Image1->HasPicture());
    // Drawn on a background of a colour the picture does not hold: its light
    // corners let the background through, its face does not.
    const winlib::WindowDc screen;
    const winlib::CreatedDc dc(CreateCompatibleDC(screen.Get()));
    // Compatible with the screen, not with the new memory DC: that one starts with a monochrome
    // bitmap, and a canvas made to match it could not hold the green.
    const winlib::BitmapHandle canvas(CreateCompatibleBitmap(screen.Get(), 110, 23));
    // Declared after the DC and the bitmap, so it is undone before they go: a bitmap cannot be
    // deleted while it is selected into a DC.
    const winlib::SelectedObject selected(dc.Get(), canvas.Get());
    const COLORREF green = RGB(0, 255, 0);
    const winlib::BrushHandle brush(CreateSolidBrush(green));
    RECT all{0, 0, 110, 23};
    FillRect(dc.Get(), &all, brush.Get());
    FAbout.Image1->Draw(dc.Get(), all);
    // The canvas is 110 by 23 pixels, so the last column is 109 and the last row 22.
    for (POINT corner : {POINT{0, 0}, POINT{109, 0}, POINT{0, 22}, POINT{109, 22}}) {
        EXPECT_EQ(GetPixel(dc.Get(), corner.x, corner.y), green) << corner.x << "," << corner.y;
    }
    // The middle of the canvas, well inside the picture.
    const COLORREF face = GetPixel(dc.Get(), 55, 11);
    EXPECT_NE(face, green);
    EXPECT_GT(GetRValue(face), 200) << "the orange face of the button";
    EXPECT_LT(GetBValue(face), 120) << "the orange face of the button";
    // The control draws itself (owner-drawn), so its own background never shows.
    EXPECT_EQ(GetWindowLongPtrA(FAbout.Image1->Handle(), GWL_STYLE) & SS_TYPEMASK, SS_OWNERDRAW);
}

TEST_F(MainWindowTest, AboutLinksOpenTheirTargets)
{
    std::vector<std::string> opened;
    // Takes the place of the real opening, so that the test starts no browser or mail program. It
    // refers to the local vector, so it must not be called after the test's body ends.
    FAbout.openLink = [&](const std::string& link) { opened.push_back(link); };
    for (int id : {kAboutImage1, kAboutLabel2, kAboutLabel3, kAboutLabel4}) {
        // The message that a static control sends its parent on a click: the ID in the low word,
        // the notification in the high word, and the control's handle as the second parameter.
        SendMessageA(FAbout.Handle(), WM_COMMAND, MAKEWPARAM(id, STN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(FAbout.Handle(), id)));
    }
    const std::vector<std::string> expected = {KELVARRO_DONATE_URL, KELVARRO_WEB_URL, KELVARRO_FORUM_URL,
                                               "mailto:" KELVARRO_EMAIL "?subject=Kelvarro V1.00.00"};
    // The vectors are compared in order, so the loop's IDs and the expected links have to stay in
    // step.
    EXPECT_EQ(opened, expected);
}

// ---------------------------------------------------------------------------
// Import, from registry fixtures.

namespace {

// The value's four bytes as they lie in memory, the form in which the registry takes a REG_DWORD.
// On Windows the lowest byte comes first: 3 becomes 03 00 00 00.
std::string Dword(uint32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

// The data of a REG_SZ value includes the closing zero. It is added as a string of length one,
// because appending the literal "\0" would add nothing.
std::string Sz(const std::string& text)
{
    return text + std::string(1, '\0');
}

// One channel key of the Viewer's TV key; `without` names a value left out.
void WriteChannelKey(const std::string& name, int32_t networkId, const std::string& networkName, int32_t number,
                     const std::string& without = "")
{
    const std::string key = "SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\" + name;
    // A fatal failure in a helper ends the helper alone; the test that called it goes on.
    ASSERT_TRUE(registry_fixture::CreateKey(key));
    // The frequency grows by 8 MHz with the number, so each number lies on a transponder of its
    // own: 1 gives 354 MHz, 2 gives 362 MHz. A negative network ID is stored as its 32-bit
    // pattern.
    const std::pair<const char*, std::string> values[] = {
        {"SVC_NAME", Sz("Service " + std::to_string(number))},
        {"CHANNEL_NUMBER", Dword(static_cast<uint32_t>(number))},
        {"FREQUENCY", Dword(346000000u + 8000000u * static_cast<uint32_t>(number))},
        {"DUMMY5", Dword(6900000)},
        {"BANDWIDTH", Dword(8000000)},
        {"INPUT", Dword(4)},
        {"SCRAMBLED", Dword(0)},
        {"NETWORK_ID", Dword(static_cast<uint32_t>(networkId))},
        {"NETWORK_NAME", Sz(networkName)},
        {"AIR_MODE", Dword(3)},
    };
    for (const auto& value : values) {
        // Compares texts, as one side is a std::string. The default, an empty text, matches no
        // name in the table, so every value is written.
        if (without != value.first) {
            // The conversion to std::string matters: comparing two plain char pointers would
            // compare addresses, not the names.
            const bool isText = value.first == std::string("SVC_NAME") || value.first == std::string("NETWORK_NAME");
            ASSERT_TRUE(registry_fixture::SetValue(key, value.first, isText ? REG_SZ : REG_DWORD, value.second));
        }
    }
}

class ImportTest : public MainWindowTest {
protected:
    // The base class is made first, so its lock has been taken before the keys are touched; the
    // destructor below runs before the base gives the lock up. Deleting here as well clears keys
    // that an interrupted run left.
    ImportTest() { registry_fixture::DeleteTree(kViewerKey); }
    ~ImportTest() override { registry_fixture::DeleteTree(kViewerKey); }
};

} // namespace

TEST_F(ImportTest, ShowsTheSummaryAndListsTheNetworks)
{
    WriteChannelKey("1", 1234, "Kabel Net", 1);
    WriteChannelKey("2", 1235, "Regio", 2);
    // The third channel joins the first network. Numbers 1 and 3 lie on 354 and 370 MHz, hence "2
    // channel(s) on 2 transponder(s)" for network 1234.
    WriteChannelKey("3", 1234, "Kabel Net", 3);
    FMain.Show();
    // Started before the click, because a message box holds the clicking thread until it is
    // closed. Without planned steps the answerer still records and closes the box.
    Answerer answerer;
    FMain.Button1Click(FMain.Button1);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].box.title, "Import successful");
    EXPECT_EQ(seen[0].box.text, "2 Network(s) found (DVB-C)\r\r1234: Kabel Net, 2 channel(s) on 2 transponder(s)\r"
                                "1235: Regio, 1 channel(s) on 1 transponder(s)");
    EXPECT_EQ(seen[0].box.icon, Icon::Information);
    EXPECT_EQ(seen[0].box.owner, FMain.Handle());
    EXPECT_EQ(FMain.ComboBox1->Count(), 2);
    EXPECT_EQ(Exports(), std::vector<bool>({true, true, true, true}));
}

TEST_F(ImportTest, ANetworkNameOfHundredsOfCharactersKeepsTheSummaryNarrowerThanTheScreen)
{
    const std::string longName = std::string(120, 'A') + std::string(10, 'M') + std::string(120, 'Z');
    WriteChannelKey("1", 1234, longName, 1);
    FMain.Show();
    int boxWidth = 0;
    // A step of the test's own: it measures the box while it is open and then has to press OK
    // itself, or the click below would not return. The width is read only after Stop().
    Answerer answerer({[&boxWidth](HWND box) {
        RECT rect{};
        GetWindowRect(box, &rect);
        boxWidth = rect.right - rect.left;
        testsupport::PressButton(box, IDOK);
    }});
    FMain.Button1Click(FMain.Button1);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 1u);
    // Shown shortened: the summary keeps the name's first 200 characters, and
    // the message shortens that word in its middle ...
    EXPECT_EQ(seen[0].box.text, "1 Network(s) found (DVB-C)\r\r1234: " + std::string(30, 'A') + "..." +
                                    std::string(26, 'Z') + "..., 1 channel(s) on 1 transponder(s)");
    EXPECT_GT(boxWidth, 0);
    EXPECT_LT(boxWidth, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LT(boxWidth, Scale(700));
    // ... but whole everywhere else.
    EXPECT_EQ(FMain.ComboBox1->ItemText(0), longName + " (1234)");
    EXPECT_EQ(FMain.GetChannelList().GetNetwork(0)->GetName(), longName);
}

TEST_F(ImportTest, NoScanIsReportedAndEmptiesTheWindow)
{
    // The window holds an earlier scan while the registry holds none, since the fixture deleted
    // the key. The failed import must therefore empty the list itself.
    AddCableScan(FMain.GetChannelList());
    FMain.Show();
    Answerer answerer;
    FMain.Button1Click(FMain.Button1);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].box.title, "Import failed");
    EXPECT_EQ(seen[0].box.text, "The Anysee viewer is not installed or no channel scan was made yet.");
    EXPECT_EQ(seen[0].box.icon, Icon::Error);
    EXPECT_EQ(FMain.GetChannelList().GetChannelCount(), 0u);
    EXPECT_EQ(FMain.ComboBox1->Count(), 0);
    EXPECT_FALSE(Enabled(kComboBox1));
    EXPECT_EQ(Exports(), std::vector<bool>({false, false, false, false}));
}

TEST_F(ImportTest, RegistryErrorIsShownAndLeavesNoPartialScan)
{
    AddCableScan(FMain.GetChannelList());
    FMain.RefreshWindow();
    WriteChannelKey("1", 1234, "Kabel Net", 1);
    // The first channel is complete and the second lacks its frequency, so the error comes when
    // one channel has already been read.
    WriteChannelKey("2", 1234, "Kabel Net", 2, "FREQUENCY");
    FMain.Show();
    Answerer answerer;
    FMain.Button1Click(FMain.Button1);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].box.title, "Kelvarro");
    EXPECT_EQ(seen[0].box.text, "Failed to get data for 'FREQUENCY'");
    EXPECT_EQ(seen[0].box.icon, Icon::Error);
    EXPECT_EQ(seen[0].box.owner, FMain.Handle());
    // Neither the channel read before the error nor the previous scan remains.
    EXPECT_EQ(FMain.GetChannelList().GetChannelCount(), 0u);
    EXPECT_EQ(FMain.ComboBox1->Count(), 0);
    EXPECT_EQ(Exports(), std::vector<bool>({false, false, false, false}));
}

// ---------------------------------------------------------------------------
// Exports through the save dialog.

namespace {

// The writers' example scan, whose files are the golden files of the channel
// list tests (written on 4 October 2010 by a program of version 1.00): network
// 1234 "Example" first, then network 77 "Other".
class ExportTest : public MainWindowTest {
protected:
    ExportTest()
    {
        cChannelList& list = FMain.GetChannelList();
        // These channels come first, so their network 1234 stands at position 0 of the network box
        // and network 77 at position 1. The texts with a comma and with quotation marks below give
        // the .csv export something to quote.
        AddExampleChannels(list);
        list.AddChannel(77, "Other", 3, 402000000, 4, 6900000, 8000000, "News, Weather", 5, true, true);
        list.AddChannel(77, "Other", 3, 402000000, 4, 6900000, 8000000, "Say \"Hi\"", 1, false, false);
        FMain.Show();
        // Selects the first network and enables the exports. Without it a click on an export would
        // find no network chosen.
        FMain.RefreshWindow();
    }

    // A file in a temporary folder of the test's own.
    std::string TempPath(const std::string& name) const { return temporary.File(name); }

    cFixedDate date;
    testsupport::TempFolder temporary;
};

// The text as a message shows it: a word (a run without blank or line break)
// of more than 60 characters keeps its first and last 30 with "..." between.
std::string AsShownInAMessage(const std::string& text)
{
    std::string shown, word;
    const auto endWord = [&shown, &word] {
        // A word of 60 characters stays whole and one of 250 becomes 30 + 3 + 30 = 63. The rule is
        // written out here apart from ShortenLongWords and goes by bytes, without regard to a code
        // page.
        shown += word.size() > 60 ? word.substr(0, 30) + "..." + word.substr(word.size() - 30) : word;
        word.clear();
    };
    for (const char c : text) {
        if (c == ' ' || c == '\r' || c == '\n') {
            endWord();
            shown += c;
        } else {
            word += c;
        }
    }
    // The last word has no blank after it, so the loop leaves it unfinished.
    endWord();
    return shown;
}

// A file that is missing or cannot be read gives an empty text, the same as an empty file. The
// name is shared with a Windows function; the number of arguments tells the two apart.
std::string ReadFile(const std::string& path)
{
    return testsupport::ReadWholeFile(path).value_or("");
}

} // namespace

TEST_F(ExportTest, IniIsWrittenWhereTheUserSavesItAndReported)
{
    const std::string path = TempPath("5999.ini");
    // The comparison further down must see what this export writes, not a file that was there
    // before.
    DeleteFileA(path.c_str());
    // One planned step for two boxes: the save dialog gets the path, and the message after it is
    // closed without a step of its own.
    Answerer answerer({SaveAs(path)});
    FMain.Button6Click(FMain.Button6);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_TRUE(seen[0].isSaveDialog);
    EXPECT_EQ(seen[0].dialog.fileName, "5999");
    EXPECT_EQ(seen[0].dialog.fileType, "DVBLogic transponder list (*.ini)");
    EXPECT_EQ(seen[0].dialog.owner, FMain.Handle());
    EXPECT_EQ(seen[1].box.text, "Transponderlist successfully written.");
    EXPECT_EQ(seen[1].box.title, "Kelvarro");
    EXPECT_EQ(seen[1].box.icon, Icon::Information);
    EXPECT_EQ(ReadFile(path), ReadGolden("5999.ini"));
    EXPECT_TRUE(FMain.Button6->IsEnabled());
    DeleteFileA(path.c_str());
}

TEST_F(ExportTest, RegProposesTheDatedNameAndCancelWritesNothing)
{
    Answerer answerer({Press(IDCANCEL)});
    FMain.Button4Click(FMain.Button4);
    const auto& seen = answerer.Stop();
    // Just the dialog: after Cancel there is no message, neither of success nor of failure. The
    // export button is usable again afterwards.
    ASSERT_EQ(seen.size(), 1u);
    // The name, the ID and the fixed date, joined as DatedFileName does it, for the network that
    // is selected from the start.
    EXPECT_EQ(seen[0].dialog.fileName, "Example_1234_20101004");
    EXPECT_EQ(seen[0].dialog.fileType, "D.E. FireDTV MCE Plugin Transponderlist (*.reg)");
    EXPECT_TRUE(FMain.Button4->IsEnabled());
}

TEST_F(ExportTest, RegRefusesANetworkWithMoreTranspondersThanAFireDtvListHolds)
{
    cChannelList& list = FMain.GetChannelList();
    list.Clear();
    // One transponder more than fits: 151 channels, each on a frequency of its own from 100 MHz to
    // 250 MHz.
    for (int i = 0; i < static_cast<int>(kFireDtvValueNameCount) + 1; ++i) {
        AddChannel(list, 77, "Big", 3, 100000000 + i * 1000000, i + 1);
    }
    // Position 0 stays selected through the refresh, so "Big", now the sole network, is the one
    // exported.
    FMain.RefreshWindow();
    Answerer answerer;
    FMain.Button4Click(FMain.Button4);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 1u);
    // The count is checked before the user is asked for a file name, so there is no dialog before
    // the error.
    EXPECT_FALSE(seen[0].isSaveDialog);
    EXPECT_EQ(seen[0].box.title, "Kelvarro");
    EXPECT_EQ(seen[0].box.text, "The network Big has 151 transponders, but a FireDTV transponderlist holds at most "
                                "150 transponders.\rNo file was written.");
    EXPECT_EQ(seen[0].box.icon, Icon::Error);
    EXPECT_TRUE(FMain.Button4->IsEnabled());
}

TEST_F(ExportTest, CsvHoldsEveryNetworkAndShowsNoMessage)
{
    // The selection decides the proposed name alone, here "Other_77". The file is the same as with
    // the first network selected.
    FMain.ComboBox1->SetItemIndex(1);
    const std::string path = TempPath("kelvarro_test.csv");
    DeleteFileA(path.c_str());
    Answerer answerer({SaveAs(path)});
    FMain.Button5Click(FMain.Button5);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].dialog.fileName, "Other_77_20101004");
    EXPECT_EQ(seen[0].dialog.fileType, "Comma-separated file (*.csv)");
    EXPECT_EQ(ReadFile(path), ReadGolden("example.csv"));
    DeleteFileA(path.c_str());
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReportedNotCalledSuccess)
{
    const std::string path = TempPath("kelvarro_test_readonly.ini");
    // A read-only file left by an earlier run would keep the next line from writing "old". If
    // there is no such file, the call fails and does no harm.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::ofstream(path) << "old";
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    {
        // In a block of its own, so that this answerer is gone before the next one starts.
        Answerer answerer({SaveAs(path)});
        FMain.Button6Click(FMain.Button6);
        const auto& seen = answerer.Stop();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].box.text, AsShownInAMessage("The file could not be written:\r" + path));
        EXPECT_EQ(seen[1].box.title, "Kelvarro");
        EXPECT_EQ(seen[1].box.icon, Icon::Error);
    }
    {
        Answerer answerer({SaveAs(path)});
        FMain.Button5Click(FMain.Button5);
        const auto& seen = answerer.Stop();
        // The .csv export shows no message when it succeeds, but a failed write brings one after
        // the dialog.
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].box.text, AsShownInAMessage("The file could not be written:\r" + path));
    }
    EXPECT_EQ(ReadFile(path), "old");
    // Windows does not delete a read-only file, so the attribute has to go first.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
}

TEST_F(ExportTest, TplWithoutACnoListOpensTheDialogWithNoName)
{
    // CNO's configuration names this list, but the file does not exist. Without it the export
    // neither asks about overwriting nor proposes a name.
    ASSERT_FALSE(winlib::FileExists(cnoFolders.ListFolder() + "\\KABEL.TPL"));
    const std::string path = TempPath("kelvarro_test.tpl");
    DeleteFileA(path.c_str());
    Answerer answerer({SaveAs(path)});
    FMain.Button3Click(FMain.Button3);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].dialog.fileName, "");
    EXPECT_EQ(seen[0].dialog.fileType, "Anysee CNO Transponderlist (*.TPL)");
    EXPECT_EQ(seen[1].box.text, "Transponderlist successfully written.");
    EXPECT_EQ(ReadFile(path), ReadGolden("example.TPL"));
    EXPECT_TRUE(FMain.Button3->IsEnabled());
    DeleteFileA(path.c_str());
}

// ---------------------------------------------------------------------------
// The ".tpl" export over the list that CNO has active.

namespace {

// CNO's DVB-C list KABEL.TPL present (CNO set to DVB-C by the fixture).
class CnoTest : public ExportTest {
protected:
    // The base class has already made and refreshed the main window when this file appears. The
    // export therefore has to look for the list when its button is clicked, not when the settings
    // are read.
    CnoTest() : listPath(cnoFolders.ListFolder() + "\\KABEL.TPL") { WriteText(listPath, "old list"); }

    const std::string listPath;
};

// A window titled like CNO's, that counts the requests to end.
class StandInCno {
public:
    StandInCno()
    {
        winlib::WindowClassArgs windowClass;
        windowClass.name = "KelvarroTestCno";
        windowClass.windowProc = &StandInCno::WindowProc;
        winlib::RegisterWindowClass(windowClass);
        endRequests = 0;
        // The title is what matters, as CNO's window is found by it. The window is not made
        // visible, which FindWindow does not mind.
        window = CreateWindowExA(0, "KelvarroTestCno", "anysee CNO", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    }
    ~StandInCno() { DestroyWindow(window); }
    static int endRequests;

private:
    static LRESULT CALLBACK WindowProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Counts only a real end of the session (wParam TRUE) whose flags name the closing of a
        // program. The window stays open after it; other messages get the default handling.
        if (message == WM_ENDSESSION && wParam == TRUE && (lParam & ENDSESSION_CLOSEAPP)) {
            ++endRequests;
            return 0;
        }
        return DefWindowProcA(w, message, wParam, lParam);
    }
    HWND window;
};
int StandInCno::endRequests = 0;

// How long the hung CNO below hangs at most, and how long the ".tpl" export
// over CNO's active list may take with it: several times the five seconds
// CNO's window is given, and less than the hang, so that a program that waited
// for the window for ever fails the test instead of hanging the suite.
constexpr DWORD kHungCnoMs = 40000;
constexpr long long kHungExportBoundMs = 20000;

// CNO's window on a thread that takes no messages while the object lives, or
// for kHungCnoMs at most: a hung CNO. Its window then goes with its thread.
class HungCno {
public:
    HungCno()
        : created(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          released(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          thread([this] {
              // A window belongs to the thread that makes it, and messages from other threads wait
              // until that thread takes them. This one goes straight into a wait, so they stay
              // unanswered. The window is also destroyed on this thread, as Windows demands.
              StandInCno cno;
              SetEvent(created.Get());
              WaitForSingleObject(released.Get(), kHungCnoMs);
          })
    {
        // The constructor returns only once the window exists; otherwise the export could look for
        // it too early and take CNO for not running.
        WaitForSingleObject(created.Get(), INFINITE);
    }
    ~HungCno()
    {
        // Before the join, which would otherwise last until the hang runs out by itself.
        SetEvent(released.Get());
        thread.join();
    }
    HungCno(const HungCno&) = delete;
    HungCno& operator=(const HungCno&) = delete;

private:
    winlib::KernelHandle created;
    winlib::KernelHandle released;
    // Must stay the last member: the thread starts as soon as it is made and uses both events.
    std::thread thread;
};

const char* const kQuestion =
    "Overwrite the currently active transponderlist (KABEL.TPL)?\r\rChoose \"No\" to use a different filename.";

} // namespace

TEST_F(CnoTest, YesOverwritesTheActiveListAndCnoNotRunningIsLeftAlone)
{
    Answerer answerer({Press(IDYES)});
    FMain.Button3Click(FMain.Button3);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].box.text, kQuestion);
    EXPECT_EQ(seen[0].box.title, "Kelvarro");
    EXPECT_EQ(seen[0].box.icon, Icon::Question);
    EXPECT_EQ(seen[0].box.buttons, std::vector<int>({IDYES, IDNO}));
    // With no window of CNO to close, the list counts as activated as soon as it is written.
    EXPECT_EQ(seen[1].box.text, "Updated and activated transponderlist.");
    EXPECT_EQ(seen[1].box.icon, Icon::Information);
    EXPECT_EQ(ReadFile(listPath), ReadGolden("example.TPL"));
    EXPECT_TRUE(FMain.Button3->IsEnabled());
}

TEST_F(CnoTest, ARunningCnoIsEndedAndAFailedRestartIsReported)
{
    StandInCno cno;
    Answerer answerer({Press(IDYES)});
    FMain.Button3Click(FMain.Button3);
    const auto& seen = answerer.Stop();
    // One request exactly: the list is written and the running CNO is asked once to end before the
    // restart is tried.
    EXPECT_EQ(StandInCno::endRequests, 1);
    ASSERT_EQ(seen.size(), 2u);
    // No CNO.exe here, so it cannot be started again.
    EXPECT_EQ(seen[1].box.text, "Updated the transponderlist, but anysee CNO could not be started again.");
    EXPECT_EQ(seen[1].box.title, "Kelvarro");
    EXPECT_EQ(seen[1].box.icon, Icon::Warning);
}

TEST_F(CnoTest, AHungCnoIsNotStartedASecondTimeAndTheUserIsTold)
{
    HungCno cno;
    Answerer answerer({Press(IDYES)});
    const DWORD began = GetTickCount();
    FMain.Button3Click(FMain.Button3);
    // The difference is taken in unsigned 32-bit numbers before it is widened, so it stays right
    // when the tick count passes its highest value and starts again at 0.
    const long long ms = static_cast<long long>(GetTickCount() - began);
    std::printf("the .tpl export with a hung CNO: %lld ms\n", ms);
    EXPECT_LT(ms, kHungExportBoundMs) << "ms; CNO's window is given five seconds";
    const auto& seen = answerer.Stop();
    EXPECT_EQ(StandInCno::endRequests, 0) << "its window took no message";
    ASSERT_EQ(seen.size(), 2u);
    // Not "could not be started again": no start was tried.
    EXPECT_EQ(seen[1].box.text, "Updated the transponderlist, but anysee CNO could not be closed. Close and start "
                                "anysee CNO to use the new list.");
    EXPECT_EQ(seen[1].box.title, "Kelvarro");
    EXPECT_EQ(seen[1].box.icon, Icon::Warning);
    // The list is written before CNO is asked to close, so it is complete although CNO hangs.
    EXPECT_EQ(ReadFile(listPath), ReadGolden("example.TPL"));
    EXPECT_TRUE(FMain.Button3->IsEnabled());
}

// This program runs elevated under Wine, as it may on Windows: it writes the
// real list below Program Files, while the CNO (here one not installed, so up to
// 1.2.7.0) that it starts again, not elevated, reads the list's per-user
// VirtualStore copy first when there is one.
class CnoVirtualStoreTest : public CnoTest {
protected:
    void SetUp() override
    {
        CnoTest::SetUp();
        DWORD level = 0;
        ASSERT_EQ(cApplicationLauncher::GetIntegrityLevel(level), DWORD{ERROR_SUCCESS});
        ASSERT_GT(level, 0x2000u) << "the test needs an elevated process";
        // The copy must exist beforehand: these tests are about an export that finds one beside
        // the real list.
        ASSERT_TRUE(placed.Write(copyPath, "old copy"));
    }
    // One of the tests makes the copy read-only. TearDown runs before the members are destroyed,
    // so the copy can be deleted by then.
    void TearDown() override { SetFileAttributesA(copyPath.c_str(), FILE_ATTRIBUTE_NORMAL); }

    // Dropping two characters takes off the drive: "C:\a\KABEL.TPL" leaves "\a\KABEL.TPL", which
    // is appended to the VirtualStore folder. The list's path must therefore begin with a drive
    // letter.
    const std::string copyPath = cnoFolders.LocalAppData() + "\\VirtualStore" + listPath.substr(2);
    testsupport::PlacedFiles placed;
};

TEST_F(CnoVirtualStoreTest, TheCopyGetsTheSameListAndTheUserIsToldOnlyWhenBothAreWritten)
{
    Answerer answerer({Press(IDYES)});
    FMain.Button3Click(FMain.Button3);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].box.text, "Updated and activated transponderlist.");
    EXPECT_EQ(ReadFile(listPath), ReadGolden("example.TPL"));
    EXPECT_EQ(ReadFile(copyPath), ReadGolden("example.TPL")) << "the copy holds the same bytes";
}

TEST_F(CnoVirtualStoreTest, ACopyThatCannotBeWrittenIsReportedAndCnoLeftAlone)
{
    // Only the copy is closed to writing, so the message has to name the copy's path and not the
    // list's.
    ASSERT_TRUE(SetFileAttributesA(copyPath.c_str(), FILE_ATTRIBUTE_READONLY));
    StandInCno cno;
    Answerer answerer({Press(IDYES)});
    FMain.Button3Click(FMain.Button3);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].box.text, AsShownInAMessage("The file could not be written:\r" + copyPath));
    EXPECT_EQ(seen[1].box.icon, Icon::Error);
    EXPECT_EQ(StandInCno::endRequests, 0) << "CNO would still read the old list";
    EXPECT_EQ(ReadFile(copyPath), "old copy");
}

TEST_F(CnoTest, NoOpensTheDialogOnTheListAndTheSameFileInOtherLettersCountsAsActive)
{
    std::string upper = listPath;
    for (char& c : upper) {
        // toupper takes values of an unsigned char; a negative char, as for an umlaut in the path,
        // would be undefined behaviour.
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    // Three boxes in turn: the question gets No, the dialog gets the path in capitals, and the
    // closing message needs no step.
    Answerer answerer({Press(IDNO), SaveAs(upper)});
    FMain.Button3Click(FMain.Button3);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 3u);
    ASSERT_TRUE(seen[1].isSaveDialog);
    // Proposed as the list's path; the dialog shows its name in its folder.
    EXPECT_EQ(seen[1].dialog.fileName, "KABEL.TPL");
    // The whole path of the list, file name included, is handed over in this one field.
    EXPECT_EQ(FMain.SaveDialog1.initialDir, listPath);
    EXPECT_EQ(seen[2].box.text, "Updated and activated transponderlist.");
    EXPECT_EQ(ReadFile(listPath), ReadGolden("example.TPL"));
}

TEST_F(CnoTest, NoAndAnotherFileIsAPlainExport)
{
    const std::string path = TempPath("kelvarro_test_other.tpl");
    StandInCno cno;
    Answerer answerer({Press(IDNO), SaveAs(path)});
    FMain.Button3Click(FMain.Button3);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].box.text, "Transponderlist successfully written.");
    // The list that CNO has active was not touched, so the running CNO has no reason to be ended.
    EXPECT_EQ(StandInCno::endRequests, 0);
    EXPECT_EQ(ReadFile(listPath), "old list");
    DeleteFileA(path.c_str());
}

TEST_F(CnoTest, AFailedWriteOfTheActiveListLeavesCnoAlone)
{
    // The file can still be read, so the export finds the active list and asks its question; it is
    // the writing that fails.
    SetFileAttributesA(listPath.c_str(), FILE_ATTRIBUTE_READONLY);
    StandInCno cno;
    Answerer answerer({Press(IDYES)});
    FMain.Button3Click(FMain.Button3);
    const auto& seen = answerer.Stop();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].box.text, AsShownInAMessage("The file could not be written:\r" + listPath));
    EXPECT_EQ(seen[1].box.icon, Icon::Error);
    // Writing comes before closing CNO: if it fails, the running program keeps the old list and is
    // not disturbed.
    EXPECT_EQ(StandInCno::endRequests, 0);
    EXPECT_EQ(ReadFile(listPath), "old list");
}
