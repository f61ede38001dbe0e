// The registry view flag each build passes when it opens a key.
#include "winlib/registryview.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistryView, OnlyTheSixtyFourBitBuildAsksForTheThirtyTwoBitView)
{
    struct Case {
        const char* build;
        bool sixtyFourBit;
        uint32_t flags;
    };
    const Case cases[] = {
        // i686 Kelvarro.exe: redirected by WOW64 on 64-bit Windows; Windows
        // 2000 refuses KEY_WOW64_32KEY.
        {"32-bit", false, 0x0000},
        // x86_64 test build: must name the view, KEY_WOW64_32KEY = 0x0200.
        {"64-bit", true, 0x0200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(winlib::RegistryViewFlags(c.sixtyFourBit), c.flags) << c.build;
    }
}

} // namespace
