#include "winlib/savedialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace winlib {

std::string DialogFilterList(const std::string& filter)
{
    std::string list = filter;
    for (char& c : list) {
        if (c == '|') {
            c = '\0';
        }
    }
    list.push_back('\0');
    if (!filter.empty()) {
        list.push_back('\0');
    }
    return list;
}

namespace {

// Room for any file name the ANSI dialog can return.
constexpr size_t kFileBufferSize = 32768;

bool RunDialog(HWND owner, const SaveDialog& dialog, const std::string& proposed, std::string& chosen, DWORD& error)
{
    const std::string filters = DialogFilterList(dialog.filter);
    std::vector<char> file(std::max(kFileBufferSize, proposed.size() + 1), '\0');
    proposed.copy(file.data(), proposed.size());

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = dialog.filter.empty() ? nullptr : filters.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = dialog.initialDir.empty() ? nullptr : dialog.initialDir.c_str();
    ofn.lpstrDefExt = dialog.defaultExt.empty() ? nullptr : dialog.defaultExt.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER;

    if (GetSaveFileNameA(&ofn) == FALSE) {
        error = CommDlgExtendedError();
        return false;
    }
    chosen.assign(file.data());
    return true;
}

} // namespace

bool SaveDialog::Execute(HWND owner)
{
    std::string chosen;
    DWORD error = 0;
    if (RunDialog(owner, *this, fileName, chosen, error)) {
        fileName = chosen;
        return true;
    }
    // A proposed name that is no valid file name (a network name with ':' in
    // it, say) keeps the dialog from opening at all: open it without one.
    if (error == FNERR_INVALIDFILENAME && !fileName.empty()) {
        if (RunDialog(owner, *this, std::string(), chosen, error)) {
            fileName = chosen;
            return true;
        }
    }
    return false;
}

} // namespace winlib
