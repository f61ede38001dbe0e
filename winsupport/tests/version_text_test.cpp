// Version numbers: formatting, splitting and comparison; the font choice.
#include <gtest/gtest.h>

#include "winsupport/fileversion.h"
#include "winsupport/windowsversion.h"
#include "winsupport/tickcount.h"

#include <cstdint>

// The numbers fill the conversions in order and the unused ones are dropped: {4, 5, 6, 7} in "v%d
// (%d%%)" gives "v4 (5%)", where "%%" takes no number. Zero padding sets a least width only, so
// 65535 is never cut.
TEST(VersionText, FormatsOfTheProgram)
{
    const struct {
        const char* format;
        tVersionNumbers numbers;
        const char* text;
    } cases[] = {
        {"%d.%02d", {1, 2, 0, 0}, "1.02"},
        {"%d.%02d.%02d", {1, 2, 0, 0}, "1.02.00"},
        {DefaultVersionFormat, {1, 2, 0, 0}, "1.2.0.0000"},
        {DefaultVersionFormat, {3, 10, 7, 15}, "3.10.7.0015"},
        {DefaultVersionFormat, {0, 0, 0, 0}, "0.0.0.0000"},
        {"%d.%02d", {0, 0, 0, 0}, "0.00"},
        {DefaultVersionFormat, {65535, 65535, 65535, 65535}, "65535.65535.65535.65535"},
        {"v%d (%d%%)", {4, 5, 6, 7}, "v4 (5%)"},
        {"%-3d|%+d|% d", {1, 2, 3, 4}, "1  |+2| 3"},
        {"plain", {1, 2, 3, 4}, "plain"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatVersionText(c.format, c.numbers), c.text) << c.format;
    }
}

TEST(VersionText, AnythingButAVersionFormatFallsBackToTheDefault)
{
    // Conversions that would read other arguments, write to memory or print
    // without bound are never handed to the formatter.
    const char* rejected[] = {nullptr, "%s", "%n", "%d.%d.%d.%d.%d", "%x", "%ld", "%100d", "%.3d", "%*d", "%", "1.%"};
    for (const char* format : rejected) {
        EXPECT_FALSE(IsVersionFormat(format)) << (format ? format : "(null)");
        // The rejected format leaves no trace in the result: all four numbers appear in the
        // default form, even for "%d.%d.%d.%d.%d", which asks for five numbers where there are
        // four.
        EXPECT_EQ(FormatVersionText(format, {1, 2, 7, 1}), "1.2.7.0001") << (format ? format : "(null)");
    }
    // A format need not use any number, so the empty text passes. "%%d%d" holds one conversion: a
    // percent sign, the letter d, then %d. A width of 99 with flags is accepted, while the 100
    // above is not.
    const char* accepted[] = {"", "%d", "%d.%02d", "%d.%02d.%02d", DefaultVersionFormat, "%%d%d", "%-099d"};
    for (const char* format : accepted) {
        EXPECT_TRUE(IsVersionFormat(format)) << format;
    }
}

TEST(VersionNumbers, SplitsTheTwoWordsIntoFourUnsignedHalves)
{
    // The high half of each word comes first: 0x00010002 gives 1 and 2, 0x00070000 gives 7 and 0.
    EXPECT_EQ(SplitFileVersion(0x00010002u, 0x00070000u), (tVersionNumbers{1, 2, 7, 0}));
    EXPECT_EQ(SplitFileVersion(0x0003000Au, 0x0007000Fu), (tVersionNumbers{3, 10, 7, 15}));
    // Halves with the top bit set must stay positive: 0x8000 is 32768, not -32768.
    EXPECT_EQ(SplitFileVersion(0xFFFF8000u, 0x8001FFFFu), (tVersionNumbers{65535, 32768, 32769, 65535}));
}

TEST(VersionNumbers, NewerComparesPartByPart)
{
    const tVersionNumbers cno1270{1, 2, 7, 0};
    const struct {
        tVersionNumbers version;
        bool newer;
    } cases[] = {
        {{1, 2, 7, 0}, false}, {{1, 2, 7, 1}, true},  {{1, 2, 6, 9}, false},
        {{1, 3, 0, 0}, true},  {{0, 9, 9, 9}, false}, {{2, 0, 0, 0}, true},
        {{1, 2, 8, 0}, true},  {{0, 0, 0, 0}, false}, {{1, 1, 65535, 65535}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsVersionNewer(c.version, cno1270), c.newer)
            << c.version[0] << "." << c.version[1] << "." << c.version[2] << "." << c.version[3];
    }
    // Signed comparison: a negative part is smaller than zero.
    EXPECT_TRUE(IsVersionNewer({0, 0, 0, 0}, {0, 0, 0, -1}));
}

TEST(UiFont, ChosenByMajorAndMinorVersion)
{
    const struct {
        // Unsigned, so the major version 0xFFFFFFFF in the last case is a very high one and not
        // -1, and it gets the font for Vista and later.
        uint32_t major, minor;
        const char* font;
        bool vista, xp;
    } cases[] = {
        {10, 0, "Segoe UI", true, false},      {6, 3, "Segoe UI", true, false},
        {6, 1, "Segoe UI", true, false},       {6, 0, "Segoe UI", true, false},
        {5, 2, "Tahoma", false, true},         {5, 1, "Tahoma", false, true},
        {5, 0, "MS Sans Serif", false, false}, {4, 0, "MS Sans Serif", false, false},
        {0, 0, "MS Sans Serif", false, false}, {0xFFFFFFFFu, 0, "Segoe UI", true, false},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(UiFontNameForVersion(c.major, c.minor), c.font) << c.major << "." << c.minor;
        EXPECT_EQ(IsVistaOrLaterVersion(c.major, c.minor), c.vista) << c.major << "." << c.minor;
        EXPECT_EQ(IsXpOrServer2003Version(c.major, c.minor), c.xp) << c.major << "." << c.minor;
    }
}

// The low half of the state is the last reading, the high half the wraps. From 0xFFFFFF00 a
// reading of 0x10 is lower, so the wraps go from 0 to 1; from 7 wraps and reading 5, a reading of
// 6 is higher and the 7 stays. One step adds at most one wrap.
TEST(TickCount, ExtendsTheThirtyTwoBitCountAcrossWraps)
{
    struct Case {
        uint64_t state;
        uint32_t now;
        uint64_t expected;
    };
    const Case cases[] = {
        {0, 0, 0},
        {0, 1000, 1000},
        {1000, 1000, 1000},                              // same reading: no wrap
        {0xFFFFFF00u, 0x10, (uint64_t{1} << 32) | 0x10}, // wrapped once
        {(uint64_t{1} << 32) | 0xFFFFFFFFu, 0, uint64_t{2} << 32},
        {(uint64_t{7} << 32) | 5, 6, (uint64_t{7} << 32) | 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(winsupport::AdvanceTickCount(c.state, c.now), c.expected) << "state " << c.state << " now " << c.now;
    }
}
