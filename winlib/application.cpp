#include "winlib/application.h"

#include <algorithm>

#include <commctrl.h>

#include "winlib/dpi.h"
#include "winlib/exception.h"
#include "winlib/form.h"

namespace winlib {

namespace {

Application* current = nullptr;

} // namespace

Application::Application(std::string applicationTitle) : title(std::move(applicationTitle))
{
    if (current != nullptr) {
        throw Exception("An application exists already");
    }
    EnableDpiAwareness();
    InitCommonControls();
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
            return IsDialogMessageA(root, &message) != FALSE;
        }
    }
    return false;
}

int Application::Run()
{
    if (mainForm != nullptr && mainForm->Handle() != nullptr) {
        mainForm->Show();
    }
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (!PreTranslate(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // The push button with the focus, or else the default one, shows the default frame.
        HWND focus = GetFocus();
        if (focus != lastFocus) {
            lastFocus = focus;
            for (Form* form : forms) {
                if (form->Handle() != nullptr && focus != nullptr && IsChild(form->Handle(), focus)) {
                    form->UpdateDefaultButton();
                }
            }
        }
    }
    return static_cast<int>(message.wParam);
}

std::string ApplicationTitle()
{
    if (current != nullptr) {
        return current->Title();
    }
    // The executable's path, in a buffer that grows until the whole path fits.
    std::vector<char> path(MAX_PATH + 1, '\0');
    DWORD length = 0;
    for (;;) {
        length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size() || path.size() >= 32768) {
            break;
        }
        path.resize(path.size() * 2);
    }
    std::string name(path.data(), std::min<size_t>(length, path.size()));
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) {
        name.erase(0, slash + 1);
    }
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

HWND ApplicationMainHandle()
{
    if (current == nullptr || current->MainForm() == nullptr) {
        return nullptr;
    }
    return current->MainForm()->Handle();
}

} // namespace winlib
