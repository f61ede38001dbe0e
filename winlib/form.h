// Form: a top-level window with a single fixed border and only the system menu
// among the border icons, in the colour of button faces, centred on the screen,
// with its controls made from a design table (see controlargs.h). The form owns
// its controls; it destroys its window, and with it theirs, when it is
// destroyed. The first form made while an Application exists is the main form;
// every later form is owned by the main form's window. The form's window
// answers WM_GETFONT with the form's font, which its controls are made in.
//
// Events (std::function, empty = none): onShow runs each time the window is
// about to be shown; onDropFiles, once AcceptDroppedFiles was called, runs
// with the paths of the files dropped on the window.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>

#include "winlib/control.h"
#include "winlib/controlargs.h"
#include "winlib/dpi.h"
#include "winlib/font.h"

namespace winlib {

struct FormArgs {
    std::string className; // the window class, registered on first use
    std::string caption;
    int clientWidth = 0; // at 96 dpi
    int clientHeight = 0;
    // Outer width (frame included, at 96 dpi) that the window opens with, when
    // it is not the design's; the controls keep their designed places.
    int openingWidth = 0;
    FontArgs font; // for every control without a font of its own
    bool stayOnTop = false;
    bool hideOnClose = false; // closing hides the form instead of destroying it
    int iconId = 0;           // icon resource of the caption (IDI_...); 0: none
};

class Form {
public:
    Form(const FormArgs& args, const std::vector<ControlArgs>& design);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // nullptr once the window is destroyed.
    HWND Handle() const { return handle; }

    // The control of that id; throws winlib::Exception when there is none of that type.
    template <class T>
    T* Get(int id) const
    {
        T* control = dynamic_cast<T*>(FindControl(id));
        if (control == nullptr) {
            ThrowNoControl(id);
        }
        return control;
    }
    Control* FindControl(int id) const;
    Control* FindControl(HWND window) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls; }

    // Shows the form, makes the windows of the controls designed to wait for
    // its first showing, and paints it (and brings a visible one to the
    // front); not modal.
    void Show();
    void Hide();
    bool IsVisible() const;
    // As the close box does: hides or destroys the form.
    void Close();

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // Outer width (frame included), screen pixels.
    int Width() const;
    // The outer width that the design's client width gives, screen pixels.
    int DesignWidth() const { return designWidth; }
    // Keeps the left edge where it is.
    void SetWidth(int width);
    // The resolution the form and its controls are scaled to.
    const Dpi& Resolution() const { return dpi; }

    // The form's font: its face name can change; the controls without a font
    // of their own follow it.
    const FontArgs& FontDescription() const { return font->Args(); }
    void SetFontName(const std::string& name);

    // The id of the button that Enter presses: the focused push button, or
    // else the first enabled default button; 0 when there is none.
    int DefaultButtonId() const;
    // Draws the default frame on the button that Enter would press.
    void UpdateDefaultButton();

    // Lets files be dropped on the window (DragAcceptFiles); each drop runs
    // onDropFiles.
    void AcceptDroppedFiles();

    std::function<void()> onShow;
    // The paths of the files of one drop, in the shell's order (ANSI, whole).
    std::function<void(const std::vector<std::string>& paths)> onDropFiles;

private:
    // Messages of the form's window.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    [[noreturn]] static void ThrowNoControl(int id);
    void CreateControls(const std::vector<ControlArgs>& design);
    void MakeWaitingWindows();
    LRESULT ControlColor(HDC dc, HWND control, UINT message, WPARAM wParam, LPARAM lParam);
    void DropFiles(HDROP drop);

    HWND handle = nullptr;
    bool hideOnClose;
    bool isMain = false;
    bool destroying = false;
    HWND savedFocus = nullptr;
    Dpi dpi;
    int designWidth = 0;
    std::unique_ptr<Font> font;
    std::vector<std::unique_ptr<Control>> controls;
};

} // namespace winlib
