// Works Kelvarro.exe from another process. See driver.h.
#include "testing/driver/driver.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <sstream>

namespace kdriver {
namespace {

// Ids of the parts of a message box and of the old-style save dialog.
constexpr int kBoxTextId = 0xFFFF;
constexpr int kBoxIconId = 0x0440;
constexpr int kFileNameComboId = 0x047C;  // cmb13: the file-name field (or its combo)
constexpr int kFileNameEditId = 0x0480;   // edt1: the older file-name edit
constexpr int kFileTypeComboId = 0x0470;  // cmb1: the file types (filter descriptions)

constexpr UINT kSendTimeoutMs = 5000;

std::string Narrow(const std::wstring& wide) {
    if (wide.empty()) return std::string();
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &result[0], size, nullptr,
                        nullptr);
    return result;
}

std::wstring Widen(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &result[0], size);
    return result;
}

std::string Hex(const void* handle) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", handle);
    return buffer;
}

std::string Describe(HWND window) {
    if (!window) return "(no window)";
    return "window " + Hex(window) + " class \"" + ClassName(window) + "\"";
}

// SendMessageTimeoutW that throws on a timeout (a hung or ended program).
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) {
        throw DriverError(std::string("no answer to ") + what + " from " + Describe(window));
    }
    return static_cast<LRESULT>(result);
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* what) {
    if (!PostMessageW(window, message, wParam, lParam)) {
        throw DriverError(std::string("cannot post ") + what + " to " + Describe(window));
    }
}

std::string Escaped(const std::string& text) {
    std::string result;
    for (char c : text) {
        if (c == '\r') result += "\\r";
        else if (c == '\n') result += "\\n";
        else result += c;
    }
    return result;
}

struct EnumState {
    DWORD processId;
    std::string className;
    bool includeHidden;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param) {
    auto* state = reinterpret_cast<EnumState*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != state->processId) return TRUE;
    if (!state->includeHidden && !IsWindowVisible(window)) return TRUE;
    char name[256] = {};
    GetClassNameA(window, name, static_cast<int>(sizeof name));
    if (!state->className.empty() && state->className != name) return TRUE;
    state->found.push_back(window);
    return TRUE;
}

// ---- Telling the icon of a message box from its pixels --------------------

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> data;  // 0x00RRGGBB, top-down
};

// A 32-bit top-down DIB section selected into a memory DC.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height) {
        screen_ = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen_);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        ReleaseDC(nullptr, screen_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC Dc() const { return dc_; }
    HDC Screen() const { return screen_; }
    void Fill(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all = {0, 0, width_, height_};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    Pixels Read() const {
        GdiFlush();
        Pixels pixels;
        pixels.width = width_;
        pixels.height = height_;
        const auto* begin = static_cast<const uint32_t*>(bits_);
        pixels.data.assign(begin, begin + static_cast<size_t>(width_) * static_cast<size_t>(height_));
        for (auto& p : pixels.data) p &= 0x00FFFFFFu;
        return pixels;
    }

private:
    int width_;
    int height_;
    HDC screen_ = nullptr;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    void* bits_ = nullptr;
};

Pixels CaptureScreen(const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    Canvas canvas(width, height);
    BitBlt(canvas.Dc(), 0, 0, width, height, canvas.Screen(), rect.left, rect.top, SRCCOPY);
    return canvas.Read();
}

Pixels RenderIcon(HICON icon, int width, int height, int iconSize, COLORREF background) {
    Canvas canvas(width, height);
    canvas.Fill(background);
    DrawIconEx(canvas.Dc(), 0, 0, icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);
    return canvas.Read();
}

int ChannelDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFFu);
        const int y = static_cast<int>((b >> shift) & 0xFFu);
        sum += x > y ? x - y : y - x;
    }
    return sum;
}

Icon ClassifyIcon(HWND iconStatic) {
    if (!iconStatic || !IsWindowVisible(iconStatic)) return Icon::None;
    RECT rect = {};
    GetWindowRect(iconStatic, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return Icon::None;
    const int iconSize = GetSystemMetrics(SM_CXICON);
    const Pixels shown = CaptureScreen(rect);
    // A box without an icon leaves the place of the icon empty: one colour.
    if (std::all_of(shown.data.begin(), shown.data.end(), [&](uint32_t p) { return p == shown.data.front(); })) {
        return Icon::None;
    }

    struct Candidate {
        Icon icon;
        LPCSTR resource;
    };
    const Candidate candidates[] = {{Icon::Error, MAKEINTRESOURCEA(32513)},
                                    {Icon::Warning, MAKEINTRESOURCEA(32515)},
                                    {Icon::Information, MAKEINTRESOURCEA(32516)},
                                    {Icon::Question, MAKEINTRESOURCEA(32514)}};
    Icon best = Icon::Unknown;
    double bestScore = std::numeric_limits<double>::max();
    for (const auto& candidate : candidates) {
        HICON icon = LoadIconA(nullptr, candidate.resource);
        if (!icon) continue;
        const Pixels onBlack = RenderIcon(icon, width, height, iconSize, RGB(0, 0, 0));
        const Pixels onWhite = RenderIcon(icon, width, height, iconSize, RGB(255, 255, 255));
        long long total = 0;
        long long count = 0;
        for (size_t i = 0; i < shown.data.size(); ++i) {
            if (onBlack.data[i] != onWhite.data[i]) continue;  // transparent here
            total += ChannelDistance(shown.data[i], onBlack.data[i]);
            ++count;
        }
        if (count < 16) continue;
        const double score = static_cast<double>(total) / static_cast<double>(count);
        if (score < bestScore) {
            bestScore = score;
            best = candidate.icon;
        }
    }
    // An average difference of more than a fifth of the range on every
    // opaque pixel means the box shows none of the system's icons.
    return bestScore < 150.0 ? best : Icon::Unknown;
}

}  // namespace

// ---------------------------------------------------------------------------

const char* IconName(Icon icon) {
    switch (icon) {
    case Icon::None: return "none";
    case Icon::Error: return "error";
    case Icon::Warning: return "warning";
    case Icon::Information: return "information";
    case Icon::Question: return "question";
    case Icon::Unknown: break;
    }
    return "unknown";
}

bool MessageBoxInfo::HasButton(int id) const {
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

std::string MessageBoxInfo::Describe() const {
    std::ostringstream out;
    out << "message box \"" << Escaped(title) << "\": \"" << Escaped(text) << "\", buttons";
    for (size_t i = 0; i < buttons.size(); ++i) out << ' ' << buttons[i] << "=\"" << buttonTexts[i] << '"';
    out << ", icon " << IconName(icon);
    return out.str();
}

std::string WindowText(HWND window) {
    if (!IsWindow(window)) throw DriverError("WindowText: " + Describe(window) + " does not exist");
    const auto length = static_cast<size_t>(Send(window, WM_GETTEXTLENGTH, 0, 0, "WM_GETTEXTLENGTH"));
    std::wstring buffer(length + 1, L'\0');
    const auto copied = static_cast<size_t>(
        Send(window, WM_GETTEXT, static_cast<WPARAM>(buffer.size()), reinterpret_cast<LPARAM>(&buffer[0]),
             "WM_GETTEXT"));
    buffer.resize(std::min(copied, length));
    return Narrow(buffer);
}

std::string ClassName(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, static_cast<int>(sizeof name));
    return name;
}

bool IsEnabled(HWND window) {
    if (!IsWindow(window)) throw DriverError("IsEnabled: " + Describe(window) + " does not exist");
    return IsWindowEnabled(window) != FALSE;
}

bool IsVisible(HWND window) {
    if (!IsWindow(window)) throw DriverError("IsVisible: " + Describe(window) + " does not exist");
    return IsWindowVisible(window) != FALSE;
}

RECT WindowRect(HWND window) {
    RECT rect = {};
    if (!GetWindowRect(window, &rect)) throw DriverError("GetWindowRect failed on " + Describe(window));
    return rect;
}

int WindowWidth(HWND window) {
    const RECT rect = WindowRect(window);
    return rect.right - rect.left;
}

std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const auto count = Send(combo, CB_GETCOUNT, 0, 0, "CB_GETCOUNT");
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = Send(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0, "CB_GETLBTEXTLEN");
        if (length < 0) throw DriverError("CB_GETLBTEXTLEN failed on " + Describe(combo));
        std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
        const auto copied = Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                 reinterpret_cast<LPARAM>(&buffer[0]), "CB_GETLBTEXT");
        buffer.resize(copied < 0 ? 0 : std::min(static_cast<size_t>(copied), static_cast<size_t>(length)));
        items.push_back(Narrow(buffer));
    }
    return items;
}

int ComboSelection(HWND combo) {
    return static_cast<int>(Send(combo, CB_GETCURSEL, 0, 0, "CB_GETCURSEL"));
}

void ComboSelect(HWND combo, int index, unsigned timeoutMs) {
    if (!IsEnabled(combo)) throw DriverError("ComboSelect: the box is disabled");
    const auto count = Send(combo, CB_GETCOUNT, 0, 0, "CB_GETCOUNT");
    if (index < 0 || index >= count) {
        throw DriverError("ComboSelect: index " + std::to_string(index) + " but the box has " +
                          std::to_string(count) + " items");
    }
    Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0, "CB_SETCURSEL");
    HWND parent = GetParent(combo);
    const auto id = static_cast<WORD>(GetDlgCtrlID(combo));
    Post(parent, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo),
         "WM_COMMAND(CBN_SELCHANGE)");
    WaitIdle(parent, timeoutMs);
}

void Click(HWND button) {
    if (!IsWindow(button)) throw DriverError("Click: " + Describe(button) + " does not exist");
    if (!IsWindowVisible(button)) throw DriverError("Click: \"" + WindowText(button) + "\" is hidden");
    if (!IsWindowEnabled(button)) throw DriverError("Click: \"" + WindowText(button) + "\" is disabled");
    Post(button, BM_CLICK, 0, 0, "BM_CLICK");
}

void DoubleClick(HWND window, int x, int y) {
    const LPARAM point = MAKELPARAM(x, y);
    Post(window, WM_LBUTTONDOWN, MK_LBUTTON, point, "WM_LBUTTONDOWN");
    Post(window, WM_LBUTTONUP, 0, point, "WM_LBUTTONUP");
    Post(window, WM_LBUTTONDBLCLK, MK_LBUTTON, point, "WM_LBUTTONDBLCLK");
    Post(window, WM_LBUTTONUP, 0, point, "WM_LBUTTONUP");
}

void WaitIdle(HWND window, unsigned timeoutMs) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result)) {
        throw DriverError("WaitIdle: " + Describe(window) + " did not answer within " +
                          std::to_string(timeoutMs) + " ms");
    }
}

bool WaitUntil(const std::function<bool()>& done, unsigned timeoutMs, unsigned pollMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (done()) return true;
        if (GetTickCount() - start >= timeoutMs) return done();
        Sleep(pollMs);
    }
}

std::vector<HWND> TopLevelWindows(DWORD processId, const std::string& className, bool includeHidden) {
    EnumState state{processId, className, includeHidden, {}};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

// ---------------------------------------------------------------------------

std::string WindowsPathOfUnix(const std::string& unixPath) {
    std::string result = "Z:" + unixPath;
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

void RunUnixCommand(const std::string& shellCommand, const std::string& unixResultFile, unsigned timeoutMs) {
    const std::string resultFile = WindowsPathOfUnix(unixResultFile);
    DeleteFileA(resultFile.c_str());
    // Wine hands the command line to the Unix program split as Windows would
    // split it: the shell command is one quoted argument.
    std::string quoted;
    for (char c : shellCommand) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    std::string commandLine = "/bin/sh -c \"" + quoted + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        throw DriverError("cannot start /bin/sh (error " + std::to_string(GetLastError()) + ") for: " + shellCommand);
    }
    if (info.hThread) CloseHandle(info.hThread);
    if (info.hProcess) CloseHandle(info.hProcess);
    if (!WaitUntil([&] { return GetFileAttributesA(resultFile.c_str()) != INVALID_FILE_ATTRIBUTES; }, timeoutMs,
                   50)) {
        throw DriverError("the shell command did not write " + unixResultFile + " within " +
                          std::to_string(timeoutMs) + " ms: " + shellCommand);
    }
}

namespace {
void TakeScreenshot(const std::string& crop, const std::string& unixPngPath, unsigned timeoutMs) {
    const std::string temporary = unixPngPath + ".part";
    const std::string command = "import -window root " + crop +
                                " -define png:exclude-chunks=date,time 'png:" + temporary + "' && mv '" +
                                temporary + "' '" + unixPngPath + "'";
    RunUnixCommand(command, unixPngPath, timeoutMs);
}
}  // namespace

void Screenshot(const std::string& unixPngPath, unsigned timeoutMs) {
    TakeScreenshot("", unixPngPath, timeoutMs);
}

void Screenshot(HWND window, const std::string& unixPngPath, unsigned timeoutMs) {
    const RECT rect = WindowRect(window);
    // Let the window finish painting before the picture is taken.
    WaitIdle(window, timeoutMs);
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    WaitIdle(window, timeoutMs);
    Sleep(500);
    const std::string crop = "-crop " + std::to_string(rect.right - rect.left) + "x" +
                             std::to_string(rect.bottom - rect.top) + "+" + std::to_string(rect.left) + "+" +
                             std::to_string(rect.top) + " +repage";
    TakeScreenshot(crop, unixPngPath, timeoutMs);
}

// ---------------------------------------------------------------------------

bool IsMessageBox(HWND window) {
    return ClassName(window) == "#32770" && GetDlgItem(window, kBoxTextId) != nullptr;
}

bool IsSaveDialog(HWND window) {
    return ClassName(window) == "#32770" && !IsMessageBox(window) &&
           (GetDlgItem(window, kFileNameComboId) != nullptr || GetDlgItem(window, kFileNameEditId) != nullptr);
}

MessageBoxInfo ReadMessageBox(HWND box) {
    if (!IsMessageBox(box)) throw DriverError("ReadMessageBox: " + Describe(box) + " is not a message box");
    WaitIdle(box);
    MessageBoxInfo info;
    info.window = box;
    info.owner = GetWindow(box, GW_OWNER);
    info.title = WindowText(box);
    info.text = WindowText(GetDlgItem(box, kBoxTextId));
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) != "Button" || !IsWindowVisible(child)) continue;
        info.buttons.push_back(GetDlgCtrlID(child));
    }
    std::sort(info.buttons.begin(), info.buttons.end());
    for (int id : info.buttons) info.buttonTexts.push_back(WindowText(GetDlgItem(box, id)));
    // The icon is told from the screen: give the box a moment to paint.
    Sleep(150);
    WaitIdle(box);
    info.icon = ClassifyIcon(GetDlgItem(box, kBoxIconId));
    return info;
}

SaveDialogInfo ReadSaveDialog(HWND dialog) {
    if (!IsSaveDialog(dialog)) throw DriverError("ReadSaveDialog: " + Describe(dialog) + " is not a save dialog");
    WaitIdle(dialog);
    SaveDialogInfo info;
    info.window = dialog;
    info.owner = GetWindow(dialog, GW_OWNER);
    info.title = WindowText(dialog);
    HWND field = GetDlgItem(dialog, kFileNameComboId);
    if (!field) field = GetDlgItem(dialog, kFileNameEditId);
    info.fileName = WindowText(field);
    if (HWND types = GetDlgItem(dialog, kFileTypeComboId)) {
        info.fileTypes = ComboItems(types);
        const int selected = ComboSelection(types);
        if (selected >= 0 && static_cast<size_t>(selected) < info.fileTypes.size()) {
            info.fileType = info.fileTypes[static_cast<size_t>(selected)];
        }
    }
    return info;
}

// ---------------------------------------------------------------------------

App::App(const std::string& exePath, const std::string& workingFolder, unsigned timeoutMs) {
    std::string folder = workingFolder;
    if (folder.empty()) {
        const auto slash = exePath.find_last_of("\\/");
        if (slash != std::string::npos) folder = exePath.substr(0, slash);
    }
    std::string commandLine = "\"" + exePath + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(exePath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        throw DriverError("cannot start " + exePath + " (error " + std::to_string(GetLastError()) + ")");
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    processId_ = info.dwProcessId;
    const bool shown = WaitUntil(
        [&] {
            const auto windows = TopLevelWindows(processId_, "TFMain");
            if (!windows.empty()) mainWindow_ = windows.front();
            return mainWindow_ != nullptr || !IsRunning();
        },
        timeoutMs);
    if (!shown || !mainWindow_) {
        const bool running = IsRunning();
        const DWORD code = ExitCode();
        if (running) TerminateProcess(process_, 1);
        CloseHandle(process_);
        process_ = nullptr;
        throw DriverError(running ? "the main window \"TFMain\" of " + exePath + " did not show within " +
                                        std::to_string(timeoutMs) + " ms"
                                  : exePath + " ended at start with exit code " + std::to_string(code));
    }
    WaitIdle();
}

App::~App() {
    try {
        Stop();
    } catch (const std::exception&) {
        // Stop has terminated the process already; nothing more can be done here.
    }
}

bool App::IsRunning() const {
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

DWORD App::ExitCode() const {
    DWORD code = exitCode_;
    if (process_) GetExitCodeProcess(process_, &code);
    return code;
}

void App::Stop(unsigned timeoutMs) {
    if (!process_) return;
    std::string problem;
    if (IsRunning()) {
        // Close what is open, as a user would, until no box or dialog is left.
        const DWORD start = GetTickCount();
        while (IsRunning() && GetTickCount() - start < timeoutMs) {
            auto dialogs = TopLevelWindows(processId_, "#32770");
            if (dialogs.empty()) break;
            for (HWND dialog : dialogs) {
                if (IsMessageBox(dialog)) {
                    for (int id : {ids::IdNo, ids::IdCancel, ids::IdOk}) {
                        HWND button = GetDlgItem(dialog, id);
                        if (button && IsWindowVisible(button)) {
                            PostMessageW(button, BM_CLICK, 0, 0);
                            break;
                        }
                    }
                } else {
                    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                }
            }
            Sleep(100);
        }
        if (mainWindow_ && IsWindow(mainWindow_)) PostMessageW(mainWindow_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) {
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, 5000);
            problem = "the program did not end within " + std::to_string(timeoutMs) +
                      " ms after its main window was closed; it was terminated";
        }
    }
    GetExitCodeProcess(process_, &exitCode_);
    CloseHandle(process_);
    process_ = nullptr;
    mainWindow_ = nullptr;
    if (!problem.empty()) throw DriverError(problem);
}

HWND App::Control(int id) const {
    HWND control = GetDlgItem(mainWindow_, id);
    if (!control) throw DriverError("the main window has no control with id " + std::to_string(id));
    return control;
}

void App::Click(int id) const {
    kdriver::Click(Control(id));
}

int App::ToggleWidth(unsigned timeoutMs) const {
    const int before = Width();
    DoubleClick(Control(ids::Panel1), 4, 4);
    if (!WaitUntil([&] { return Width() != before; }, timeoutMs)) {
        throw DriverError("a double click on Panel1 left the width at " + std::to_string(before));
    }
    WaitIdle();
    return Width();
}

HWND App::AboutWindow() const {
    const auto windows = TopLevelWindows(processId_, "TFAbout", true);
    return windows.empty() ? nullptr : windows.front();
}

HWND App::AboutControl(int id) const {
    HWND about = AboutWindow();
    if (!about) throw DriverError("there is no About window \"TFAbout\"");
    HWND control = GetDlgItem(about, id);
    if (!control) throw DriverError("the About window has no control with id " + std::to_string(id));
    return control;
}

HWND App::OpenAbout(unsigned timeoutMs) const {
    Click(ids::Button2);
    HWND about = nullptr;
    if (!WaitUntil(
            [&] {
                const auto windows = TopLevelWindows(processId_, "TFAbout");
                about = windows.empty() ? nullptr : windows.front();
                return about != nullptr;
            },
            timeoutMs)) {
        throw DriverError("the About window did not show within " + std::to_string(timeoutMs) + " ms");
    }
    WaitIdle(timeoutMs);
    return about;
}

HWND App::FindDialog(bool (*isKind)(HWND), unsigned waitMs) const {
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND window : TopLevelWindows(processId_, "#32770")) {
                if (isKind(window)) {
                    found = window;
                    return true;
                }
            }
            return false;
        },
        waitMs);
    return found;
}

bool App::FindMessageBox(MessageBoxInfo* box, unsigned waitMs) const {
    HWND found = FindDialog(&IsMessageBox, waitMs);
    if (!found) return false;
    if (box) *box = ReadMessageBox(found);
    return true;
}

MessageBoxInfo App::WaitForMessageBox(unsigned timeoutMs) const {
    MessageBoxInfo box;
    if (!FindMessageBox(&box, timeoutMs)) {
        SaveDialogInfo dialog;
        const bool saveDialog = FindSaveDialog(&dialog, 0);
        throw DriverError("no message box within " + std::to_string(timeoutMs) + " ms" +
                          (saveDialog ? " (a save dialog is open instead)" : ""));
    }
    return box;
}

void App::Answer(const MessageBoxInfo& box, int buttonId, unsigned timeoutMs) const {
    HWND button = GetDlgItem(box.window, buttonId);
    if (!button || !IsWindowVisible(button)) {
        throw DriverError("the " + box.Describe() + " has no button " + std::to_string(buttonId));
    }
    kdriver::Click(button);
    if (!WaitUntil([&] { return !IsWindow(box.window) || !IsWindowVisible(box.window); }, timeoutMs)) {
        throw DriverError("the message box did not close after a click on button " + std::to_string(buttonId));
    }
}

bool App::FindSaveDialog(SaveDialogInfo* dialog, unsigned waitMs) const {
    HWND found = FindDialog(&IsSaveDialog, waitMs);
    if (!found) return false;
    if (dialog) *dialog = ReadSaveDialog(found);
    return true;
}

SaveDialogInfo App::WaitForSaveDialog(unsigned timeoutMs) const {
    SaveDialogInfo dialog;
    if (!FindSaveDialog(&dialog, timeoutMs)) {
        MessageBoxInfo box;
        const bool messageBox = FindMessageBox(&box, 0);
        throw DriverError("no save dialog within " + std::to_string(timeoutMs) + " ms" +
                          (messageBox ? " (instead: " + box.Describe() + ")" : ""));
    }
    return dialog;
}

void App::Save(const SaveDialogInfo& dialog, const std::string& fileName, unsigned timeoutMs) const {
    if (!fileName.empty()) {
        HWND field = GetDlgItem(dialog.window, kFileNameComboId);
        if (!field) field = GetDlgItem(dialog.window, kFileNameEditId);
        const std::wstring wide = Widen(fileName);
        Send(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), "WM_SETTEXT");
        if (WindowText(field) != fileName) throw DriverError("the file-name field did not take \"" + fileName + "\"");
    }
    kdriver::Click(GetDlgItem(dialog.window, IDOK));
    if (!WaitUntil([&] { return !IsWindow(dialog.window) || !IsWindowVisible(dialog.window); }, timeoutMs)) {
        MessageBoxInfo box;
        std::string extra;
        for (HWND window : TopLevelWindows(processId_, "#32770")) {
            if (IsMessageBox(window)) extra = " (the dialog shows: " + ReadMessageBox(window).Describe() + ")";
        }
        throw DriverError("the save dialog did not close after Save" + extra);
    }
}

void App::Cancel(const SaveDialogInfo& dialog, unsigned timeoutMs) const {
    kdriver::Click(GetDlgItem(dialog.window, IDCANCEL));
    if (!WaitUntil([&] { return !IsWindow(dialog.window) || !IsWindowVisible(dialog.window); }, timeoutMs)) {
        throw DriverError("the save dialog did not close after Cancel");
    }
}

bool App::NoDialogWithin(unsigned waitMs) const {
    WaitIdle();
    const bool any = WaitUntil(
        [&] {
            for (HWND window : TopLevelWindows(processId_, "#32770")) {
                if (IsMessageBox(window) || IsSaveDialog(window)) return true;
            }
            return false;
        },
        waitMs);
    return !any;
}

}  // namespace kdriver
