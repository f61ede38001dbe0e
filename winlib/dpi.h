// Screen resolution and the scaling of lengths designed at 96 dots per inch.
// The screen's resolution is read once (by the application, or by a form made
// without one) and handed down to the controls and fonts as a Dpi.
#pragma once

#include <windows.h>

namespace winlib {

class Dpi {
public:
    constexpr explicit Dpi(int dotsPerInch = 96) : dots(dotsPerInch > 0 ? dotsPerInch : 96) {}

    int DotsPerInch() const { return dots; }
    // A length designed at 96 dpi, in pixels at this resolution.
    int Scale(int designed) const { return MulDiv(designed, dots, 96); }

private:
    int dots;
};

// The screen's resolution (96 unless the user chose larger text, and when it
// cannot be read).
Dpi ScreenDpi();

// Tells Vista and later that the program scales itself, so that the system does
// not stretch its windows. Call before the first window is made; does nothing on
// systems that lack the function.
void EnableDpiAwareness();

} // namespace winlib
