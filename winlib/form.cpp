#include "winlib/form.h"

#include "winlib/application.h"
#include "winlib/button.h"
#include "winlib/combobox.h"
#include "winlib/dpi.h"
#include "winlib/exception.h"
#include "winlib/handles.h"
#include "winlib/exceptiondisplay.h"
#include "winlib/image.h"
#include "winlib/label.h"
#include "winlib/panel.h"
#include "winlib/window.h"

namespace winlib {

namespace {

// Used both to compute the outer size and to create the window; if the two differed, the client
// area would miss its designed size.
const DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

std::unique_ptr<Control> MakeControl(HWND parent, const ControlArgs& args, const Dpi& dpi)
{
    // Only these keep all their state without a window (see ControlArgs).
    const bool canWait = args.kind == ControlKind::Label || args.kind == ControlKind::StaticText ||
                         args.kind == ControlKind::Button || args.kind == ControlKind::ComboBox ||
                         args.kind == ControlKind::GroupBox || args.kind == ControlKind::Panel;
    if (args.windowWhenShown && !canWait) {
        throw Exception("The control " + std::to_string(args.id) + " cannot wait for its window");
    }
    switch (args.kind) {
    case ControlKind::Button: return std::make_unique<Button>(parent, args, dpi);
    case ControlKind::GroupBox: return std::make_unique<GroupBox>(parent, args, dpi);
    case ControlKind::Label: return std::make_unique<Label>(parent, args, dpi);
    case ControlKind::LinkLabel: return std::make_unique<LinkLabel>(parent, args, dpi);
    case ControlKind::StaticText: return std::make_unique<StaticText>(parent, args, dpi);
    case ControlKind::ComboBox: return std::make_unique<ComboBox>(parent, args, dpi);
    case ControlKind::Panel: return std::make_unique<Panel>(parent, args, dpi);
    case ControlKind::Image: return std::make_unique<Image>(parent, args, dpi);
    }
    throw Exception("Unknown kind of control " + std::to_string(args.id));
}

// The application's resolution, read once when it started; a form made
// without an application reads the screen's itself.
Dpi FormDpi()
{
    const Application* application = Application::Current();
    return application != nullptr ? application->Resolution() : ScreenDpi();
}

// The left or top edge that centres a length on the screen's.
int Centred(int screenLength, int length)
{
    // A screen of 1920 and a length of 800 give 560; a length greater than the screen's gives a
    // negative edge, so both sides are cut off equally.
    return (screenLength - length) / 2;
}

} // namespace

// The class declares dpi before font, so dpi is ready when the font is made with it.
Form::Form(const FormArgs& args, const std::vector<ControlArgs>& design)
    : hideOnClose(args.hideOnClose),
      dpi(FormDpi()),
      font(std::make_unique<Font>(args.font, dpi))
{
    RegisterWindowClass(WindowClassArgs{args.className.c_str(), &Form::WindowProc, 0, args.iconId});

    RECT outer{0, 0, dpi.Scale(args.clientWidth), dpi.Scale(args.clientHeight)};
    const DWORD exStyle = args.stayOnTop ? WS_EX_TOPMOST : 0;
    AdjustWindowRectEx(&outer, kFormStyle, FALSE, exStyle);
    // Taken before openingWidth is considered, so it stays the design's outer width whatever width
    // the window opens with.
    designWidth = outer.right - outer.left;
    // Opened at its final width and place at once: each later move of a
    // top-level window costs a round trip to the window system.
    const int width = args.openingWidth > 0 ? dpi.Scale(args.openingWidth) : designWidth;
    const int height = outer.bottom - outer.top;
    const int left = Centred(GetSystemMetrics(SM_CXSCREEN), width);
    const int top = Centred(GetSystemMetrics(SM_CYSCREEN), height);

    HWND owner = ApplicationMainHandle();
    // The result is not stored here: WindowProc sets handle during WM_NCCREATE, before this call
    // returns, so messages sent during creation already find it.
    CreateWindowExA(exStyle, args.className.c_str(), args.caption.c_str(), kFormStyle, left, top, width, height, owner,
                    nullptr, GetModuleHandleA(nullptr), this);
    if (handle == nullptr) {
        throw Exception("Failed to create the window " + args.className);
    }
    // No destructor runs for an object whose constructor throws, so the window is destroyed here,
    // while the members that its messages use still exist.
    try {
        CreateControls(design);
        if (Application* application = Application::Current()) {
            // Added before MainForm is asked, so that the first form can recognise itself as the
            // main one.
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
    // Set before the window goes, so that WM_DESTROY does not end the message loop when the object
    // itself is being destroyed. After an earlier Close that destroyed the window, handle is null
    // and there is nothing left to destroy.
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
    // Each control takes the form's font (WM_GETFONT) when it is made.
    for (const ControlArgs& args : design) {
        controls.push_back(MakeControl(handle, args, dpi));
    }
}

// Searches in the design's order, so the first of several controls with the same id is found.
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
    // A control still waiting for its window has a null handle and would otherwise match a null
    // window, such as the one in a menu's WM_COMMAND.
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
    // Read before ShowWindow changes the answer; ShowWindow sends WM_SHOWWINDOW, so onShow runs
    // inside it, before the waiting windows are made.
    const bool wasHidden = !IsWindowVisible(handle);
    if (wasHidden) {
        ShowWindow(handle, SW_SHOWNORMAL);
    }
    // The windows that waited for the first showing are made before the
    // first paint, so that the window is never seen without them; then it is
    // painted at once, without waiting for the message loop.
    MakeWaitingWindows();
    if (wasHidden) {
        UpdateWindow(handle);
    }
    SetForegroundWindow(handle);
    BringWindowToTop(handle);
}

void Form::MakeWaitingWindows()
{
    // SetWindowPos puts a window directly behind the one named. With A and C made and B waiting
    // between them, previous is A when B is made, so B lands behind A and ahead of C.
    HWND previous = HWND_TOP;
    for (const auto& control : controls) {
        if (control->MakeWaitingWindow()) {
            // Back to its place in the design's order, the tab order and z-order.
            SetWindowPos(control->Handle(), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        previous = control->Handle();
    }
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
    // SendMessageA returns only after WM_CLOSE is handled; unless hideOnClose is set, handle is
    // null from then on.
    SendMessageA(handle, WM_CLOSE, 0, 0);
}

std::string Form::Caption() const
{
    return WindowText(handle);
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
    // SetWindowPos takes both sizes together, so the present height is read and passed back
    // unchanged.
    GetWindowRect(handle, &rect);
    SetWindowPos(handle, nullptr, 0, 0, width, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetFontName(const std::string& name)
{
    if (name == font->Args().name) {
        return;
    }
    FontArgs args = font->Args();
    args.name = name;
    // The new font is made and given to the controls before the old one is released at the end, so
    // that no control is left drawing with a deleted font.
    auto newFont = std::make_unique<Font>(args, dpi);
    for (const auto& control : controls) {
        control->UseFormFont(newFont->Handle());
    }
    font = std::move(newFont);
}

int Form::DefaultButtonId() const
{
    // A focused button wins even if it is not marked as default. With no focus, or the focus on
    // another kind of control, the cast gives null and the search below decides.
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
    // Every button is told, not just the new default, so that the previous one loses its frame.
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
    // CLR_INVALID stands for a control without a text colour of its own, which keeps the system's
    // colours.
    if (control == nullptr || control->TextColor() == CLR_INVALID) {
        return DefWindowProcA(handle, message, wParam, lParam);
    }
    SetTextColor(dc, control->TextColor());
    SetBkMode(dc, TRANSPARENT);
    // A system brush belongs to the system, so nobody has to delete it.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void Form::AcceptDroppedFiles()
{
    DragAcceptFiles(handle, TRUE);
}

namespace {

// A drop's file list, given back to the shell whichever way the handler leaves.
struct DropTraits {
    using Type = HDROP;
    static Type None() noexcept { return nullptr; }
    static bool IsNone(Type drop) noexcept { return drop == nullptr; }
    static bool Close(Type drop) noexcept
    {
        DragFinish(drop);
        return true;
    }
};

} // namespace

void Form::DropFiles(HDROP dropped)
{
    const ScopedHandle<DropTraits> drop(dropped);
    std::vector<std::string> paths;
    const UINT count = DragQueryFileA(drop.Get(), 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // The length first, so that no path is cut.
        const UINT length = DragQueryFileA(drop.Get(), i, nullptr, 0);
        std::string path(length + 1, '\0');
        path.resize(DragQueryFileA(drop.Get(), i, &path[0], length + 1));
        if (!path.empty()) {
            paths.push_back(std::move(path));
        }
    }
    if (onDropFiles && !paths.empty()) {
        onDropFiles(paths);
    }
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
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font->Handle());
    case DM_GETDEFID: {
        const int id = DefaultButtonId();
        return id != 0 ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (Control* control = FindControl(item->hwndItem)) {
            control->Draw(item->hDC, item->rcItem);
            return TRUE;
        }
        break;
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
    case WM_DROPFILES: DropFiles(reinterpret_cast<HDROP>(wParam)); return 0;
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
    // The object arrives as the last argument of CreateWindowExA. Messages sent before this one
    // find no pointer and get the default handling.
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
    // The last message a window receives: both links are cut, so later calls such as IsVisible see
    // a null handle instead of a dead window.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        form->handle = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // An exception must not pass through the window system's own frames, so it is shown here and
    // the message answered with 0; code that caused the message, such as Show, does not see it.
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (...) {
        ShowCurrentException();
        return 0;
    }
}

} // namespace winlib
