// Drop-down list ("COMBOBOX", CBS_DROPDOWNLIST): choice only, no typing. Each
// item carries an object (CB_SETITEMDATA) that the box does not own.
#pragma once

#include <string>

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
};

} // namespace winlib
