/*
 * Keeps a drop-down list usable before and after its window exists. While Handle() is null, items
 * and selection live in waitingItems and waitingIndex; afterwards the same methods send CB_
 * messages and the window holds the state. WindowMade carries the first over to the second, once
 * the base class has set the handle.
 */
#include "winlib/combobox.h"

#include <vector>

#include "winlib/exception.h"

namespace winlib {

namespace {

// The height given to a drop-down list when it is made is that of the
// opened list; the closed box takes its height from the font.
ControlArgs WithListHeight(ControlArgs args)
{
    // Added in 96 dpi units, before Control scales the bounds: a designed height of 22 becomes
    // 150, which is 225 pixels at 144 dpi.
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
    if (Handle() == nullptr) {
        waitingItems.push_back(Item{text, object});
        // Matches the index the window will give this item later, since the style has no CBS_SORT
        // and WindowMade adds the items in order.
        return static_cast<int>(waitingItems.size()) - 1;
    }
    const LRESULT index = SendMessageA(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    if (index < 0) {
        throw Exception("Failed to add an item to the list");
    }
    SendMessageA(Handle(), CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(object));
    return static_cast<int>(index);
}

void ComboBox::Clear()
{
    if (Handle() == nullptr) {
        waitingItems.clear();
        // The index would otherwise point at an item that is gone.
        waitingIndex = -1;
        return;
    }
    SendMessageA(Handle(), CB_RESETCONTENT, 0, 0);
}

int ComboBox::Count() const
{
    if (Handle() == nullptr) {
        return static_cast<int>(waitingItems.size());
    }
    return static_cast<int>(SendMessageA(Handle(), CB_GETCOUNT, 0, 0));
}

int ComboBox::ItemIndex() const
{
    if (Handle() == nullptr) {
        return waitingIndex;
    }
    return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0));
}

void ComboBox::SetItemIndex(int index)
{
    // Count() answers in both states, so one check covers both; with three items, 3 becomes -1,
    // which CB_SETCURSEL takes as clearing the selection.
    if (index < 0 || index >= Count()) {
        index = -1;
    }
    if (Handle() == nullptr) {
        waitingIndex = index;
        return;
    }
    SendMessageA(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string ComboBox::ItemText(int index) const
{
    if (index < 0 || index >= Count()) {
        return std::string();
    }
    if (Handle() == nullptr) {
        return waitingItems[static_cast<std::size_t>(index)].text;
    }
    const LRESULT length = SendMessageA(Handle(), CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) {
        return std::string();
    }
    // CB_GETLBTEXTLEN leaves out the terminating null that CB_GETLBTEXT writes, hence the extra
    // byte.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(Handle(), CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return std::string(buffer.data());
}

void* ComboBox::ItemObject(int index) const
{
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    if (Handle() == nullptr) {
        return waitingItems[static_cast<std::size_t>(index)].object;
    }
    return reinterpret_cast<void*>(SendMessageA(Handle(), CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

void ComboBox::WindowMade()
{
    // The handle is set by now, so AddItem sends each item to the window instead of queueing it
    // again.
    const std::vector<Item> items = std::move(waitingItems);
    waitingItems.clear();
    for (const Item& item : items) {
        AddItem(item.text, item.object);
    }
    // Must follow the items: SetItemIndex checks against the window's count, and an empty list
    // would turn any index into -1.
    SetItemIndex(waitingIndex);
    waitingIndex = -1;
}

} // namespace winlib
