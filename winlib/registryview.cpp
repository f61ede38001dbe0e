/*
 * Maps the build's bitness to an access flag: 0x0200 or 0.
 */
#include "winlib/registryview.h"

namespace winlib {

uint32_t RegistryViewFlags(bool sixtyFourBitBuild)
{
    return sixtyFourBitBuild ? kKeyWow64_32Key : 0;
}

} // namespace winlib
