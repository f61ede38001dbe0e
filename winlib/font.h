// Fonts of forms and controls: a description at 96 dpi and the GDI font made
// from it.
#pragma once

#include <string>

#include <windows.h>

#include "winlib/dpi.h"
#include "winlib/handles.h"

namespace winlib {

struct FontArgs {
    std::string name = "MS Sans Serif";
    // Pixels at 96 dpi; negative: the character height without internal
    // leading (-11 is 8 points), positive: the cell height.
    int height = -11;
    bool bold = false;
    bool underline = false;
    // Text colour; CLR_INVALID means the system's colour for the control.
    COLORREF color = CLR_INVALID;
};

// Owns one GDI font made from a FontArgs, scaled to a resolution.
class Font {
public:
    Font(const FontArgs& args, const Dpi& dpi);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    HFONT Handle() const { return handle.Get(); }
    const FontArgs& Args() const { return args; }

private:
    FontArgs args;
    FontHandle handle;
};

// The face name of a GDI font (as it was asked for).
std::string FaceNameOf(HFONT font);

} // namespace winlib
