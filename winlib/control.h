// Base of the controls of a form: one child window of the form, made from its
// ControlArgs at the form's resolution. The form owns its controls
// (std::unique_ptr); a control owns its own font, if it has one, and whatever
// its kind needs (an image its bitmap). The window itself is destroyed with the
// form's window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include "winlib/controlargs.h"
#include "winlib/dpi.h"
#include "winlib/font.h"

namespace winlib {

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // nullptr while the window waits for the form's first showing.
    HWND Handle() const { return handle; }
    int Id() const { return id; }

    std::string Text() const;
    void SetText(const std::string& text);
    bool IsEnabled() const;
    void SetEnabled(bool enabled);

    // Position and size in the form's client area, in screen pixels; empty
    // while the window waits.
    RECT Bounds() const;

    // The control's own font; nullptr when it follows the form's font.
    const Font* OwnFont() const { return ownFont.get(); }
    // The face name of the font the control draws with.
    std::string FontName() const;
    // Own-font controls: a new face name; size, style and colour stay.
    void SetFontName(const std::string& name);
    // Text colour (CLR_INVALID: the system's).
    COLORREF TextColor() const;

    // Called by the form.
    void UseFormFont(HFONT font);
    // Makes the window of a control made with windowWhenShown, with the text
    // and enabled state it has now; true when it made one.
    bool MakeWaitingWindow();
    virtual void OnCommand(WORD notification);
    // Owner-drawn controls paint themselves here (WM_DRAWITEM of the form).
    virtual void Draw(HDC, const RECT&) {}
    virtual bool HasHandCursor() const { return false; }

protected:
    // How the window is sized when it is made: as designed, or to fit its
    // caption on one line in its font.
    enum class Sizing { Designed, ToText };
    // The control is made in its own font, or else in its parent's (the
    // parent answers WM_GETFONT).
    Control(HWND parent, const ControlArgs& args, const Dpi& dpi, const char* windowClass, DWORD style,
            Sizing sizing = Sizing::Designed);
    // The size that fits the text on one line in that font, with a little room.
    static SIZE FittedSize(HFONT font, const std::string& text, bool noPrefix);
    // After every change of font (labels follow the text's size).
    virtual void FontChanged() {}
    // After a waiting window has been made: a kind that keeps more than its
    // text and enabled state while it waits hands the rest to the window here.
    virtual void WindowMade() {}

private:
    // What a control whose window waits needs to make it.
    struct WaitingWindow {
        HWND parent;
        ControlArgs args; // its caption and enabled state follow SetText and SetEnabled
        std::string windowClass;
        DWORD style;
        Sizing sizing;
    };
    void MakeWindow(HWND parent, const ControlArgs& args, const char* windowClass, DWORD style, Sizing sizing);
    void ApplyFont(HFONT font);

    int id;
    Dpi resolution;
    HWND handle;
    std::unique_ptr<Font> ownFont;
    std::unique_ptr<WaitingWindow> waiting;
};

// The click of a "STATIC" control with SS_NOTIFY: runs onClick, if any, for
// the notification STN_CLICKED.
void HandleStaticClick(WORD notification, const std::function<void()>& onClick);

} // namespace winlib
