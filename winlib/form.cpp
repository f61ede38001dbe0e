#include "winlib/form.h"

#include "winlib/application.h"
#include "winlib/button.h"
#include "winlib/combobox.h"
#include "winlib/dpi.h"
#include "winlib/exception.h"
#include "winlib/exceptiondisplay.h"
#include "winlib/image.h"
#include "winlib/label.h"
#include "winlib/panel.h"

namespace winlib {

namespace {

const DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

void RegisterFormClass(const FormArgs& args, WNDPROC windowProc)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExA(instance, args.className.c_str(), &windowClass) != FALSE) {
        return;
    }
    windowClass = WNDCLASSEXA{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = args.className.c_str();
    if (args.iconId != 0) {
        windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(args.iconId));
    }
    if (RegisterClassExA(&windowClass) == 0) {
        throw Exception("Failed to register the window class " + args.className);
    }
}

std::unique_ptr<Control> MakeControl(HWND parent, const ControlArgs& args)
{
    switch (args.kind) {
    case ControlKind::Button: return std::make_unique<Button>(parent, args);
    case ControlKind::GroupBox: return std::make_unique<GroupBox>(parent, args);
    case ControlKind::Label: return std::make_unique<Label>(parent, args);
    case ControlKind::LinkLabel: return std::make_unique<LinkLabel>(parent, args);
    case ControlKind::StaticText: return std::make_unique<StaticText>(parent, args);
    case ControlKind::ComboBox: return std::make_unique<ComboBox>(parent, args);
    case ControlKind::Panel: return std::make_unique<Panel>(parent, args);
    case ControlKind::Image: return std::make_unique<Image>(parent, args);
    }
    throw Exception("Unknown kind of control " + std::to_string(args.id));
}

} // namespace

Form::Form(const FormArgs& args, const std::vector<ControlArgs>& design)
    : hideOnClose(args.hideOnClose),
      font(std::make_unique<Font>(args.font))
{
    RegisterFormClass(args, &Form::WindowProc);

    RECT outer{0, 0, Scale(args.clientWidth), Scale(args.clientHeight)};
    const DWORD exStyle = args.stayOnTop ? WS_EX_TOPMOST : 0;
    AdjustWindowRectEx(&outer, kFormStyle, FALSE, exStyle);
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;

    HWND owner = ApplicationMainHandle();
    CreateWindowExA(exStyle, args.className.c_str(), args.caption.c_str(), kFormStyle, left, top, width, height, owner,
                    nullptr, GetModuleHandleA(nullptr), this);
    if (handle == nullptr) {
        throw Exception("Failed to create the window " + args.className);
    }
    try {
        CreateControls(design);
        if (Application* application = Application::Current()) {
            application->AddForm(this);
            isMain = application->MainForm() == this;
        }
    } catch (...) {
        destroying = true;
        DestroyWindow(handle);
        throw;
    }
}

Form::~Form()
{
    destroying = true;
    if (Application* application = Application::Current()) {
        application->RemoveForm(this);
    }
    if (handle != nullptr) {
        DestroyWindow(handle);
    }
}

void Form::CreateControls(const std::vector<ControlArgs>& design)
{
    for (const ControlArgs& args : design) {
        controls.push_back(MakeControl(handle, args));
        controls.back()->UseFormFont(font->Handle());
    }
}

Control* Form::FindControl(int id) const
{
    for (const auto& control : controls) {
        if (control->Id() == id) {
            return control.get();
        }
    }
    return nullptr;
}

Control* Form::FindControl(HWND window) const
{
    if (window == nullptr) {
        return nullptr;
    }
    for (const auto& control : controls) {
        if (control->Handle() == window) {
            return control.get();
        }
    }
    return nullptr;
}

void Form::ThrowNoControl(int id)
{
    throw Exception("The form has no such control " + std::to_string(id));
}

void Form::Show()
{
    if (!IsWindowVisible(handle)) {
        ShowWindow(handle, SW_SHOWNORMAL);
    }
    SetForegroundWindow(handle);
    BringWindowToTop(handle);
}

void Form::Hide()
{
    ShowWindow(handle, SW_HIDE);
}

bool Form::IsVisible() const
{
    return handle != nullptr && IsWindowVisible(handle) != FALSE;
}

void Form::Close()
{
    SendMessageA(handle, WM_CLOSE, 0, 0);
}

std::string Form::Caption() const
{
    const int length = GetWindowTextLengthA(handle);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(handle, &text[0], length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

void Form::SetCaption(const std::string& caption)
{
    SetWindowTextA(handle, caption.c_str());
}

int Form::Width() const
{
    RECT rect{};
    GetWindowRect(handle, &rect);
    return rect.right - rect.left;
}

void Form::SetWidth(int width)
{
    RECT rect{};
    GetWindowRect(handle, &rect);
    SetWindowPos(handle, nullptr, 0, 0, width, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetFontName(const std::string& name)
{
    FontArgs args = font->Args();
    args.name = name;
    auto newFont = std::make_unique<Font>(args);
    for (const auto& control : controls) {
        control->UseFormFont(newFont->Handle());
    }
    font = std::move(newFont);
}

int Form::DefaultButtonId() const
{
    if (auto* focused = dynamic_cast<Button*>(FindControl(GetFocus()))) {
        return focused->Id();
    }
    for (const auto& control : controls) {
        auto* button = dynamic_cast<Button*>(control.get());
        if (button != nullptr && button->IsDefault() && button->IsEnabled()) {
            return button->Id();
        }
    }
    return 0;
}

void Form::UpdateDefaultButton()
{
    const int defaultId = DefaultButtonId();
    for (const auto& control : controls) {
        if (auto* button = dynamic_cast<Button*>(control.get())) {
            button->ShowAsDefault(button->Id() == defaultId);
        }
    }
}

LRESULT Form::ControlColor(HDC dc, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Control* control = FindControl(window);
    if (control == nullptr || control->TextColor() == CLR_INVALID) {
        return DefWindowProcA(handle, message, wParam, lParam);
    }
    SetTextColor(dc, control->TextColor());
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (Control* control = FindControl(reinterpret_cast<HWND>(lParam))) {
            control->OnCommand(HIWORD(wParam));
            return 0;
        }
        break;
    case DM_GETDEFID: {
        const int id = DefaultButtonId();
        return id != 0 ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return ControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), message, wParam, lParam);
    case WM_SETCURSOR: {
        const Control* control = FindControl(reinterpret_cast<HWND>(wParam));
        if (control != nullptr && control->HasHandCursor() && LOWORD(lParam) == HTCLIENT) {
            SetCursor(LoadCursor(nullptr, IDC_HAND));
            return TRUE;
        }
        break;
    }
    case WM_SHOWWINDOW:
        if (wParam != FALSE && onShow) {
            onShow();
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus != nullptr && IsChild(handle, focus)) {
                savedFocus = focus;
            }
            return 0;
        }
        [[fallthrough]];
    case WM_SETFOCUS:
        // Back to the control that had the focus, or to the first tab stop.
        if (savedFocus == nullptr || !IsWindow(savedFocus) || !IsWindowEnabled(savedFocus) ||
            !IsWindowVisible(savedFocus)) {
            savedFocus = GetNextDlgTabItem(handle, nullptr, FALSE);
        }
        if (savedFocus != nullptr) {
            SetFocus(savedFocus);
        }
        UpdateDefaultButton();
        return 0;
    case WM_CLOSE:
        if (hideOnClose) {
            Hide();
        } else {
            DestroyWindow(handle);
        }
        return 0;
    case WM_DESTROY:
        if (isMain && !destroying) {
            PostQuitMessage(0);
        }
        break;
    default: break;
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* form = static_cast<Form*>(create->lpCreateParams);
        form->handle = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        form->handle = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (...) {
        ShowCurrentException();
        return 0;
    }
}

} // namespace winlib
