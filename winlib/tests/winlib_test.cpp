// The window library: forms made from design tables, fonts, the combo box's
// objects, default button and tab order, clicks and double-clicks, the
// standard exception display, the message loop, and the save dialog.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "winlib/application.h"
#include "winlib/button.h"
#include "winlib/combobox.h"
#include "winlib/dpi.h"
#include "winlib/exception.h"
#include "winlib/exceptiondisplay.h"
#include "winlib/form.h"
#include "winlib/handles.h"
#include "winlib/image.h"
#include "winlib/label.h"
#include "winlib/panel.h"
#include "winlib/savedialog.h"
#include "testing/support/boxanswerer.h"
#include "testing/support/tempfolder.h"
#include "winlib/waitcursor.h"
#include "winlib/window.h"

using namespace winlib;

namespace {

// These numbers are the window ids that GetDlgItem, FindControl and WM_COMMAND use, so they must
// differ within one form. They don't set the order of the controls: kCombo is 17 yet stands before
// kSecond, 12, in the design and in the tab order.
enum : int {
    kGroup = 10,
    kFirst = 11,
    kSecond = 12,
    kHidden = 13,
    kLabel = 14,
    kText = 15,
    kLink = 16,
    kCombo = 17,
    kPanel = 18,
    kImage = 19,
    kOwnFont = 20
};

// Returns a fresh value on each call, so a test can change its own copy (class name, opening
// width, hide on close) without affecting another. The client size is in design units, and the
// tests pass it through Scale before comparing pixels.
FormArgs TestFormArgs()
{
    FormArgs args;
    args.className = "WinlibTestForm";
    args.caption = "Test";
    args.clientWidth = 300;
    args.clientHeight = 200;
    return args;
}

// Names no face, so the control starts with the default one; the font test then changes the face
// and expects bold and -24 to come through unchanged.
FontArgs BigBold()
{
    FontArgs font;
    font.bold = true;
    font.height = -24;
    return font;
}

// The order of this list is part of what the tests check. The group box must stay first to lie
// behind the controls drawn on it, and kFirst, kCombo, kSecond must keep this sequence because the
// tab order follows it. Moving or inserting an entry with a tab stop changes the expected results
// further down.
std::vector<ControlArgs> TestDesign()
{
    // Inside adds this origin to a position given relative to the group: {10, 20} becomes 18, 28
    // on the form, and the combo box's top 66 becomes 74. The controls are still children of the
    // form, not of the group box, as the first test confirms through GetParent.
    const Point96 group{8, 8};
    return {
        GroupBoxArgs(kGroup, {8, 8, 150, 100}, "Group"),
        ButtonArgs(kFirst, Inside(group, {10, 20, 80, 25}), "First"),
        LabelArgs(kLabel, Inside(group, {10, 50, 40, 13}), "A label"),
        ComboBoxArgs(kCombo, Inside(group, {10, 66, 120, 21})),
        ButtonArgs(kSecond, {170, 160, 60, 25}, "Second").Default(),
        ButtonArgs(kHidden, {240, 160, 50, 25}, "No tab").NoTabStop().Disabled(),
        StaticTextArgs(kText, {170, 20, 120, 17}, "-").Centred().WithBorder(Border::Single),
        LinkLabelArgs(kLink, {170, 50, 60, 13}, "a link"),
        StaticTextArgs(kOwnFont, {170, 70, 120, 33}, "Big").RightAligned().WithFont(BigBold()),
        ImageArgs(kImage, {170, 110, 40, 20}, 4242), // no such resource: stays empty
        PanelArgs(kPanel, {0, 191, 9, 9}),
    };
}

// GoogleTest makes a new fixture for each test, so each one starts with its own Application and no
// main form. Forms are locals of the test body and therefore end before the Application does. The
// title given here is the one the exception boxes are expected to carry.
class WinlibTest : public ::testing::Test {
protected:
    Application application{"Winlib Test"};
};

// A length of the design in pixels of the screen, as the forms scale it.
int Scale(int designed)
{
    return ScreenDpi().Scale(designed);
}

// Scales the edges and not the width, because rounding the two separately can differ by a pixel.
// At a factor of 1.25 with halves rounded up, left 10 and width 10 give a right edge of 25, while
// 13 + 13 would give 26.
RECT Designed(int left, int top, int width, int height)
{
    return RECT{Scale(left), Scale(top), Scale(left + width), Scale(top + height)};
}

// The buffer starts zeroed, so a failed call yields an empty string; a class name longer than 63
// characters would come back cut.
std::string ClassOf(HWND window)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

} // namespace

TEST_F(WinlibTest, FormHasDesignedClientSizeAndControlsInDesignOrder)
{
    Form form(TestFormArgs(), TestDesign());
    // The first form made while the Application exists becomes its main form; no call names it.
    EXPECT_EQ(application.MainForm(), &form);
    RECT client{};
    GetClientRect(form.Handle(), &client);
    EXPECT_EQ(client.right, Scale(300));
    EXPECT_EQ(client.bottom, Scale(200));
    EXPECT_EQ(ClassOf(form.Handle()), "WinlibTestForm");
    EXPECT_EQ(form.Caption(), "Test");
    // Single border, system menu only.
    const LONG_PTR style = GetWindowLongPtrA(form.Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    // The mask is tested as a whole: one of the three bits being set is enough to fail.
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

    struct Expected {
        int id;
        RECT rect;
        const char* windowClass;
    };
    // The rectangles are written out as form coordinates instead of being taken from TestDesign,
    // so the arithmetic of Inside is checked too: kFirst is {10, 20} in a group at {8, 8}, hence
    // 18, 28.
    const Expected table[] = {
        {kGroup, Designed(8, 8, 150, 100), "Button"},      {kFirst, Designed(18, 28, 80, 25), "Button"},
        {kSecond, Designed(170, 160, 60, 25), "Button"},   {kText, Designed(170, 20, 120, 17), "Static"},
        {kOwnFont, Designed(170, 70, 120, 33), "Static"},  {kImage, Designed(170, 110, 40, 20), "Static"},
        {kPanel, Designed(0, 191, 9, 9), "KelvarroPanel"},
    };
    for (const Expected& e : table) {
        HWND child = GetDlgItem(form.Handle(), e.id);
        // ASSERT and not EXPECT, since the lines below go on to use the control with this id.
        ASSERT_NE(child, nullptr) << e.id;
        EXPECT_EQ(GetParent(child), form.Handle()) << e.id;
        const RECT r = form.FindControl(e.id)->Bounds();
        EXPECT_EQ(r.left, e.rect.left) << e.id;
        EXPECT_EQ(r.top, e.rect.top) << e.id;
        EXPECT_EQ(r.right, e.rect.right) << e.id;
        EXPECT_EQ(r.bottom, e.rect.bottom) << e.id;
        // Compared without regard to case, as Windows itself treats class names.
        EXPECT_STRCASEEQ(ClassOf(child).c_str(), e.windowClass) << e.id;
    }
    // Positions only for the controls whose size follows their content.
    EXPECT_EQ(form.Get<Label>(kLabel)->Bounds().left, Scale(18));
    // 74 is the group's top, 8, plus the 66 of the design.
    EXPECT_EQ(form.Get<ComboBox>(kCombo)->Bounds().top, Scale(74));
    // The group box is the first child, behind the controls drawn on it.
    EXPECT_EQ(GetWindow(form.Handle(), GW_CHILD), GetDlgItem(form.Handle(), kGroup));
    // Windows sends WM_LBUTTONDBLCLK only to classes with this style. The double-click test sends
    // the message itself and would pass without it, so the style is checked here.
    EXPECT_EQ(GetClassLongPtrA(GetDlgItem(form.Handle(), kPanel), GCL_STYLE) & CS_DBLCLKS, CS_DBLCLKS);
    // Static text: centred, a flat one-pixel frame (no sunken 3-D edge), never a mnemonic.
    const LONG_PTR textStyle = GetWindowLongPtrA(GetDlgItem(form.Handle(), kText), GWL_STYLE);
    // The kind of a static control is a number in the low bits, not a set of flags, so it has to
    // be masked out and compared whole.
    EXPECT_EQ(textStyle & SS_TYPEMASK, SS_CENTER);
    EXPECT_TRUE(textStyle & WS_BORDER);
    EXPECT_FALSE(textStyle & SS_SUNKEN);
    EXPECT_FALSE(GetWindowLongPtrA(GetDlgItem(form.Handle(), kText), GWL_EXSTYLE) &
                 (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE));
    EXPECT_FALSE(form.Get<Image>(kImage)->HasPicture());
    // Get checks the kind of the control as well as its id: kLabel exists but is no Button, so the
    // call throws instead of returning a wrongly typed pointer.
    EXPECT_THROW(form.Get<Button>(kLabel), Exception);
    // Made disabled when the design says so; enabled otherwise.
    EXPECT_FALSE(form.FindControl(kHidden)->IsEnabled());
    EXPECT_TRUE(form.FindControl(kSecond)->IsEnabled());
}

TEST_F(WinlibTest, FormFontAppliesToControlsWithoutTheirOwnAndFollowsItsFaceName)
{
    Form form(TestFormArgs(), TestDesign());
    EXPECT_EQ(form.FindControl(kFirst)->FontName(), "MS Sans Serif");
    EXPECT_EQ(form.FindControl(kOwnFont)->FontName(), "MS Sans Serif");

    // The form answers WM_GETFONT with the font its controls follow.
    EXPECT_EQ(SendMessageA(form.Handle(), WM_GETFONT, 0, 0),
              SendMessageA(form.FindControl(kFirst)->Handle(), WM_GETFONT, 0, 0));

    // Changing the form's face name has to reach the controls that follow the form's font, and
    // leave alone those that have their own. The form is asked for its font again afterwards, as
    // the earlier handle need not be the current one.
    form.SetFontName("Tahoma");
    EXPECT_EQ(FaceNameOf(reinterpret_cast<HFONT>(SendMessageA(form.Handle(), WM_GETFONT, 0, 0))), "Tahoma");
    for (int id : {kGroup, kFirst, kLabel, kCombo, kText}) {
        EXPECT_EQ(form.FindControl(id)->FontName(), "Tahoma") << id;
    }
    // Only the face name was changed, so the height must still be the one the form had before.
    EXPECT_EQ(form.FontDescription().height, -11);
    // Controls with their own font keep it ...
    EXPECT_EQ(form.FindControl(kOwnFont)->FontName(), "MS Sans Serif");
    // The design gives the link no font explicitly, yet it counts as having its own: the underline
    // checked below belongs to that font.
    EXPECT_EQ(form.FindControl(kLink)->FontName(), "MS Sans Serif");
    // ... and change only its face name.
    Control* big = form.FindControl(kOwnFont);
    big->SetFontName("Tahoma");
    EXPECT_EQ(big->FontName(), "Tahoma");
    EXPECT_TRUE(big->OwnFont()->Args().bold);
    EXPECT_EQ(big->OwnFont()->Args().height, -24);
    Control* link = form.FindControl(kLink);
    link->SetFontName("Tahoma");
    EXPECT_TRUE(link->OwnFont()->Args().underline);
    EXPECT_EQ(link->TextColor(), RGB(0, 0, 255));
}

// The expected size is measured independently here, with the label's own window and font, and
// compared after each event that can change it: creation, a new text and a new font on the form.
TEST_F(WinlibTest, LabelSizeFollowsItsText)
{
    Form form(TestFormArgs(), TestDesign());
    Label* label = form.Get<Label>(kLabel);
    // As the label's own window draws its text: the extent and a little room.
    const auto expectFitted = [label](const char* when) {
        const std::string text = label->Text();
        const WindowDc dc(label->Handle());
        // A device context does not come with the window's font selected, so without this step the
        // text would be measured in the wrong one. It is declared after dc and so ends before it,
        // while the context is still held.
        const SelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageA(label->Handle(), WM_GETFONT, 0, 0)));
        SIZE extent{};
        GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc.Get(), &metrics);
        const RECT bounds = label->Bounds();
        // Half an average character and one pixel are added to the text's extent: a text 40 pixels
        // wide in a font with an average width of 6 needs a label of 40 + 3 + 1 = 44.
        EXPECT_EQ(bounds.right - bounds.left, extent.cx + metrics.tmAveCharWidth / 2 + 1) << when;
        EXPECT_EQ(bounds.bottom - bounds.top, metrics.tmHeight) << when;
    };
    expectFitted("as made");
    const RECT before = label->Bounds();
    label->SetText("A much longer label than before");
    const RECT after = label->Bounds();
    // The label grows to the right; its left edge stays where the design put it.
    EXPECT_EQ(after.left, before.left);
    EXPECT_GT(after.right - after.left, before.right - before.left);
    expectFitted("with a new text");
    form.SetFontName("Tahoma");
    expectFitted("in a new font");
}

TEST_F(WinlibTest, ComboBoxKeepsAnObjectPerItem)
{
    Form form(TestFormArgs(), TestDesign());
    ComboBox* combo = form.Get<ComboBox>(kCombo);
    const LONG_PTR style = GetWindowLongPtrA(combo->Handle(), GWL_STYLE);
    // The combo box kind is a number in the two lowest bits: 1 is simple, 2 drop-down, 3 drop-down
    // list. Testing for a single bit would also accept one of the other kinds.
    EXPECT_EQ(style & 3, CBS_DROPDOWNLIST);
    // Only the addresses count, as identities to compare; the values are not read.
    int objects[3] = {};
    EXPECT_EQ(combo->ItemIndex(), -1);
    // Not sorted: the order of adding.
    EXPECT_EQ(combo->AddItem("b", &objects[0]), 0);
    EXPECT_EQ(combo->AddItem("a", &objects[1]), 1);
    EXPECT_EQ(combo->AddItem("c", &objects[2]), 2);
    EXPECT_EQ(combo->Count(), 3);
    EXPECT_EQ(combo->ItemText(1), "a");
    // Indexes run from 0 to Count() - 1. With three items, 2 is the last valid one, and both 3 and
    // -1 give a null object instead of an error.
    EXPECT_EQ(combo->ItemObject(2), &objects[2]);
    EXPECT_EQ(combo->ItemObject(3), nullptr);
    EXPECT_EQ(combo->ItemObject(-1), nullptr);
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->ItemIndex(), 1);
    // An index outside the items does not keep the old selection: it clears it, so item 1 is no
    // longer selected afterwards.
    combo->SetItemIndex(5);
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->Clear();
    EXPECT_EQ(combo->Count(), 0);
}

TEST_F(WinlibTest, TabOrderIsDesignOrderAndEnterPressesTheDefaultButton)
{
    Form form(TestFormArgs(), TestDesign());
    HWND first = GetDlgItem(form.Handle(), kFirst);
    HWND combo = GetDlgItem(form.Handle(), kCombo);
    HWND second = GetDlgItem(form.Handle(), kSecond);
    // Between these two the design has a label, which is no tab stop and is passed over.
    EXPECT_EQ(GetNextDlgTabItem(form.Handle(), first, FALSE), combo);
    EXPECT_EQ(GetNextDlgTabItem(form.Handle(), combo, FALSE), second);
    // The button without a tab stop is skipped.
    EXPECT_EQ(GetNextDlgTabItem(form.Handle(), second, FALSE), first);

    // The low word of the answer is the id of the default button and the high word says that there
    // is one. While that button is disabled the answer is 0, so Enter has nothing to press.
    EXPECT_EQ(SendMessageA(form.Handle(), DM_GETDEFID, 0, 0), MAKELRESULT(kSecond, DC_HASDEFID));
    form.Get<Button>(kSecond)->SetEnabled(false);
    EXPECT_EQ(SendMessageA(form.Handle(), DM_GETDEFID, 0, 0), 0);
    form.Get<Button>(kSecond)->SetEnabled(true);

    int pressed = 0;
    form.Get<Button>(kSecond)->onClick = [&] { ++pressed; };
    form.Show();
    // Enter has to arrive at a control that is not a push button, because in a dialog a focused
    // push button takes the key for itself. From the combo box it goes to the default button,
    // kSecond.
    SetFocus(combo);
    MSG enter{form.Handle(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    enter.hwnd = combo;
    // The message is handed over directly, without running the loop. True means that it has been
    // dealt with and must not be dispatched again; the handler has already run by the time the
    // call returns.
    EXPECT_TRUE(application.PreTranslate(enter));
    EXPECT_EQ(pressed, 1);
}

TEST_F(WinlibTest, ClicksAndDoubleClicksReachTheirHandlers)
{
    Form form(TestFormArgs(), TestDesign());
    int clicks = 0;
    int links = 0;
    int doubleClicks = 0;
    form.Get<Button>(kFirst)->onClick = [&] { ++clicks; };
    form.Get<LinkLabel>(kLink)->onClick = [&] { ++links; };
    form.Get<Panel>(kPanel)->onDblClick = [&] { ++doubleClicks; };

    form.Get<Button>(kFirst)->Click();
    // A static control reports a click to its parent, so the message goes to the form, which must
    // find the link by its id and call its handler.
    SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(kLink, STN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(form.Handle(), kLink)));
    // A double-click, in contrast, goes to the panel's own window, so the panel has to handle it
    // there.
    SendMessageA(GetDlgItem(form.Handle(), kPanel), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(links, 1);
    EXPECT_EQ(doubleClicks, 1);

    form.Get<Button>(kFirst)->SetEnabled(false);
    // A click made by the program respects the disabled state just as one by the mouse would: the
    // count stays at 1.
    form.Get<Button>(kFirst)->Click();
    EXPECT_EQ(clicks, 1);

    // Links and images show the hand cursor.
    EXPECT_EQ(SendMessageA(form.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(GetDlgItem(form.Handle(), kLink)),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    // The handles can be compared because LoadCursor returns the same shared cursor for the same
    // system id.
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_HAND));
}

// Covers the three kinds of exception a handler can throw, and both ways into a handler, by button
// and by panel. None may pass out through the window procedure: each becomes one error box owned
// by the form, and the next handler still runs.
TEST_F(WinlibTest, ExceptionsInHandlersAreShownAndStopThere)
{
    Form form(TestFormArgs(), TestDesign());
    form.Show();
    Button* button = form.Get<Button>(kFirst);
    // A message box holds Click() up until somebody answers it, so the answerer must be in place
    // before the first handler throws.
    testsupport::Answerer answerer;
    button->onClick = [] { throw Exception("Failed to get data for 'SVC_NAME'"); };
    button->Click();
    button->onClick = [] { throw std::runtime_error("out of luck"); };
    button->Click();
    // Not derived from std::exception, so there is no message to take: the box is still shown,
    // with an empty text.
    button->onClick = [] { throw 42; };
    button->Click();
    form.Get<Panel>(kPanel)->onDblClick = [] { throw Exception("from the panel"); };
    SendMessageA(GetDlgItem(form.Handle(), kPanel), WM_LBUTTONDBLCLK, MK_LBUTTON, 0);
    const auto& seen = answerer.Stop();

    // ASSERT guards the loop below, which indexes four entries.
    ASSERT_EQ(seen.size(), 4u);
    const char* texts[] = {"Failed to get data for 'SVC_NAME'", "out of luck", "", "from the panel"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].box.text, texts[i]);
        EXPECT_EQ(seen[i].box.title, "Winlib Test");
        EXPECT_EQ(seen[i].box.owner, form.Handle());
        EXPECT_EQ(seen[i].box.icon, testsupport::Icon::Error);
    }
}

TEST_F(WinlibTest, ClosingTheMainFormEndsTheLoopAndAHideOnCloseFormOnlyHides)
{
    // Made first, so it is the main form, and the form made after it is owned by its window. The
    // Form object outlives its window here, which lets the test read the handle after closing.
    auto main = std::make_unique<Form>(TestFormArgs(), TestDesign());
    FormArgs second = TestFormArgs();
    second.className = "WinlibTestSecond";
    second.hideOnClose = true;
    second.stayOnTop = true;
    Form other(second, {});
    EXPECT_EQ(GetWindow(other.Handle(), GW_OWNER), main->Handle());
    EXPECT_TRUE(GetWindowLongPtrA(other.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);

    int shown = 0;
    other.onShow = [&] { ++shown; };
    other.Show();
    other.Show();
    // onShow runs when a hidden form becomes visible, not on each call: the second Show() finds
    // the form visible and adds nothing, while the one after Close() counts again.
    EXPECT_EQ(shown, 1);
    other.Close();
    EXPECT_FALSE(other.IsVisible());
    ASSERT_NE(other.Handle(), nullptr);
    other.Show();
    EXPECT_EQ(shown, 2);

    // Posted and not sent, so that it waits in the queue until Run() fetches it. Run() then
    // returns because the main form's window is gone; the visible second form does not keep the
    // loop alive.
    PostMessageA(main->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(application.Run(), 0);
    EXPECT_EQ(main->Handle(), nullptr);
    // The owned form went with its owner.
    EXPECT_EQ(other.Handle(), nullptr);
}

namespace {

// A string literal with its embedded NULs.
template <size_t N>
std::string Bytes(const char (&literal)[N])
{
    // N counts the terminator the compiler adds, so it is left off: "a\0b\0\0" has N = 6 and gives
    // the five bytes a, NUL, b, NUL, NUL. Building the string from the bare pointer would stop at
    // the first NUL.
    return std::string(literal, N - 1);
}

} // namespace

// The file dialog reads its filter as NUL-ended strings and stops at an empty one. "a|b" thus
// becomes a, NUL, b and two closing NULs, while an empty filter gives a single NUL: an empty list.
TEST(DialogFilterList, TurnsBarsIntoNulsAndEndsWithTwo)
{
    struct Case {
        std::string filter;
        std::string list;
    };
    const Case cases[] = {
        {"a|b", Bytes("a\0b\0\0")},
        {"Comma-separated file (*.csv)|*.csv", Bytes("Comma-separated file (*.csv)\0*.csv\0\0")},
        {"A (*.a)|*.a|All|*.*", Bytes("A (*.a)\0*.a\0All\0*.*\0\0")},
        {"", Bytes("\0")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogFilterList(c.filter), c.list) << c.filter;
    }
}

TEST_F(WinlibTest, SaveDialogProposesTheNameAndReplacesWithoutAsking)
{
    Form form(TestFormArgs(), TestDesign());
    form.Show();
    const testsupport::TempFolder temporary;
    const std::string folder = temporary.Path() + "\\";
    const std::string existing = folder + "winlib_existing.txt";
    // The stream is a temporary, so the file is written and closed at the end of this statement
    // and is not held open when the dialog is asked to save over it.
    std::ofstream(existing) << "old";

    SaveDialog dialog;
    dialog.defaultExt = "txt";
    dialog.filter = "Text file (*.txt)|*.txt";
    dialog.initialDir = folder;
    dialog.fileName = "proposed";
    {
        testsupport::Answerer answerer({testsupport::SaveAs(existing)});
        EXPECT_TRUE(dialog.Execute(form.Handle()));
        const auto& seen = answerer.Stop();
        // Only the dialog: no question before replacing the existing file.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].isSaveDialog);
        EXPECT_EQ(seen[0].dialog.fileName, "proposed");
        EXPECT_EQ(seen[0].dialog.fileType, "Text file (*.txt)");
        EXPECT_EQ(seen[0].dialog.owner, form.Handle());
    }
    // After a successful run fileName holds the full path chosen, replacing the proposal. The next
    // run therefore starts from this value. Case is ignored, as in Windows file names.
    EXPECT_STRCASEEQ(dialog.fileName.c_str(), existing.c_str());

    // The default extension is added to a name typed without one.
    {
        testsupport::Answerer answerer({testsupport::SaveAs(folder + "winlib_new")});
        EXPECT_TRUE(dialog.Execute(form.Handle()));
    }
    EXPECT_STRCASEEQ(dialog.fileName.c_str(), (folder + "winlib_new.txt").c_str());

    // Cancelled: false, the name stays.
    {
        testsupport::Answerer answerer({testsupport::Press(IDCANCEL)});
        EXPECT_FALSE(dialog.Execute(form.Handle()));
    }
    EXPECT_STRCASEEQ(dialog.fileName.c_str(), (folder + "winlib_new.txt").c_str());

    // A proposed name that is no file name still opens the dialog.
    dialog.fileName = "a:b|c";
    {
        testsupport::Answerer answerer({testsupport::Press(IDCANCEL)});
        EXPECT_FALSE(dialog.Execute(form.Handle()));
        // False alone could also mean that the dialog never opened, which is how the system's
        // dialog treats an invalid initial name. The one recorded dialog shows that it did open
        // and was cancelled.
        EXPECT_EQ(answerer.Stop().size(), 1u);
    }
}

namespace {

struct ShownBox {
    HWND owner;
    std::string text;
    std::string title;
    UINT style;
};
// RecordBox is passed as a plain function pointer and can carry no state, so it records here. The
// list outlives a test, so a test has to clear it before use.
std::vector<ShownBox> shownBoxes;

// Shows nothing and answers at once as if OK had been pressed, so the caller carries on without
// waiting.
int RecordBox(HWND owner, const std::string& text, const std::string& title, UINT style)
{
    shownBoxes.push_back({owner, text, title, style});
    return IDOK;
}

} // namespace

TEST_F(WinlibTest, TheProgramCanNameTheFunctionThatShowsTheBoxes)
{
    Form form(TestFormArgs(), TestDesign());
    shownBoxes.clear();
    SetMessageBoxFunction(&RecordBox);
    Guarded([] { throw Exception("Invalid data type for 'AIR_MODE'"); });
    // The recorder is removed before the first ASSERT: a failed ASSERT leaves the test
    // immediately, and the function would then stay set for the tests that follow.
    SetMessageBoxFunction(nullptr);
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].owner, form.Handle());
    EXPECT_EQ(shownBoxes[0].text, "Invalid data type for 'AIR_MODE'");
    EXPECT_EQ(shownBoxes[0].title, "Winlib Test");
    EXPECT_EQ(shownBoxes[0].style, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

TEST_F(WinlibTest, FormOpensCentredAtItsOpeningWidthAndKnowsItsDesignWidth)
{
    const auto expectCentred = [](const Form& form, const char* which) {
        RECT rect{};
        GetWindowRect(form.Handle(), &rect);
        // Centred on the whole primary screen, not on the area without the taskbar. A window 306
        // wide on a screen of 1920 starts at (1920 - 306) / 2 = 807.
        EXPECT_EQ(rect.left, (GetSystemMetrics(SM_CXSCREEN) - (rect.right - rect.left)) / 2) << which;
        EXPECT_EQ(rect.top, (GetSystemMetrics(SM_CYSCREEN) - (rect.bottom - rect.top)) / 2) << which;
    };
    // The design gives the client area, so it is scaled first and the frame is added afterwards,
    // unscaled. AdjustWindowRectEx moves left and top below zero, which is why the width is right
    // minus left and not right alone.
    RECT designed{0, 0, Scale(300), Scale(200)};
    AdjustWindowRectEx(&designed, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, FALSE, 0);
    const int designWidth = designed.right - designed.left;

    Form asDesigned(TestFormArgs(), TestDesign());
    EXPECT_EQ(asDesigned.Width(), designWidth);
    EXPECT_EQ(asDesigned.DesignWidth(), designWidth);
    expectCentred(asDesigned, "as designed");

    FormArgs narrowArgs = TestFormArgs();
    // Unlike clientWidth, this is the width of the whole window with its frame: the form must
    // measure exactly Scale(150). DesignWidth() still reports the full width, so that a program
    // can widen the form to it later.
    narrowArgs.openingWidth = 150;
    Form narrow(narrowArgs, TestDesign());
    EXPECT_EQ(narrow.Width(), Scale(150));
    EXPECT_EQ(narrow.DesignWidth(), designWidth);
    expectCentred(narrow, "opened narrow");
    // At 170 the button lies beyond the opening width of 150. It is neither moved nor shrunk, and
    // comes into view when the form is widened.
    EXPECT_EQ(narrow.Get<Button>(kSecond)->Bounds().left, Scale(170)) << "the controls keep their designed places";

    RECT before{};
    GetWindowRect(narrow.Handle(), &before);
    narrow.SetWidth(narrow.DesignWidth());
    RECT widened{};
    GetWindowRect(narrow.Handle(), &widened);
    EXPECT_EQ(widened.left, before.left) << "a new width keeps the left edge";
    EXPECT_EQ(narrow.Width(), designWidth);
}

// Controls marked WindowWhenShown have no window until the form first shows. The test changes them
// while they wait, checks that they answer from their own state, then shows the form and checks
// that the new windows took over that state, font, place and order.
TEST_F(WinlibTest, WindowsThatWaitForTheFirstShowingAreMadeThenInTheirStateFontAndPlace)
{
    enum : int {
        kBefore = 31,
        kWaitingLabel = 32,
        kWaitingText = 33,
        kWaitingButton = 34,
        kWaitingCombo = 36,
        kWaitingGroup = 37,
        kWaitingPanel = 38,
        kAfter = 35
    };
    // Waiting and ordinary controls are mixed on purpose of the order check at the end: windows
    // made late have to be placed among those that already exist, not simply after them.
    const std::vector<ControlArgs> design = {
        GroupBoxArgs(kWaitingGroup, {190, 0, 120, 120}, "Later box").WindowWhenShown(),
        ButtonArgs(kBefore, {10, 10, 60, 25}, "Before"),
        LabelArgs(kWaitingLabel, {200, 10, 40, 13}, "Waiting").WindowWhenShown(),
        StaticTextArgs(kWaitingText, {200, 30, 80, 17}, "-").Centred().WindowWhenShown(),
        ButtonArgs(kWaitingButton, {200, 60, 60, 25}, "Later").NoTabStop().WindowWhenShown(),
        ComboBoxArgs(kWaitingCombo, {200, 90, 100, 21}).WindowWhenShown(),
        ButtonArgs(kAfter, {10, 60, 60, 25}, "After"),
        PanelArgs(kWaitingPanel, {0, 100, 9, 9}).WindowWhenShown(),
    };
    FormArgs args = TestFormArgs();
    args.openingWidth = 150;
    Form form(args, design);
    Label* label = form.Get<Label>(kWaitingLabel);
    Button* button = form.Get<Button>(kWaitingButton);
    StaticText* text = form.Get<StaticText>(kWaitingText);
    ComboBox* combo = form.Get<ComboBox>(kWaitingCombo);
    const std::vector<int> waitingIds{kWaitingGroup,  kWaitingLabel, kWaitingText,
                                      kWaitingButton, kWaitingCombo, kWaitingPanel};
    int doubleClicks = 0;
    form.Get<Panel>(kWaitingPanel)->onDblClick = [&doubleClicks] { ++doubleClicks; };

    // Until the form shows, the controls keep their state themselves.
    for (int id : waitingIds) {
        EXPECT_EQ(form.FindControl(id)->Handle(), nullptr) << id;
        EXPECT_EQ(GetDlgItem(form.Handle(), id), nullptr) << id;
    }
    // These changes have no window to go to. Each must be kept by the control and applied when its
    // window is made, including the font name that arrives through the form.
    text->SetText("DVB-C");
    label->SetText("Waiting longer");
    button->SetEnabled(false);
    button->Click(); // no window to click: nothing happens
    form.SetFontName("Tahoma");
    EXPECT_EQ(text->Text(), "DVB-C");
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_EQ(label->FontName(), "Tahoma");
    EXPECT_NE(GetDlgItem(form.Handle(), kBefore), nullptr) << "the others are made at once";
    // The combo box answers as its window would, before and after it is made.
    int objects[3] = {};
    // Adds, selects and clears before the real items, so that an index or object left over from
    // "dropped" would show up in the checks below.
    combo->AddItem("dropped", &objects[0]);
    combo->SetItemIndex(0);
    combo->Clear();
    EXPECT_EQ(combo->Count(), 0);
    EXPECT_EQ(combo->ItemIndex(), -1) << "a cleared box selects nothing";
    EXPECT_EQ(combo->AddItem("b", &objects[0]), 0);
    EXPECT_EQ(combo->AddItem("a", &objects[1]), 1);
    EXPECT_EQ(combo->AddItem("c", &objects[2]), 2);
    // With three items the valid indexes are 0 to 2, so 3 is the first one outside and clears the
    // selection.
    combo->SetItemIndex(3);
    EXPECT_EQ(combo->ItemIndex(), -1) << "an index outside the items selects nothing";
    combo->SetItemIndex(1);
    combo->SetEnabled(false);
    // Run once while the combo box waits and once after its window is made, so both ways of
    // keeping the state must give identical answers, also for indexes outside the items.
    const auto expectComboState = [&](const char* when) {
        EXPECT_EQ(combo->Count(), 3) << when;
        EXPECT_EQ(combo->ItemIndex(), 1) << when;
        EXPECT_EQ(combo->ItemText(0), "b") << when;
        EXPECT_EQ(combo->ItemText(2), "c") << when;
        EXPECT_EQ(combo->ItemText(3), "") << when;
        EXPECT_EQ(combo->ItemObject(1), &objects[1]) << when;
        EXPECT_EQ(combo->ItemObject(-1), nullptr) << when;
        EXPECT_FALSE(combo->IsEnabled()) << when;
    };
    expectComboState("waiting");

    form.Show();
    // Read from the windows themselves and not through the controls, whose own copy of the state
    // could hide that it never reached the window.
    EXPECT_EQ(WindowText(GetDlgItem(form.Handle(), kWaitingText)), "DVB-C");
    EXPECT_EQ(WindowText(GetDlgItem(form.Handle(), kWaitingLabel)), "Waiting longer");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(form.Handle(), kWaitingButton)));
    expectComboState("made");
    EXPECT_EQ(WindowText(GetDlgItem(form.Handle(), kWaitingGroup)), "Later box");
    SendMessageA(GetDlgItem(form.Handle(), kWaitingPanel), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(doubleClicks, 1) << "the panel's window finds the panel";
    EXPECT_EQ(SendMessageA(combo->Handle(), CB_GETCOUNT, 0, 0), 3) << "the items are the window's own";
    EXPECT_EQ(SendMessageA(combo->Handle(), CB_GETCURSEL, 0, 0), 1);
    for (int id : waitingIds) {
        // (A panel shows no text: its window keeps no font.)
        if (id != kWaitingPanel) {
            EXPECT_EQ(form.FindControl(id)->FontName(), "Tahoma") << id;
        }
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(form.Handle(), id))) << id;
    }
    EXPECT_EQ(text->Bounds().left, Scale(200));
    // The top at 30 plus the height of 17, scaled as one edge.
    EXPECT_EQ(text->Bounds().bottom, Scale(47));
    // The label is sized to its text as one made at once would be.
    Form atOnce(TestFormArgs(), {LabelArgs(kWaitingLabel, {200, 10, 40, 13}, "Waiting longer")});
    atOnce.SetFontName("Tahoma");
    EXPECT_EQ(label->Bounds().right - label->Bounds().left,
              atOnce.FindControl(kWaitingLabel)->Bounds().right - atOnce.FindControl(kWaitingLabel)->Bounds().left);
    // The design's order is the z-order and tab order.
    std::vector<int> zOrder;
    // Walks the form's children in z-order. kWaitingLabel must come between kBefore and kAfter,
    // although both of those had windows before it did.
    for (HWND child = GetWindow(form.Handle(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        zOrder.push_back(GetDlgCtrlID(child));
    }
    EXPECT_EQ(zOrder, (std::vector<int>{kWaitingGroup, kBefore, kWaitingLabel, kWaitingText, kWaitingButton,
                                        kWaitingCombo, kAfter, kWaitingPanel}));
    // Showing again makes nothing twice.
    HWND made = text->Handle();
    form.Hide();
    form.Show();
    // The same handle shows that the window was kept; a second one made for the control would have
    // a different handle.
    EXPECT_EQ(text->Handle(), made);
    // A kind whose state lives in its window cannot wait.
    EXPECT_THROW(Form(TestFormArgs(), {LinkLabelArgs(kCombo, {10, 10, 100, 21}, "link").WindowWhenShown()}), Exception);
}

TEST_F(WinlibTest, WaitCursorShowsTheHourglassAndPutsTheCursorBackOnEveryWayOut)
{
    HCURSOR const arrow = LoadCursor(nullptr, IDC_ARROW);
    HCURSOR const hourglass = LoadCursor(nullptr, IDC_WAIT);
    // Sets a known cursor first, so that the comparisons after each scope do not depend on what an
    // earlier test left.
    SetCursor(arrow);
    {
        const WaitCursor busy;
        EXPECT_EQ(GetCursor(), hourglass);
    }
    EXPECT_EQ(GetCursor(), arrow);
    try {
        const WaitCursor busy;
        EXPECT_EQ(GetCursor(), hourglass);
        // Unwinding destroys busy before the handler is entered, so the arrow is already back when
        // the catch block runs.
        throw Exception("failed halfway");
    } catch (const Exception&) {
    }
    EXPECT_EQ(GetCursor(), arrow);
    // Nested: the inner one puts the hourglass of the outer one back.
    {
        const WaitCursor outer;
        {
            // inner finds the hourglass in place and remembers that, while outer remembers the
            // arrow. Ending in reverse order, the first puts back the hourglass and the second the
            // arrow.
            const WaitCursor inner;
        }
        EXPECT_EQ(GetCursor(), hourglass);
    }
    EXPECT_EQ(GetCursor(), arrow);
}
