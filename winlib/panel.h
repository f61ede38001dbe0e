// Panel: a plain area without caption or bevel, in the colour of button faces,
// that reports double-clicks (its window class has CS_DBLCLKS).
#pragma once

#include <functional>

#include "winlib/control.h"

namespace winlib {

class Panel : public Control {
public:
    Panel(HWND parent, const ControlArgs& args, const Dpi& dpi);

    std::function<void()> onDblClick;

private:
    // The window finds the panel (its double-clicks) through its user data.
    void WindowMade() override;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

} // namespace winlib
