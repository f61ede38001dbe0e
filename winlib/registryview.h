// Which view of the registry the reader asks for. The Viewer's keys live in
// the view a 32-bit program sees (on 64-bit Windows, below Wow6432Node).
// Pure code, no Windows headers.
#pragma once

#include <cstdint>

namespace winlib {

// KEY_WOW64_32KEY (winnt.h): open the 32-bit view from a 64-bit process.
constexpr uint32_t kKeyWow64_32Key = 0x0200;

// The flag to add to the access mask when opening a key. A 64-bit build asks
// for the 32-bit view explicitly. A 32-bit build asks for nothing: Windows
// itself redirects a 32-bit process on 64-bit Windows to that view, and
// Windows 2000 refuses the flag it does not know.
uint32_t RegistryViewFlags(bool sixtyFourBitBuild);

} // namespace winlib
