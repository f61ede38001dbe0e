// Push button ("BUTTON"). A default button is the one that Enter presses while
// no other button has the focus; it is drawn with the default frame then.
#pragma once

#include <functional>

#include "winlib/control.h"

namespace winlib {

class Button : public Control {
public:
    Button(HWND parent, const ControlArgs& args, const Dpi& dpi);

    bool IsDefault() const { return isDefault; }
    // Shows or removes the default frame (the form calls it as the focus moves).
    void ShowAsDefault(bool asDefault);
    // Presses the button as the user would (nothing happens while it is disabled).
    void Click();

    std::function<void()> onClick;

    void OnCommand(WORD notification) override;

private:
    bool isDefault;
};

class GroupBox : public Control {
public:
    GroupBox(HWND parent, const ControlArgs& args, const Dpi& dpi);
};

} // namespace winlib
