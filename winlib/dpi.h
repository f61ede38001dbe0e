// Screen resolution and the scaling of lengths designed at 96 dots per inch.
#pragma once

namespace winlib {

// Dots per inch of the screen (96 unless the user chose larger text).
int ScreenDpi();

// A length designed at 96 dpi, in pixels of the screen.
int Scale(int designed);

// Tells Vista and later that the program scales itself, so that the system does
// not stretch its windows. Call before the first window is made; does nothing on
// systems that lack the function.
void EnableDpiAwareness();

} // namespace winlib
