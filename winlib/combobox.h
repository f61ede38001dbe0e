// Drop-down list ("COMBOBOX", CBS_DROPDOWNLIST): choice only, no typing. Each
// item carries an object (CB_SETITEMDATA) that the box does not own. A box
// whose window waits for the form's first showing keeps its items and
// selection itself until its window is made.
#pragma once

#include <string>
#include <vector>

#include "winlib/control.h"

namespace winlib {

class ComboBox : public Control {
public:
    ComboBox(HWND parent, const ControlArgs& args, const Dpi& dpi);

    // Appends an item; returns its index.
    int AddItem(const std::string& text, void* object);
    void Clear();
    int Count() const;
    // -1 when nothing is selected.
    int ItemIndex() const;
    // An index outside the items leaves the box with no selection.
    void SetItemIndex(int index);
    std::string ItemText(int index) const;
    // nullptr for an index outside the items.
    void* ItemObject(int index) const;

private:
    void WindowMade() override;

    struct Item {
        std::string text;
        void* object;
    };
    // While the window waits: the items and the selected index (-1: none).
    std::vector<Item> waitingItems;
    int waitingIndex = -1;
};

} // namespace winlib
