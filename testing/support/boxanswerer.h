// Answers the modal windows (message boxes, the save dialog) that a test makes
// its own GUI thread show. A helper thread watches for visible "#32770" windows
// of this process, reads each one (texts, buttons, icon; or the save dialog's
// proposed file name and file types) and answers it with the next action of
// its list; windows beyond the list are answered with OK, Cancel or No, so a
// test never hangs on an unexpected box, and it sees them all in Stop().
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testing/support/dialogs.h"
#include "testing/support/windowlookup.h"

namespace testsupport {

struct Seen {
    bool isSaveDialog = false;
    MessageBoxInfo box;    // a message box
    SaveDialogInfo dialog; // a save dialog
};

using Action = std::function<void(HWND window)>;

inline void PressButton(HWND window, int id)
{
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

inline Action Press(int id)
{
    return [id](HWND window) { PressButton(window, id); };
}

// Save dialog: types the file name (empty: keeps the proposed one) and saves.
inline Action SaveAs(const std::string& fileName)
{
    return [fileName](HWND window) {
        if (!fileName.empty()) {
            SendMessageA(FileNameField(window), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileName.c_str()));
        }
        PressButton(window, IDOK);
    };
}

class Answerer {
public:
    explicit Answerer(std::vector<Action> actionList = {}) : actions(std::move(actionList)), worker([this] { Watch(); })
    {}
    ~Answerer() { Stop(); }
    Answerer(const Answerer&) = delete;
    Answerer& operator=(const Answerer&) = delete;

    // Ends the watch and returns every window seen, in order.
    const std::vector<Seen>& Stop()
    {
        stop = true;
        if (worker.joinable()) {
            worker.join();
        }
        return seen;
    }

private:
    HWND FindNewWindow() const
    {
        for (HWND window : TopLevelWindows(GetCurrentProcessId(), "#32770")) {
            if (handled.count(window) == 0) {
                return window;
            }
        }
        return nullptr;
    }

    void Watch()
    {
        while (!stop) {
            HWND window = FindNewWindow();
            if (window == nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            handled.insert(window);
            Seen entry;
            try {
                entry.isSaveDialog = FileNameField(window) != nullptr;
                if (entry.isSaveDialog) {
                    entry.dialog = ReadSaveDialog(window);
                } else {
                    entry.box = ReadMessageBox(window);
                }
            } catch (const std::exception&) {
                // Read what could be read; the answer below still closes it.
            }
            seen.push_back(entry);
            if (next < actions.size()) {
                actions[next++](window);
            } else if (GetDlgItem(window, IDOK) != nullptr) {
                PressButton(window, IDOK);
            } else if (GetDlgItem(window, IDCANCEL) != nullptr) {
                PressButton(window, IDCANCEL);
            } else {
                PressButton(window, IDNO);
            }
        }
    }

    std::vector<Action> actions;
    size_t next = 0;
    std::set<HWND> handled;
    std::vector<Seen> seen;
    std::atomic<bool> stop{false};
    std::thread worker;
};

} // namespace testsupport
