/*
 * Keeps the one current application and runs its message loop over the forms that have registered
 * with it. Run takes a message, offers it to PreTranslate for keyboard navigation, and translates
 * and dispatches it only if that declined; afterwards it checks whether the focus has moved. Forms
 * are held as plain pointers and are not owned, so a form must be removed before it is destroyed.
 * The free functions at the end also work without an application.
 */
#include "winlib/application.h"

#include <algorithm>

#include <commctrl.h>

#include "winlib/codepage.h"
#include "winlib/dpi.h"
#include "winlib/exception.h"
#include "winlib/form.h"
#include "winlib/paths.h"

namespace winlib {

namespace {

Application* current = nullptr;

} // namespace

Application::Application(std::string applicationTitle) : title(std::move(applicationTitle))
{
    if (current != nullptr) {
        throw Exception("An application exists already");
    }
    // Must come before the resolution is read, because Windows tells a process that is not DPI
    // aware 96 dpi whatever the screen has.
    EnableDpiAwareness();
    dpi = ScreenDpi();
    InitCommonControls();
    // Set last: a constructor that throws runs no destructor, and the pointer would be left on a
    // dead object.
    current = this;
}

Application::~Application()
{
    current = nullptr;
}

Application* Application::Current()
{
    return current;
}

Form* Application::MainForm() const
{
    return mainForm;
}

void Application::AddForm(Form* form)
{
    forms.push_back(form);
    if (mainForm == nullptr) {
        mainForm = form;
    }
}

void Application::RemoveForm(Form* form)
{
    forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
    // No other registered form moves up; the next one added becomes the main form.
    if (mainForm == form) {
        mainForm = nullptr;
    }
}

bool Application::PreTranslate(MSG& message)
{
    if (message.hwnd == nullptr) {
        return false;
    }
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    for (Form* form : forms) {
        if (form->Handle() != nullptr && form->Handle() == root) {
            // IsDialogMessageA dispatches what it handles, so the caller must not dispatch the
            // message again after true.
            return IsDialogMessageA(root, &message) != FALSE;
        }
    }
    return false;
}

void Application::ShowMainForm()
{
    if (mainForm != nullptr && mainForm->Handle() != nullptr) {
        mainForm->Show();
    }
}

int Application::Run()
{
    ShowMainForm();
    MSG message{};
    // GetMessageA gives 0 for WM_QUIT and -1 for an error; comparing with 0 ends the loop on both.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // The push button with the focus, or else the default one, shows the default frame.
        HWND focus = GetFocus();
        // Compared after each message, so the forms are gone through only when the focus has
        // changed.
        if (focus != lastFocus) {
            lastFocus = focus;
            for (Form* form : forms) {
                if (form->Handle() != nullptr && focus != nullptr && IsChild(form->Handle(), focus)) {
                    form->UpdateDefaultButton();
                }
            }
        }
    }
    // For WM_QUIT this is the exit code given to PostQuitMessage.
    return static_cast<int>(message.wParam);
}

std::string ApplicationTitle()
{
    if (current != nullptr) {
        return current->Title();
    }
    return GetBaseName(ModuleFileName(), ActiveAnsiCodePage());
}

HWND ApplicationMainHandle()
{
    if (current == nullptr || current->MainForm() == nullptr) {
        return nullptr;
    }
    return current->MainForm()->Handle();
}

} // namespace winlib
