#include "winlib/combobox.h"

#include <vector>

#include "winlib/exception.h"

namespace winlib {

namespace {

// The height given to a drop-down list when it is made is that of the
// opened list; the closed box takes its height from the font.
ControlArgs WithListHeight(ControlArgs args)
{
    args.bounds.height += 8 * 16;
    return args;
}

} // namespace

ComboBox::ComboBox(HWND parent, const ControlArgs& args, const Dpi& dpi)
    : Control(parent, WithListHeight(args), dpi, "COMBOBOX",
              CBS_DROPDOWNLIST | WS_VSCROLL | (args.tabStop ? WS_TABSTOP : 0))
{}

int ComboBox::AddItem(const std::string& text, void* object)
{
    const LRESULT index = SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (index < 0) {
        throw Exception("Failed to add an item to the list");
    }
    SendMessageA(Handle(), CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(object));
    return static_cast<int>(index);
}

void ComboBox::Clear()
{
    SendMessageA(Handle(), CB_RESETCONTENT, 0, 0);
}

int ComboBox::Count() const
{
    return static_cast<int>(SendMessageA(Handle(), CB_GETCOUNT, 0, 0));
}

int ComboBox::ItemIndex() const
{
    return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
}

void ComboBox::SetItemIndex(int index)
{
    if (index < 0 || index >= Count()) {
        index = -1;
    }
    SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string ComboBox::ItemText(int index) const
{
    const LRESULT length = SendMessageA(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (index < 0 || length < 0) {
        return std::string();
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
}

void* ComboBox::ItemObject(int index) const
{
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return reinterpret_cast<void*>(SendMessageA(Handle(), CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

} // namespace winlib
