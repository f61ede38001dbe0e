// The application object: its title, its forms and the message loop.
// The first form created is the main form; closing it ends the message loop.
// One application object exists at a time (made by the program entry, or by a
// test); forms work without one too, but then nothing is a main form.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "winlib/dpi.h"

namespace winlib {

class Form;

class Application {
public:
    explicit Application(std::string title);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application being run, or nullptr.
    static Application* Current();

    const std::string& Title() const { return title; }
    // The screen's resolution, read once when the application was made.
    const Dpi& Resolution() const { return dpi; }
    Form* MainForm() const;

    // Shows the main form and paints it at once, without waiting for the
    // message loop (Form::Show): what is made after it no longer delays the
    // first sight.
    void ShowMainForm();
    // Shows the main form and handles messages until it is closed (WM_QUIT).
    // Keyboard navigation (Tab, Enter, Escape, mnemonics) goes through
    // IsDialogMessage of the form that the message is for.
    int Run();

    // Forms register themselves; the first one registered is the main form.
    void AddForm(Form* form);
    void RemoveForm(Form* form);

    // Keyboard handling of one message; true when it was handled.
    bool PreTranslate(MSG& message);

private:
    std::string title;
    Dpi dpi;
    std::vector<Form*> forms;
    Form* mainForm = nullptr;
    HWND lastFocus = nullptr;
};

// Title of the current application; without one, the executable's base name.
std::string ApplicationTitle();
// Window of the current application's main form, or nullptr.
HWND ApplicationMainHandle();

} // namespace winlib
