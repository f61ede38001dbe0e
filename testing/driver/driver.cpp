// Works Kelvarro.exe from another process. See driver.h.
#include "testing/driver/driver.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace kdriver {
namespace {

// Does not wait for the message to be handled, so a command that opens a modal box does not hold
// up the driver.
void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what)
{
    testsupport::PostOrThrow(window, message, wParam, lParam, what);
}

// Waits for the window's answer, unlike Post, so it suits queries and settings but not a command
// that may open a modal box.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what)
{
    return testsupport::SendOrThrow(window, message, wParam, lParam, what);
}

using testsupport::Describe;
using testsupport::Widen;

} // namespace

// IsWindowEnabled gives FALSE for a window that is gone as well as for a disabled one. The test
// for existence keeps the two apart, so a closed window is an error and not merely "disabled".
bool IsEnabled(HWND window)
{
    if (!IsWindow(window)) {
        throw DriverError("IsEnabled: " + Describe(window) + " does not exist");
    }
    return IsWindowEnabled(window) != FALSE;
}

// A window counts as visible when it and its parents have the visible style, even if other windows
// cover it on the screen.
bool IsVisible(HWND window)
{
    if (!IsWindow(window)) {
        throw DriverError("IsVisible: " + Describe(window) + " does not exist");
    }
    return IsWindowVisible(window) != FALSE;
}

// The rectangle is in screen coordinates and includes the frame, which is what Screenshot needs to
// cut a window out of a picture of the whole screen.
RECT WindowRect(HWND window)
{
    RECT rect = {};
    if (!GetWindowRect(window, &rect)) {
        throw DriverError("GetWindowRect failed on " + Describe(window));
    }
    return rect;
}

int WindowWidth(HWND window)
{
    const RECT rect = WindowRect(window);
    // `right` lies one past the last column, so no 1 is added: from 100 to 740 the width is 640.
    return rect.right - rect.left;
}

// Selects an item and tells the parent about it, as a user's choice would. Throws when the box is
// gone or disabled or has no such item.
void ComboSelect(HWND combo, int index, unsigned timeoutMs)
{
    if (!IsEnabled(combo)) {
        throw DriverError("ComboSelect: the box is disabled");
    }
    const auto count = Send(combo, CB_GETCOUNT, 0, 0, "CB_GETCOUNT");
    // -1 has to be refused here, because CB_SETCURSEL takes it as a request to clear the
    // selection.
    if (index < 0 || index >= count) {
        throw DriverError("ComboSelect: index " + std::to_string(index) + " but the box has " + std::to_string(count) +
                          " items");
    }
    // CB_SETCURSEL changes the box but sends no CBN_SELCHANGE; without the message posted below,
    // the program would not learn of the choice.
    Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0, "CB_SETCURSEL");
    HWND parent = GetParent(combo);
    const auto id = static_cast<WORD>(GetDlgCtrlID(combo));
    // The low word holds the control's id and the high word the notification code, as when the box
    // itself notifies its parent.
    Post(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo),
         "WM_COMMAND(CBN_SELCHANGE)");
    WaitIdle(parent, timeoutMs);
}

// Returns as soon as the click is queued, so the caller has to wait for whatever the click causes.
// A button that a user could not click is an error.
void Click(HWND button)
{
    if (!IsWindow(button)) {
        throw DriverError("Click: " + Describe(button) + " does not exist");
    }
    if (!IsWindowVisible(button)) {
        throw DriverError("Click: \"" + WindowText(button) + "\" is hidden");
    }
    if (!IsWindowEnabled(button)) {
        throw DriverError("Click: \"" + WindowText(button) + "\" is disabled");
    }
    // A sent BM_CLICK returns after the button's command has run; if the command opened a modal
    // box, the driver would be stuck until the box closed.
    Post(button, BM_CLICK, 0, 0, "BM_CLICK");
}

// Posts the sequence Windows gives for a double click, in which the second press arrives as
// WM_LBUTTONDBLCLK and not as another WM_LBUTTONDOWN. x and y are client coordinates of the
// window. The messages may still be waiting in the queue when this returns.
void DoubleClick(HWND window, int x, int y)
{
    const LPARAM point = MAKELPARAM(x, y);
    Post(window, WM_LBUTTONDOWN, MK_LBUTTON, point, "WM_LBUTTONDOWN");
    Post(window, WM_LBUTTONUP, 0, point, "WM_LBUTTONUP");
    Post(window, WM_LBUTTONDBLCLK, MK_LBUTTON, point, "WM_LBUTTONDBLCLK");
    Post(window, WM_LBUTTONUP, 0, point, "WM_LBUTTONUP");
}

// ---------------------------------------------------------------------------

void RunUnixCommand(const std::string& shellCommand, const std::string& unixResultFile, unsigned timeoutMs)
{
    // The appearance of this file is the sign that the command is done, so the command must give
    // the file its name when the contents are complete.
    const std::string resultFile = WindowsPathOfUnix(unixResultFile);
    // Has to come before the start: a file left by an earlier command would end the wait at once.
    DeleteFileA(resultFile.c_str());
    // Wine hands the command line to the Unix program split as Windows would
    // split it: the shell command is one quoted argument.
    std::string quoted;
    for (char c : shellCommand) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    std::string commandLine = "/bin/sh -c \"" + quoted + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    // The command line parameter is a pointer to writable memory, hence the address of the
    // string's first character and not c_str().
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        throw DriverError("cannot start /bin/sh (error " + std::to_string(GetLastError()) + ") for: " + shellCommand);
    }
    // Not waited on: Wine gives no handle that tells when a Unix program ends.
    const winlib::KernelHandle thread(info.hThread);
    const winlib::KernelHandle process(info.hProcess);
    if (!WaitUntil([&] { return GetFileAttributesA(resultFile.c_str()) != INVALID_FILE_ATTRIBUTES; }, timeoutMs, 50)) {
        throw DriverError("the shell command did not write " + unixResultFile + " within " + std::to_string(timeoutMs) +
                          " ms: " + shellCommand);
    }
}

namespace {
// `crop` goes into the command as it stands: empty for the whole screen, or the options that cut
// out a window. The shell gets the path in single quotes, so the path must not contain one.
void TakeScreenshot(const std::string& crop, const std::string& unixPngPath, unsigned timeoutMs)
{
    const std::string temporary = unixPngPath + ".part";
    // mv runs after import has succeeded and gives the finished picture its final name, the one
    // RunUnixCommand waits for, so a half-written file is not taken for the result. The "png:"
    // prefix sets the format, which the ending ".part" does not tell. Date and time are left out
    // of the file, so they cannot make equal pictures differ.
    const std::string command = "import -window root " + crop +
                                " -define png:exclude-chunks=date,time 'png:" + temporary + "' && mv '" + temporary +
                                "' '" + unixPngPath + "'";
    RunUnixCommand(command, unixPngPath, timeoutMs);
}
} // namespace

void Screenshot(const std::string& unixPngPath, unsigned timeoutMs)
{
    TakeScreenshot("", unixPngPath, timeoutMs);
}

void Screenshot(HWND window, const std::string& unixPngPath, unsigned timeoutMs)
{
    // Throws for a missing window before any waiting is done. The crop uses this rectangle, so the
    // window must keep its place and size until the picture is taken.
    const RECT rect = WindowRect(window);
    // Let the window finish painting before the picture is taken.
    WaitIdle(window, timeoutMs);
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    WaitIdle(window, timeoutMs);
    // Another process takes the picture from the root window, so what the program has drawn needs
    // time to reach the display.
    Sleep(500);
    // The geometry is width x height + left + top: a window from (100, 50) to (740, 530) gives
    // "-crop 640x480+100+50". "+repage" drops the offset, so the result is a picture of the
    // window's size alone.
    const std::string crop = "-crop " + std::to_string(rect.right - rect.left) + "x" +
                             std::to_string(rect.bottom - rect.top) + "+" + std::to_string(rect.left) + "+" +
                             std::to_string(rect.top) + " +repage";
    TakeScreenshot(crop, unixPngPath, timeoutMs);
}

// ---------------------------------------------------------------------------

App::App(const std::string& exePath, const std::string& workingFolder, unsigned timeoutMs)
{
    std::string folder = workingFolder;
    if (folder.empty()) {
        // Either kind of slash counts, and the last one decides: "C:\app\Kelvarro.exe" gives
        // "C:\app". A bare file name leaves the folder empty.
        const auto slash = exePath.find_last_of("\\/");
        if (slash != std::string::npos) {
            folder = exePath.substr(0, slash);
        }
    }
    // Once in hundreds of starts under Wine, the program ended at once with
    // exit code 0 and no window (most likely it found no desktop for its
    // window, and so none for its error box either, while the desktop
    // process of the last program was closing down). Such a start is tried
    // once more, and says so; any other failure is reported at once.
    constexpr int kStarts = 2;
    for (int start = 1;; ++start) {
        const std::string failure = Start(exePath, folder, timeoutMs);
        if (failure.empty()) {
            break;
        }
        // Start has stored the exit code of the failed attempt. A program that showed no window in
        // time was terminated with code 1, so it is not started again; an end with code 0 at the
        // first attempt is.
        if (start == kStarts || exitCode_ != 0) {
            throw DriverError(failure);
        }
        std::fprintf(stderr, "%s; starting it once more\n", failure.c_str());
        Sleep(500);
    }
    WaitIdle();
}

// Makes one attempt and returns an empty string on success, else the reason for the failure. After
// success process_ stays open for Stop; after a failure it is closed. A process that cannot be
// created throws, so the constructor does not try it again.
std::string App::Start(const std::string& exePath, const std::string& folder, unsigned timeoutMs)
{
    // The constructor may call this twice, and nothing of the first attempt may remain.
    mainWindow_ = nullptr;
    exitCode_ = STILL_ACTIVE;
    testsupport::StartedProcess started = testsupport::StartProcess(exePath, "", folder);
    if (!started.handle) {
        throw DriverError("cannot start " + exePath + " (error " + std::to_string(GetLastError()) + ")");
    }
    process_ = std::move(started.handle);
    processId_ = started.id;
    const bool shown = WaitUntil(
        [&] {
            const auto windows = TopLevelWindows(processId_, "TFMain");
            if (!windows.empty()) {
                mainWindow_ = windows.front();
            }
            // An ended process ends the wait as well, so an early exit is reported without using
            // up the timeout. `shown` can therefore be true with no window, which is why
            // mainWindow_ is tested too.
            return mainWindow_ != nullptr || !IsRunning();
        },
        timeoutMs);
    if (shown && mainWindow_) {
        // The window shows before the controls that wait for its first
        // showing are made: a message it answers comes after them.
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(mainWindow_, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &answer);
        return std::string();
    }
    // Kept before the process is terminated, because it chooses between the two messages below.
    const bool running = IsRunning();
    if (running) {
        TerminateProcess(process_.Get(), 1);
        // TerminateProcess returns before the process has ended, and until then its exit code
        // would read as STILL_ACTIVE.
        WaitForSingleObject(process_.Get(), 5000);
    }
    // Has to be read while the handle is open; from then on ExitCode gives this stored value.
    exitCode_ = ExitCode();
    process_.Close();
    return running ? "the main window \"TFMain\" of " + exePath + " did not show within " + std::to_string(timeoutMs) +
                         " ms"
                   : exePath + " ended at start with exit code " + std::to_string(exitCode_);
}

// A destructor is noexcept by default, so an exception leaving it would end the driver's process.
// To learn that the program had to be terminated, call Stop directly.
App::~App()
{
    try {
        Stop();
    } catch (const std::exception&) {
        // Stop has terminated the process already; nothing more can be done here.
    }
}

// Waits 0 ms on the handle and does not look at the exit code, since a program may end with 259,
// the value of STILL_ACTIVE. Without a process the answer is false.
bool App::IsRunning() const
{
    return process_ && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

// Asks the system while the handle is open and otherwise gives the code that Start or Stop stored.
// While the program runs the result is STILL_ACTIVE.
DWORD App::ExitCode() const
{
    DWORD code = exitCode_;
    if (process_) {
        GetExitCodeProcess(process_.Get(), &code);
    }
    return code;
}

// Closes dialogs, then the main window, and terminates the program if it still does not end.
// Calling it again does nothing, as process_ is closed by then. The timeout applies to the dialogs
// and again to the end of the process, so the call can take about twice as long, and up to 5
// seconds more after a termination.
void App::Stop(unsigned timeoutMs)
{
    if (!process_) {
        return;
    }
    std::string problem;
    if (IsRunning()) {
        // Close what is open, as a user would, until no box or dialog is left.
        const DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps round: from 0xFFFFFF00 to
        // 0x100 it is 0x200, or 512 ms.
        while (IsRunning() && GetTickCount() - start < timeoutMs) {
            // Listed anew in each round, since closing one dialog may bring up another.
            auto dialogs = TopLevelWindows(processId_, "#32770");
            if (dialogs.empty()) {
                break;
            }
            for (HWND dialog : dialogs) {
                if (IsMessageBox(dialog)) {
                    // The first visible button in this order is clicked, so a question that offers
                    // No is answered with No, and OK is left for a box with neither No nor Cancel.
                    for (int id : {ids::IdNo, ids::IdCancel, ids::IdOk}) {
                        HWND button = GetDlgItem(dialog, id);
                        if (button && IsWindowVisible(button)) {
                            // Posted without Post, which would throw: the box may have closed
                            // since it was listed.
                            PostMessageW(button, BM_CLICK, 0, 0);
                            break;
                        }
                    }
                } else {
                    // This is what a dialog gets when its Cancel button is clicked.
                    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                }
            }
            Sleep(100);
        }
        // Comes after the dialogs, because a modal dialog keeps its owner disabled and runs its
        // own message loop until it is closed.
        if (mainWindow_ && IsWindow(mainWindow_)) {
            PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(process_.Get(), timeoutMs) != WAIT_OBJECT_0) {
            TerminateProcess(process_.Get(), 1);
            WaitForSingleObject(process_.Get(), 5000);
            // Kept and not thrown here, so that the exit code is stored and the handle closed
            // first.
            problem = "the program did not end within " + std::to_string(timeoutMs) +
                      " ms after its main window was closed; it was terminated";
        }
    }
    // Stored before the handle is closed, so that ExitCode can still answer after Stop.
    GetExitCodeProcess(process_.Get(), &exitCode_);
    process_.Close();
    mainWindow_ = nullptr;
    if (!problem.empty()) {
        throw DriverError(problem);
    }
}

// GetDlgItem looks at direct children, so a control that sits inside another control is not found
// through the main window.
HWND App::Control(int id) const
{
    HWND control = GetDlgItem(mainWindow_, id);
    if (!control) {
        throw DriverError("the main window has no control with id " + std::to_string(id));
    }
    return control;
}

void App::Click(int id) const
{
    // Qualified because the member function hides the free function of the same name.
    kdriver::Click(Control(id));
}

// True when the command has run to its end in time. False means that the time ran out or the
// sending failed, and the command may still be running. A command that opens a modal box does not
// return until the box closes, so use Click for those.
bool App::ClickAndWaitForCommand(int id, unsigned timeoutMs) const
{
    const HWND button = Control(id);
    if (!IsWindowVisible(button) || !IsWindowEnabled(button)) {
        throw DriverError("ClickAndWaitForCommand: \"" + WindowText(button) + "\" is hidden or disabled");
    }
    // Sent, not posted: the button notifies the window, and the command runs,
    // before the call returns.
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

// Does the shell's part of a drop: builds the block that WM_DROPFILES refers to, puts it into the
// program's memory and posts the message. The block must be there because an address from the
// driver means nothing in another process.
void App::DropFiles(const std::vector<std::string>& windowsPaths) const
{
    // The shell drops files only on a window that takes them (DragAcceptFiles).
    if ((GetWindowLongW(mainWindow_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0) {
        throw DriverError("DropFiles: the main window does not take dropped files (no WS_EX_ACCEPTFILES)");
    }
    // DROPFILES, then each path with its NUL, then the NUL that ends the list.
    DROPFILES header{};
    // The offset from the start of the block to the first path, which follows the header directly.
    header.pFiles = sizeof header;
    header.pt = POINT{20, 20};
    header.fNC = FALSE;
    // FALSE says that the paths are ANSI strings, which fits the bytes of std::string added below.
    header.fWide = FALSE;
    std::string list(reinterpret_cast<const char*>(&header), sizeof header);
    for (const std::string& path : windowsPaths) {
        list += path;
        list += '\0';
    }
    // For "C:\a" and "C:\b" the list takes 5 + 5 + 1 = 11 bytes after the header. Without this
    // last NUL the reader would not know where to stop.
    list += '\0';
    // The program's DragQueryFile reads the list in its own memory; its
    // DragFinish cannot free memory the driver made, which stays until it ends.
    void* remote = VirtualAllocEx(process_.Get(), nullptr, list.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    SIZE_T written = 0;
    if (remote == nullptr || !WriteProcessMemory(process_.Get(), remote, list.data(), list.size(), &written) ||
        written != list.size()) {
        throw DriverError("DropFiles: the file list cannot be written into the program (error " +
                          std::to_string(GetLastError()) + ")");
    }
    if (!PostMessageA(mainWindow_, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0)) {
        throw DriverError("DropFiles: WM_DROPFILES cannot be posted (error " + std::to_string(GetLastError()) + ")");
    }
}

// Returns the new width, or throws when the width has not changed in time.
int App::ToggleWidth(unsigned timeoutMs) const
{
    // Has to be read before the double click, or the change could already be part of it.
    const int before = Width();
    DoubleClick(Control(ids::Panel1), 4, 4);
    if (!WaitUntil([&] { return Width() != before; }, timeoutMs)) {
        throw DriverError("a double click on Panel1 left the width at " + std::to_string(before));
    }
    // The wait above ends at the first change, so the width is read again once the program has
    // settled.
    WaitIdle();
    return Width();
}

HWND App::AboutWindow() const
{
    const auto windows = TopLevelWindows(processId_, "TFAbout", true);
    return windows.empty() ? nullptr : windows.front();
}

HWND App::AboutControl(int id) const
{
    HWND about = AboutWindow();
    if (!about) {
        throw DriverError("there is no About window \"TFAbout\"");
    }
    HWND control = GetDlgItem(about, id);
    if (!control) {
        throw DriverError("the About window has no control with id " + std::to_string(id));
    }
    return control;
}

// The click is posted, so the window shows some time after it and has to be polled for. The
// timeout applies to that wait and again to the WaitIdle that follows.
HWND App::OpenAbout(unsigned timeoutMs) const
{
    Click(ids::Button2);
    HWND about = nullptr;
    if (!WaitUntil(
            [&] {
                const auto windows = TopLevelWindows(processId_, "TFAbout");
                about = windows.empty() ? nullptr : windows.front();
                return about != nullptr;
            },
            timeoutMs)) {
        throw DriverError("the About window did not show within " + std::to_string(timeoutMs) + " ms");
    }
    WaitIdle(timeoutMs);
    return about;
}

// Returns the first dialog that isKind accepts, or null when the time is up, which is no error
// here. Message boxes and save dialogs share the window class "#32770", so the class alone cannot
// tell them apart.
HWND App::FindDialog(bool (*isKind)(HWND), unsigned waitMs) const
{
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : TopLevelWindows(processId_, "#32770")) {
                if (isKind(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        waitMs);
    return found;
}

namespace {

// The info of a found dialog, read when asked for; false when none was found.
template <typename Info>
bool ReadFound(HWND found, Info* info, Info (*read)(HWND))
{
    if (!found) {
        return false;
    }
    // `info` may be null when the caller just wants to know whether the dialog is there.
    if (info) {
        *info = read(found);
    }
    return true;
}

// Clicks a button of a dialog and waits until the dialog is destroyed; false
// when it stays. A dialog is hidden first and destroyed when its modal loop
// has ended, so that from then on the program's thread is past the dialog.
bool ClickAndWaitForClose(HWND dialog, HWND button, unsigned timeoutMs)
{
    // Also catches a null button: Save and Cancel pass on GetDlgItem's result unchecked, and Click
    // throws for a window that does not exist.
    Click(button);
    return WaitUntil([&] { return !IsWindow(dialog); }, timeoutMs);
}

} // namespace

// Gives the tail of an error message, naming the first message box or save dialog found open, or
// nothing when there is none.
std::string App::OpenInstead() const
{
    for (HWND window : TopLevelWindows(processId_, "#32770")) {
        if (IsMessageBox(window)) {
            return " (instead: " + ReadMessageBox(window).Describe() + ")";
        }
        if (IsSaveDialog(window)) {
            return " (instead: a save dialog)";
        }
    }
    return "";
}

bool App::FindMessageBox(MessageBoxInfo* box, unsigned waitMs) const
{
    return ReadFound(FindDialog(&IsMessageBox, waitMs), box, &ReadMessageBox);
}

MessageBoxInfo App::WaitForMessageBox(unsigned timeoutMs) const
{
    return WaitForDialog<MessageBoxInfo>(&App::FindMessageBox, "message box", timeoutMs);
}

void App::Answer(const MessageBoxInfo& box, int buttonId, unsigned timeoutMs) const
{
    // If the box has closed since it was read, GetDlgItem gives null and the call throws instead
    // of waiting.
    HWND button = GetDlgItem(box.window, buttonId);
    if (!button || !IsWindowVisible(button)) {
        throw DriverError("the " + box.Describe() + " has no button " + std::to_string(buttonId));
    }
    if (!ClickAndWaitForClose(box.window, button, timeoutMs)) {
        throw DriverError("the message box did not close after a click on button " + std::to_string(buttonId));
    }
}

bool App::FindSaveDialog(SaveDialogInfo* dialog, unsigned waitMs) const
{
    return ReadFound(FindDialog(&IsSaveDialog, waitMs), dialog, &ReadSaveDialog);
}

SaveDialogInfo App::WaitForSaveDialog(unsigned timeoutMs) const
{
    return WaitForDialog<SaveDialogInfo>(&App::FindSaveDialog, "save dialog", timeoutMs);
}

// An empty file name keeps the one the dialog proposes.
void App::Save(const SaveDialogInfo& dialog, const std::string& fileName, unsigned timeoutMs) const
{
    if (!fileName.empty()) {
        HWND field = testsupport::FileNameField(dialog.window);
        const std::wstring wide = Widen(fileName);
        // The system copies the text of WM_SETTEXT from one process to the other, so a local
        // string will do, unlike the block in DropFiles.
        Send(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), "WM_SETTEXT");
        // Read back, because otherwise a name the field had cut or altered would be noticed only
        // as a missing file.
        if (WindowText(field) != fileName) {
            throw DriverError("the file-name field did not take \"" + fileName + "\"");
        }
    }
    if (!ClickAndWaitForClose(dialog.window, GetDlgItem(dialog.window, IDOK), timeoutMs)) {
        // The dialog itself may show a box (a replace prompt, an invalid name).
        throw DriverError("the save dialog did not close after Save" + OpenInstead());
    }
}

void App::Cancel(const SaveDialogInfo& dialog, unsigned timeoutMs) const
{
    if (!ClickAndWaitForClose(dialog.window, GetDlgItem(dialog.window, IDCANCEL), timeoutMs)) {
        throw DriverError("the save dialog did not close after Cancel");
    }
}

bool App::NoDialogOpen() const
{
    // Messages posted earlier may still be about to open a dialog, so the program is given time to
    // work through them first.
    WaitIdle();
    for (HWND window : TopLevelWindows(processId_, "#32770", true)) {
        if (IsMessageBox(window) || IsSaveDialog(window)) {
            return false;
        }
    }
    return true;
}

// Relies on the program keeping the button disabled while its command runs. Call it once the
// command has begun: a button that is still enabled, because a posted click has not been handled
// yet, ends the wait at once.
void App::WaitForCommandEnd(int buttonId, unsigned timeoutMs) const
{
    if (!WaitUntil([&] { return IsEnabled(buttonId); }, timeoutMs)) {
        throw DriverError("button " + std::to_string(buttonId) + " was not enabled again within " +
                          std::to_string(timeoutMs) + " ms");
    }
}

} // namespace kdriver
