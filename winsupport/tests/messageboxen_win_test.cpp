// ShowMessageBox under Wine: a driver thread finds the box, reads its buttons
// and presses one; a window activated on the box's thread while the box is up
// shows what the hook does to dialog items 1, 6 and 7.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "testing/support/wait.h"
#include "testing/support/windowlookup.h"
#include "winsupport/messageboxen.h"

namespace {

using testsupport::WaitForTopLevelWindow;
using testsupport::WaitUntil;

// The buffer starts empty, so a failed read gives an empty text, and a longer title is cut to 255
// characters. For a window of another thread in this process the call sends WM_GETTEXT, so that
// thread must be handling messages, as a message box's own loop does.
std::string TextOf(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

// The texts of the visible dialog items 1, 2, 6 and 7 of a window.
std::map<int, std::string> ButtonTexts(HWND window)
{
    std::map<int, std::string> texts;
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
        const HWND item = GetDlgItem(window, id);
        // Items that are absent or hidden get no entry. Comparing the whole map therefore also
        // checks that a box has no further button among these four: a Yes/No box must give exactly
        // the keys 6 and 7.
        if (item != nullptr && IsWindowVisible(item)) {
            texts[id] = TextOf(item);
        }
    }
    return texts;
}

// A top-level window with buttons 1, 2, 6 and 7 titled in another language,
// made and activated on the calling thread.
class cProbeWindow {
public:
    cProbeWindow()
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "KelvarroHookProbe";
        // Registration succeeds for the first probe only. Later probes find the class already
        // registered and use it, which is why the result is not checked.
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "KelvarroHookProbe", "hook probe", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
        const struct {
            int id;
            const char* text;
        } buttons[] = {{IDOK, "Gut"}, {IDCANCEL, "Abbrechen"}, {IDYES, "Ja"}, {IDNO, "Nein"}};
        int y = 0;
        for (const auto& button : buttons) {
            // For a child window the menu argument carries the control's identifier, which is what
            // GetDlgItem looks for. The buttons are made before the window is activated because
            // the hook renames what it finds at activation.
            CreateWindowExA(0, "BUTTON", button.text, WS_CHILD | WS_VISIBLE, 0, y, 100, 20, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(button.id)), GetModuleHandleA(nullptr),
                            nullptr);
            y += 25;
        }
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        SetActiveWindow(window);
    }
    // Destroys the buttons too. Windows lets only the creating thread destroy a window, so a probe
    // must end on the thread that made it.
    ~cProbeWindow() { DestroyWindow(window); }
    HWND window = nullptr;
};

const std::map<int, std::string> untouchedProbe = {{1, "Gut"}, {2, "Abbrechen"}, {6, "Ja"}, {7, "Nein"}};
// Item 2 keeps its text, since the hook touches only 1, 6 and 7.
const std::map<int, std::string> renamedProbe = {{1, "OK"}, {2, "Abbrechen"}, {6, "Yes"}, {7, "No"}};

// Presses a button of the box with the given title from another thread, after
// noting the box's owner and button texts.
class cBoxDriver {
public:
    // The thread starts at once and keeps the bare title pointer, so the text must stay valid
    // until Join.
    cBoxDriver(const char* boxTitle, int buttonToPress)
        : thread([this, boxTitle, buttonToPress] {
              // "#32770" is the window class of standard dialogs, message boxes included.
              box = WaitForTopLevelWindow("#32770", boxTitle);
              if (box == nullptr) {
                  return;
              }
              // ButtonTexts skips invisible items, so reading before the box is shown would give
              // an empty map.
              WaitUntil([&] { return IsWindowVisible(box) != FALSE; });
              owner = GetWindow(box, GW_OWNER);
              texts = ButtonTexts(box);
              // Everything is noted before this click, because the click closes the box. It is
              // posted, not sent, so the driver does not wait for the box's thread to handle it.
              PostMessageA(GetDlgItem(box, buttonToPress), BM_CLICK, 0, 0);
          })
    {}
    ~cBoxDriver() { Join(); }
    // Waits until the driver is done; box, owner and texts may be read only after that. A second
    // call does nothing, so a test can join early and the destructor can still call it.
    void Join()
    {
        if (thread.joinable()) {
            thread.join();
        }
    }
    HWND box = nullptr;
    HWND owner = nullptr;
    std::map<int, std::string> texts;

private:
    // Declared last so that box, owner and texts are initialized before the thread that writes
    // them starts.
    std::thread thread;
};

class cOwnerWindow {
public:
    cOwnerWindow()
    {
        // STATIC is a system class, so nothing has to be registered.
        window = CreateWindowExA(0, "STATIC", "box owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~cOwnerWindow() { DestroyWindow(window); }
    HWND window;
};

} // namespace

TEST(MessageBoxen, ReturnsTheButtonPressedAndIsOwnedByTheOwner)
{
    const cOwnerWindow owner;
    const struct {
        UINT style;
        int press;
        std::map<int, std::string> texts;
    } cases[] = {
        {MB_OK | MB_ICONINFORMATION, IDOK, {{IDOK, "OK"}}},
        {MB_YESNO | MB_ICONQUESTION, IDYES, {{IDYES, "Yes"}, {IDNO, "No"}}},
        {MB_YESNO | MB_ICONQUESTION, IDNO, {{IDYES, "Yes"}, {IDNO, "No"}}},
        {MB_OK | MB_ICONERROR, IDOK, {{IDOK, "OK"}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A title of its own for each box keeps the driver from finding another case's box.
        const std::string title = "Kelvarro box " + std::to_string(++n);
        // The driver must be running before the box is shown, because ShowMessageBox does not
        // return until a button is pressed.
        cBoxDriver driver(title.c_str(), c.press);
        const int result = ShowMessageBox(owner.window, "Line one\rLine two", title, c.style);
        driver.Join();
        ASSERT_NE(driver.box, nullptr) << title;
        EXPECT_EQ(result, c.press) << title;
        EXPECT_EQ(driver.owner, owner.window) << title;
        EXPECT_EQ(driver.texts, c.texts) << title;
        EXPECT_FALSE(IsWindow(driver.box)) << "the box is gone when it returned";
    }
}

namespace {
// Atomic because the box's thread sets it while the driver thread polls it. The map below needs no
// such care: only the box's thread touches it.
std::atomic<HWND> probeDuringBox{nullptr};
std::map<int, std::string> probeTextsDuringBox;

// Runs on the box's thread inside the box's message loop.
void CALLBACK ActivateProbeWhileBoxIsUp(HWND, UINT, UINT_PTR id, DWORD)
{
    // A timer repeats until it is killed; without this line another tick could make a second
    // probe.
    KillTimer(nullptr, id);
    auto* probe = new cProbeWindow(); // destroyed by the test after the box returned
    probeTextsDuringBox = ButtonTexts(probe->window);
    // Set only after the texts are read. The driver presses OK once it sees this value, so the
    // texts were surely taken while the box was still up.
    probeDuringBox = probe->window;
    // Keeps the object's address with its window, so that DestroyProbe can delete it from the
    // handle alone.
    SetWindowLongPtrA(probe->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(probe));
}

void CALLBACK ShowInnerBox(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    cBoxDriver inner("Kelvarro inner box", IDOK);
    // Runs its own message loop inside the outer box's timer callback, so two hooks are in place
    // until it returns.
    ShowMessageBox(nullptr, "inner", "Kelvarro inner box", MB_OK);
    inner.Join();
    // The probe is made only after the inner box is gone, so its texts show the outer box's hook
    // alone.
    SetTimer(nullptr, 0, 10, ActivateProbeWhileBoxIsUp);
}

void DestroyProbe()
{
    // Taking the handle out leaves null behind, so a repeated call deletes nothing.
    const HWND window = probeDuringBox.exchange(nullptr);
    if (window != nullptr) {
        delete reinterpret_cast<cProbeWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    }
}

// Shows a box, lets timerProc run inside its message loop and presses OK once
// the probe window is up.
void ShowBoxWithProbe(const char* title, TIMERPROC timerProc)
{
    probeDuringBox = nullptr;
    probeTextsDuringBox.clear();
    // A timer without a window belongs to this thread and fires when the thread dispatches
    // messages, which here happens in the box's loop. It must be set first, since the call below
    // blocks.
    SetTimer(nullptr, 0, 50, timerProc);
    std::thread driver([title] {
        const HWND box = WaitForTopLevelWindow("#32770", title);
        WaitUntil([&] { return probeDuringBox.load() != nullptr; });
        if (box != nullptr) {
            PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        }
    });
    ShowMessageBox(nullptr, "outer", title, MB_OK);
    driver.join();
}
} // namespace

TEST(MessageBoxen, HookRenamesItemsOfActivatedWindowsOnlyWhileTheBoxIsUp)
{
    {
        // The inner scope destroys this probe before the box is shown, so the untouched texts are
        // a baseline taken with no hook.
        const cProbeWindow before;
        EXPECT_EQ(ButtonTexts(before.window), untouchedProbe);
    }
    ShowBoxWithProbe("Kelvarro box with probe", ActivateProbeWhileBoxIsUp);
    ASSERT_NE(probeDuringBox.load(), nullptr);
    EXPECT_EQ(probeTextsDuringBox, renamedProbe);
    DestroyProbe();
    {
        const cProbeWindow after;
        EXPECT_EQ(ButtonTexts(after.window), untouchedProbe) << "the hook is removed when the box returns";
    }
}

TEST(MessageBoxen, ABoxInsideABoxLeavesNoHookBehind)
{
    ShowBoxWithProbe("Kelvarro outer box", ShowInnerBox);
    ASSERT_NE(probeDuringBox.load(), nullptr);
    EXPECT_EQ(probeTextsDuringBox, renamedProbe) << "the outer box's hook still works after the inner box";
    DestroyProbe();
    const cProbeWindow after;
    // A hook left by either box would rename this probe's items to "OK", "Yes" and "No".
    EXPECT_EQ(ButtonTexts(after.window), untouchedProbe) << "both hooks are removed";
}
