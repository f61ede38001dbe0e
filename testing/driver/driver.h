// kelvarro_driver: works the real Kelvarro.exe from outside, the way a user
// would, for the end-to-end tests and the demo.
//
// Everything goes through ordinary window messages sent or posted from this
// process to the program's windows: buttons are clicked with BM_CLICK, the
// network box is set with CB_SETCURSEL followed by the CBN_SELCHANGE
// notification a user's choice would send, texts are read with the wide
// messages (which Wine carries across processes), message boxes and the save
// dialog are found as "#32770" windows of the program's process owned by its
// main window. Posted messages never block, so a click that opens a modal box
// returns at once and the box is then waited for.
//
// Every function that waits takes a timeout in milliseconds. Failures (a
// window that does not appear in time, a missing control, a click on a
// disabled button, a process that cannot be started) throw DriverError with a
// message that says what was expected and what was found; GoogleTest reports
// such an exception as a failure of the test with that message.
//
// Texts are narrow strings in the ANSI code page, as the program itself keeps
// them (byte for byte what the program set, carriage returns included).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "app/res/resource.h"
#include "testing/support/dialogs.h"
#include "testing/support/paths.h"
#include "testing/support/processes.h"
#include "testing/support/wait.h"
#include "testing/support/windowlookup.h"
#include "winlib/handles.h"

namespace kdriver {

// Failures of the driver (and of the window readers it builds on).
using DriverError = testsupport::WindowError;

// Default time to wait for a window, a dialog or a process.
constexpr unsigned kDefaultTimeoutMs = 15000;

// Control ids of the program's windows (GetDlgItem on the form), as the
// program itself names them (app/res/resource.h).
namespace ids {
// Main window "TFMain".
constexpr int Button1 = kButton1; // "Import from Anysee Viewer"
constexpr int Button2 = kButton2; // "&About"
constexpr int Button3 = kButton3; // "Create Anysee .tpl"
constexpr int Button4 = kButton4; // "Create Digital Everywhere .reg"
constexpr int Button5 = kButton5; // ".csv"
constexpr int Button6 = kButton6; // "Create DVBLogic .ini"
constexpr int Button7 = kButton7; // "E&xit"
constexpr int ComboBox1 = kComboBox1;
constexpr int StaticText1 = kStaticText1; // active transponder list
constexpr int StaticText2 = kStaticText2; // CNO version
constexpr int StaticText3 = kStaticText3; // active broadcast system
constexpr int Label1 = kLabel1;
constexpr int Label2 = kLabel2;
constexpr int Label3 = kLabel3;
constexpr int Label4 = kLabel4;
constexpr int GroupBox1 = kGroupBox1;
constexpr int GroupBox2 = kGroupBox2;
constexpr int Panel1 = kPanel1;
// About window "TFAbout".
constexpr int AboutStaticText1 = kAboutStaticText1; // title
constexpr int AboutStaticText2 = kAboutStaticText2; // version
constexpr int AboutStaticText3 = kAboutStaticText3; // credit line
constexpr int StaticText4 = kAboutStaticText4;
constexpr int StaticText5 = kAboutStaticText5;
constexpr int StaticText6 = kAboutStaticText6;
constexpr int Image1 = kAboutImage1;

// Standard dialog ids (message boxes and the save dialog).
constexpr int IdOk = IDOK;         // 1
constexpr int IdCancel = IDCANCEL; // 2
constexpr int IdYes = IDYES;       // 6
constexpr int IdNo = IDNO;         // 7
} // namespace ids

// The readers of message boxes and the save dialog (testing/support/dialogs.h).
using testsupport::Icon;
using testsupport::IconName;
using testsupport::IsMessageBox;
using testsupport::IsSaveDialog;
using testsupport::MessageBoxInfo;
using testsupport::ReadMessageBox;
using testsupport::ReadSaveDialog;
using testsupport::SaveDialogInfo;

// ---------------------------------------------------------------------------
// Plain window helpers, usable on any window of any process.

using testsupport::ClassName;
using testsupport::ComboItems;     // CB_GETLBTEXT of every item
using testsupport::ComboSelection; // CB_GETCURSEL: -1 when nothing is selected
using testsupport::TopLevelWindows;
using testsupport::WaitIdle;   // a WM_NULL round trip with the window's thread
using testsupport::WaitUntil;  // polls a condition until it holds or the time is up
using testsupport::WindowText; // WM_GETTEXT, as the window's process answers it
bool IsEnabled(HWND window);
bool IsVisible(HWND window);
RECT WindowRect(HWND window); // outer rectangle, screen coordinates
int WindowWidth(HWND window); // outer width, frame included
// Selects an item as a user would: CB_SETCURSEL, then WM_COMMAND(CBN_SELCHANGE) to the parent.
void ComboSelect(HWND combo, int index, unsigned timeoutMs = kDefaultTimeoutMs);
// Posts BM_CLICK; throws when the button is missing, hidden or disabled (a user could not click it).
void Click(HWND button);
// Posts the mouse messages of a double click at client point (x, y).
void DoubleClick(HWND window, int x, int y);
// ---------------------------------------------------------------------------
// Paths and outside programs.

// The Windows form of a Unix path: "Z:" and the path with / turned into \.
inline std::string WindowsPathOfUnix(const std::string& unixPath)
{
    return testsupport::WindowsPathOf(unixPath);
}
// Runs a Unix shell command line (sh -c) and waits until it has written
// `unixResultFile`, which the command must create last (for example by a
// final mv); Wine gives no handle of a Unix process to wait on.
void RunUnixCommand(const std::string& shellCommand, const std::string& unixResultFile,
                    unsigned timeoutMs = kDefaultTimeoutMs);
// A PNG of the whole X screen, or of a window's outer rectangle, taken with
// ImageMagick's import. The file is written whole or not at all.
void Screenshot(const std::string& unixPngPath, unsigned timeoutMs = kDefaultTimeoutMs);
void Screenshot(HWND window, const std::string& unixPngPath, unsigned timeoutMs = kDefaultTimeoutMs);

// ---------------------------------------------------------------------------
// The running program.

class App {
public:
    // Starts the program (a Windows path or a Z: path) in `workingFolder`
    // (its own folder when empty) and waits until its main window "TFMain" is
    // shown and answers messages.
    explicit App(const std::string& exePath, const std::string& workingFolder = "",
                 unsigned timeoutMs = kDefaultTimeoutMs);
    ~App(); // Stop(), never throws
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Ends the program as a user would: answers open message boxes with
    // No/OK/Cancel and cancels an open save dialog, then closes the main
    // window and waits for the process to end. When it does not end in time
    // the process is terminated and DriverError is thrown.
    void Stop(unsigned timeoutMs = kDefaultTimeoutMs);
    bool IsRunning() const;
    DWORD ProcessId() const { return processId_; }
    DWORD ExitCode() const; // STILL_ACTIVE while it runs; kept after Stop()

    HWND MainWindow() const { return mainWindow_; }
    HWND Control(int id) const; // a control of the main window; throws when missing
    std::string Caption() const { return WindowText(mainWindow_); }
    std::string Text(int id) const { return WindowText(Control(id)); }
    bool IsEnabled(int id) const { return kdriver::IsEnabled(Control(id)); }
    int Width() const { return WindowWidth(mainWindow_); }
    // Waits until the main window's thread is back at its message loop or in a modal loop.
    void WaitIdle(unsigned timeoutMs = kDefaultTimeoutMs) const { kdriver::WaitIdle(mainWindow_, timeoutMs); }

    // Clicks a button of the main window (throws when it is disabled).
    void Click(int id) const;
    // Clicks a button and waits until the command it runs has returned, for
    // commands that are expected to show nothing: false when it has not
    // returned within `timeoutMs` (a box or dialog it shows keeps it running).
    bool ClickAndWaitForCommand(int id, unsigned timeoutMs = 5000) const;
    std::vector<std::string> NetworkItems() const { return ComboItems(Control(ids::ComboBox1)); }
    int NetworkSelection() const { return ComboSelection(Control(ids::ComboBox1)); }
    void SelectNetwork(int index) const { ComboSelect(Control(ids::ComboBox1), index); }
    // Drops files (Windows paths, ANSI) on the main window as the shell does
    // at the end of a drag: WM_DROPFILES with a file list (DROPFILES) that
    // the driver writes into the program's memory. Posted: returns at once.
    void DropFiles(const std::vector<std::string>& windowsPaths) const;
    // Double-clicks Panel1 and waits until the window's width has changed; returns the new width.
    int ToggleWidth(unsigned timeoutMs = kDefaultTimeoutMs) const;

    // The About window: nullptr when it does not exist (it is created hidden at start).
    HWND AboutWindow() const;
    HWND AboutControl(int id) const;
    // Clicks About and waits until the About window is visible; returns it.
    HWND OpenAbout(unsigned timeoutMs = kDefaultTimeoutMs) const;

    // Message boxes: a visible "#32770" of the process with the text static 0xFFFF.
    MessageBoxInfo WaitForMessageBox(unsigned timeoutMs = kDefaultTimeoutMs) const;
    // A box shown now or within `waitMs`; false when none came.
    bool FindMessageBox(MessageBoxInfo* box, unsigned waitMs = 0) const;
    // Clicks a button of the box and waits until the box is gone.
    void Answer(const MessageBoxInfo& box, int buttonId, unsigned timeoutMs = kDefaultTimeoutMs) const;

    // The save dialog: a visible "#32770" of the process with a file-name field.
    SaveDialogInfo WaitForSaveDialog(unsigned timeoutMs = kDefaultTimeoutMs) const;
    bool FindSaveDialog(SaveDialogInfo* dialog, unsigned waitMs = 0) const;
    // Types `fileName` into the file-name field (keeps the proposed name when
    // empty), presses Save and waits until the dialog is gone.
    void Save(const SaveDialogInfo& dialog, const std::string& fileName = "",
              unsigned timeoutMs = kDefaultTimeoutMs) const;
    // Presses Cancel and waits until the dialog is gone.
    void Cancel(const SaveDialogInfo& dialog, unsigned timeoutMs = kDefaultTimeoutMs) const;

    // True when neither a message box nor a save dialog of the program exists
    // once its thread has handled everything sent to it before. A dialog on
    // its way exists (hidden) before its thread answers again, so hidden ones
    // count. After a command, wait for its end first (WaitForCommandEnd):
    // a thread that waits for another program's answer answers too.
    bool NoDialogOpen() const;
    // Waits until a button of the main window is enabled again: a command
    // disables its button from its start to its end.
    void WaitForCommandEnd(int buttonId, unsigned timeoutMs = kDefaultTimeoutMs) const;

private:
    // The program's first top-level dialog window (#32770) for which `isKind`
    // holds, waiting up to `waitMs`; nullptr when there is none.
    HWND FindDialog(bool (*isKind)(HWND), unsigned waitMs) const;
    // " (instead: ...)" naming a box or dialog that is open, for failure messages; "" when none is.
    std::string OpenInstead() const;
    // Waits with `find` for a box or dialog of the kind named `what` and returns it; throws when none comes.
    template <typename Info>
    Info WaitForDialog(bool (App::*find)(Info*, unsigned) const, const char* what, unsigned timeoutMs) const
    {
        Info info;
        if (!(this->*find)(&info, timeoutMs)) {
            throw DriverError(std::string("no ") + what + " within " + std::to_string(timeoutMs) + " ms" +
                              OpenInstead());
        }
        return info;
    }

    // One start of the program, to its main window shown; the failure's
    // words, or nothing when the window showed.
    std::string Start(const std::string& exePath, const std::string& folder, unsigned timeoutMs);

    winlib::KernelHandle process_;
    DWORD processId_ = 0;
    HWND mainWindow_ = nullptr;
    DWORD exitCode_ = STILL_ACTIVE;
};

} // namespace kdriver
