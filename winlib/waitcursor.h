// The hourglass while the program works: WaitCursor shows the system's wait
// cursor (IDC_WAIT) for its life and puts the cursor it replaced back when it
// ends, on every way out of the scope (return, exception). The work holds the
// message loop up meanwhile, so nothing sets another cursor in between.
//
//     {
//         winlib::WaitCursor busy;
//         channelList.LoadFromViewer();
//     }
#pragma once

#include <windows.h>

namespace winlib {

class WaitCursor {
public:
    WaitCursor() noexcept : previous(SetCursor(LoadCursor(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous;
};

} // namespace winlib
