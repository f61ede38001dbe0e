// A 64-bit millisecond count made from the 32-bit count that every Windows
// has (GetTickCount wraps after 49.7 days). The state holds the wraps seen in
// its high 32 bits and the last 32-bit count in its low 32 bits.
#pragma once

#include <cstdint>

namespace winsupport {

// The state after reading the 32-bit count `now`; the state is also the
// 64-bit count itself. A count below the last one means the counter wrapped.
constexpr uint64_t AdvanceTickCount(uint64_t state, uint32_t now)
{
    uint64_t wraps = state >> 32;
    if (now < static_cast<uint32_t>(state)) {
        ++wraps;
    }
    return (wraps << 32) | now;
}

} // namespace winsupport
