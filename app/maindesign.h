// The design of the main window: the form and its controls at 96 dpi.
#pragma once

#include <vector>

#include "winlib/controlargs.h"
#include "winlib/form.h"

// Outer width of the narrow window (the import and export columns only), at 96 dpi.
constexpr int kNarrowWidth = 239;

winlib::FormArgs MainFormArgs();
// In creation order, which is also the tab order.
std::vector<winlib::ControlArgs> MainFormDesign();
