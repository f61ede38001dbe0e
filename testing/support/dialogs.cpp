/*
 * Reads message boxes and save dialogs into plain structs, and recognises a box's icon by its
 * pixels. Both readers first check the kind of window and let its thread catch up, then fetch the
 * texts by control id. For the icon, the box is repainted, the icon's place is copied from the
 * screen and compared with each system icon drawn at the same size, until two looks agree. Because
 * the pixels come from the screen, the box must not be covered while it is read.
 */
#include "testing/support/dialogs.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <sstream>

#include "testing/support/wait.h"
#include "testing/support/windowlookup.h"
#include "winlib/handles.h"

namespace testsupport {
namespace {

// ---- Telling the icon of a message box from its pixels --------------------

struct Pixels {
    int width = 0;
    int height = 0;
    // Rows follow each other without gaps, so pixel (x, y) is at y * width + x. Empty when the
    // bitmap could not be made, even though width and height are set.
    std::vector<uint32_t> data; // 0x00RRGGBB, top-down
};

// A 32-bit top-down DIB section selected into a memory DC.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width),
          height_(height),
          dc_(CreateCompatibleDC(screen_.Get())),
          bitmap_(MakeBitmap()),
          selected_(dc_.Get(), bitmap_.Get())
    {}
    HDC Dc() const { return dc_.Get(); }
    HDC Screen() const { return screen_.Get(); }
    void Fill(COLORREF colour)
    {
        const winlib::BrushHandle brush(CreateSolidBrush(colour));
        RECT all = {0, 0, width_, height_};
        FillRect(dc_.Get(), &all, brush.Get());
    }
    Pixels Read() const
    {
        // GDI may hold drawing calls back in a batch. Without the flush, reading the bitmap's
        // memory directly could miss the last of them.
        GdiFlush();
        Pixels pixels;
        pixels.width = width_;
        pixels.height = height_;
        if (bits_ == nullptr) {
            return pixels;
        }
        const auto* begin = static_cast<const uint32_t*>(bits_);
        pixels.data.assign(begin, begin + static_cast<size_t>(width_) * static_cast<size_t>(height_));
        // The top byte is not part of the colour and may differ between a screen copy and a drawn
        // icon, so it is cleared before pixels are compared.
        for (auto& p : pixels.data) {
            p &= 0x00FFFFFFu;
        }
        return pixels;
    }

private:
    HBITMAP MakeBitmap()
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        // A negative height makes the first row in memory the top one.
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        return CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    }

    // The order of these members matters, as they are initialised from top to bottom: MakeBitmap
    // needs the sizes and the DC and writes bits_, so all of these come before bitmap_.
    // Destruction runs the other way, so selected_ goes while the DC and the bitmap still exist.
    int width_;
    int height_;
    void* bits_ = nullptr;
    winlib::WindowDc screen_;
    winlib::CreatedDc dc_;
    winlib::BitmapHandle bitmap_;
    winlib::SelectedObject selected_;
};

Pixels CaptureScreen(const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    Canvas canvas(width, height);
    BitBlt(canvas.Dc(), 0, 0, width, height, canvas.Screen(), rect.left, rect.top, SRCCOPY);
    return canvas.Read();
}

// Draws the icon at the top left. Whatever it does not cover keeps the background colour, which
// ClassifyIcon relies on to find the opaque pixels.
Pixels RenderIcon(HICON icon, int width, int height, int iconSize, COLORREF background)
{
    Canvas canvas(width, height);
    canvas.Fill(background);
    DrawIconEx(canvas.Dc(), 0, 0, icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);
    return canvas.Read();
}

// Sum of the differences in red, green and blue, from 0 to 765. For 0xFF0000 and 0xF00010 it is 15
// + 0 + 16 = 31.
int ChannelDistance(uint32_t a, uint32_t b)
{
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFFu);
        const int y = static_cast<int>((b >> shift) & 0xFFu);
        sum += x > y ? x - y : y - x;
    }
    return sum;
}

// One look at the screen where the box shows its icon.
Icon ClassifyIcon(HWND iconStatic)
{
    if (!iconStatic || !IsWindowVisible(iconStatic)) {
        return Icon::None;
    }
    RECT rect = {};
    GetWindowRect(iconStatic, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) {
        return Icon::None;
    }
    const int iconSize = GetSystemMetrics(SM_CXICON);
    const Pixels shown = CaptureScreen(rect);
    // A box without an icon leaves the place of the icon empty: one colour.
    if (shown.data.empty() ||
        std::all_of(shown.data.begin(), shown.data.end(), [&](uint32_t p) { return p == shown.data.front(); })) {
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
    // Keeps this value when no candidate can be scored, and the limit at the end then gives
    // Unknown.
    double bestScore = std::numeric_limits<double>::max();
    for (const auto& candidate : candidates) {
        HICON icon = LoadIconA(nullptr, candidate.resource); // shared: not destroyed
        if (!icon) {
            continue;
        }
        // A pixel that comes out the same on black and on white is opaque. The others let the
        // background through, and the box's own background is not known here, so they are left out
        // of the score.
        const Pixels onBlack = RenderIcon(icon, width, height, iconSize, RGB(0, 0, 0));
        const Pixels onWhite = RenderIcon(icon, width, height, iconSize, RGB(255, 255, 255));
        if (onBlack.data.size() != shown.data.size() || onWhite.data.size() != shown.data.size()) {
            continue;
        }
        long long total = 0;
        long long count = 0;
        for (size_t i = 0; i < shown.data.size(); ++i) {
            if (onBlack.data[i] != onWhite.data[i]) {
                continue; // transparent here
            }
            total += ChannelDistance(shown.data[i], onBlack.data[i]);
            ++count;
        }
        // Too few opaque pixels say nothing about the icon; this also keeps the division below
        // from dividing by zero.
        if (count < 16) {
            continue;
        }
        // The average makes icons with different numbers of opaque pixels comparable: a total of
        // 3000 over 200 pixels scores 15. The lowest score wins, and on a tie the earlier
        // candidate stays.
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

// The icon as the box shows it once it has painted. The box is made to paint
// now, but what it painted reaches the screen a little later: look until two
// looks in a row agree. A visible icon place that still shows no known icon
// is looked at again until the time is up.
Icon ReadIcon(HWND box)
{
    const HWND iconStatic = GetDlgItem(box, dialogids::kBoxIcon);
    if (!iconStatic || !IsWindowVisible(iconStatic)) {
        return Icon::None;
    }
    RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    WaitIdle(box);
    Icon previous = ClassifyIcon(iconStatic);
    Icon current = previous;
    WaitUntil(
        [&] {
            current = ClassifyIcon(iconStatic);
            // None and Unknown do not count as settled, since the icon may not have reached the
            // screen yet. A visible icon place that stays empty therefore uses up the whole wait,
            // and the last look is returned.
            const bool settled = current == previous && current != Icon::None && current != Icon::Unknown;
            previous = current;
            return settled;
        },
        3000, 50);
    return current;
}

} // namespace

const char* IconName(Icon icon)
{
    // There is no default, so compilers can warn when a new icon is not handled here. Unknown
    // leaves the switch and shares the final return.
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

std::string Escaped(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c == '\r') {
            result += "\\r";
        } else if (c == '\n') {
            result += "\\n";
        } else {
            result += c;
        }
    }
    return result;
}

bool MessageBoxInfo::HasButton(int id) const
{
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

// Pairs buttons and buttonTexts by index, so whoever fills one must fill the other to the same
// length.
std::string MessageBoxInfo::Describe() const
{
    std::ostringstream out;
    out << "message box \"" << Escaped(title) << "\": \"" << Escaped(text) << "\", buttons";
    for (size_t i = 0; i < buttons.size(); ++i) {
        out << ' ' << buttons[i] << "=\"" << buttonTexts[i] << '"';
    }
    out << ", icon " << IconName(icon);
    return out.str();
}

// The class "#32770" is shared by all standard dialogs, so the text control has to tell a message
// box from the rest.
bool IsMessageBox(HWND window)
{
    return ClassName(window) == "#32770" && GetDlgItem(window, dialogids::kBoxText) != nullptr;
}

HWND FileNameField(HWND dialog)
{
    HWND field = GetDlgItem(dialog, dialogids::kFileNameCombo);
    return field != nullptr ? field : GetDlgItem(dialog, dialogids::kFileNameEdit);
}

bool IsSaveDialog(HWND window)
{
    return ClassName(window) == "#32770" && !IsMessageBox(window) && FileNameField(window) != nullptr;
}

namespace {

// What every dialog has: the window, its owner and its title, read once its
// thread has handled what was sent to it before. Throws when the window is
// not of the kind (`isKind`).
template <typename Info>
Info StartReading(HWND window, bool (*isKind)(HWND), const char* kind)
{
    // Checked before anything is read, so a wrong handle gives an error naming the window instead
    // of a struct of empty texts.
    if (!isKind(window)) {
        throw WindowError(Describe(window) + " is not a " + kind);
    }
    WaitIdle(window);
    Info info;
    info.window = window;
    info.owner = GetWindow(window, GW_OWNER);
    info.title = WindowText(window);
    return info;
}

} // namespace

MessageBoxInfo ReadMessageBox(HWND box)
{
    auto info = StartReading<MessageBoxInfo>(box, &IsMessageBox, "message box");
    info.text = WindowText(GetDlgItem(box, dialogids::kBoxText));
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassName(child) != "Button" || !IsWindowVisible(child)) {
            continue;
        }
        info.buttons.push_back(GetDlgCtrlID(child));
    }
    // The children come in z-order, which need not follow the ids. Captions are read after sorting
    // so that both lists keep the same order.
    std::sort(info.buttons.begin(), info.buttons.end());
    for (int id : info.buttons) {
        info.buttonTexts.push_back(WindowText(GetDlgItem(box, id)));
    }
    info.icon = ReadIcon(box);
    return info;
}

SaveDialogInfo ReadSaveDialog(HWND dialog)
{
    auto info = StartReading<SaveDialogInfo>(dialog, &IsSaveDialog, "save dialog");
    info.fileName = WindowText(FileNameField(dialog));
    if (HWND types = GetDlgItem(dialog, dialogids::kFileTypeCombo)) {
        info.fileTypes = ComboItems(types);
        const int selected = ComboSelection(types);
        // Without a valid selection fileType stays empty, while fileTypes still holds the entries.
        if (selected >= 0 && static_cast<size_t>(selected) < info.fileTypes.size()) {
            info.fileType = info.fileTypes[static_cast<size_t>(selected)];
        }
    }
    return info;
}

} // namespace testsupport
