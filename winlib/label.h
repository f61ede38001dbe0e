// Text controls ("STATIC"):
//  Label       one line of text; left-aligned, its size follows text and font.
//  LinkLabel   a label drawn as a link (own blue, underlined font, hand
//              cursor) that reports clicks.
//  StaticText  text of a fixed size, aligned, with an optional flat
//              one-pixel frame (WS_BORDER).
#pragma once

#include <functional>

#include "winlib/control.h"

namespace winlib {

class Label : public Control {
public:
    Label(HWND parent, const ControlArgs& args, const Dpi& dpi);

protected:
    Label(HWND parent, const ControlArgs& args, const Dpi& dpi, DWORD extraStyle);
    void FontChanged() override;

private:
    bool autoSize; // left-aligned labels only
};

class LinkLabel : public Label {
public:
    LinkLabel(HWND parent, const ControlArgs& args, const Dpi& dpi);

    std::function<void()> onClick;

    void OnCommand(WORD notification) override;
    bool HasHandCursor() const override { return true; }
};

class StaticText : public Control {
public:
    StaticText(HWND parent, const ControlArgs& args, const Dpi& dpi);
};

} // namespace winlib
