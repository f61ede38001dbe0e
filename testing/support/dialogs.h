// Reading the standard dialogs of any process (Windows only): message boxes
// (texts, buttons, the icon as it shows on screen) and the old-style save
// dialog (proposed file name, file types). Used by the window driver, which
// works the program from outside, and by the box answerer of in-process tests.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// Control ids of the parts of a message box and of the save dialog.
namespace dialogids {
constexpr int kBoxText = 0xFFFF;
constexpr int kBoxIcon = 0x0440;
constexpr int kFileNameCombo = 0x047C; // cmb13: the file-name field (or its combo)
constexpr int kFileNameEdit = 0x0480;  // edt1: the older file-name edit
constexpr int kFileTypeCombo = 0x0470; // cmb1: the file types (filter descriptions)
} // namespace dialogids

// The icon of a message box, told from the pixels it shows on screen by
// comparison with the system's own icons.
enum class Icon { None, Error, Warning, Information, Question, Unknown };
const char* IconName(Icon icon);

struct MessageBoxInfo {
    HWND window = nullptr;
    HWND owner = nullptr;
    std::string title;
    std::string text;                     // the message, as set (CR line breaks included)
    std::vector<int> buttons;             // ids of the visible buttons, ascending (1, 2, 6, 7 ...)
    std::vector<std::string> buttonTexts; // their captions, in the same order
    Icon icon = Icon::Unknown;

    bool HasButton(int id) const;
    // One line for failure messages: title, text with \r shown, buttons, icon.
    std::string Describe() const;
};

// The save dialog as it opened. Its folder cannot be read from another
// process (the "Save in" box is owner-drawn and keeps no texts): confirm a
// bare file name and look where the file lands.
struct SaveDialogInfo {
    HWND window = nullptr;
    HWND owner = nullptr;
    std::string title;
    std::string fileName;               // text of the file-name field when the dialog opened
    std::string fileType;               // selected entry of the file-type box (the filter's description)
    std::vector<std::string> fileTypes; // all entries of the file-type box
};

bool IsMessageBox(HWND window);
bool IsSaveDialog(HWND window);
// The file-name field of a save dialog (nullptr when it has none).
HWND FileNameField(HWND dialog);
// Read a box or dialog; throw WindowError when the window is not of that kind.
MessageBoxInfo ReadMessageBox(HWND box);
SaveDialogInfo ReadSaveDialog(HWND dialog);

// Text with CR and LF shown as \r and \n, for failure messages.
std::string Escaped(const std::string& text);

} // namespace testsupport
