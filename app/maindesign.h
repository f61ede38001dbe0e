// The design of the main window: the form and its controls at 96 dpi.
#pragma once

#include <string>
#include <vector>

#include "winlib/controlargs.h"
#include "winlib/form.h"
#include "winsupport/about/aboutids.h"

// Outer width of the narrow window (the import and export columns only), at 96 dpi.
constexpr int kNarrowWidth = 239;

// The form in the given font (the designed one is "MS Sans Serif", -11).
winlib::FormArgs MainFormArgs(const std::string& fontName);
// In creation order, which is also the tab order.
std::vector<winlib::ControlArgs> MainFormDesign();

// The program's icon and donation picture, for the About window.
sAboutResources AboutWindowResources();
