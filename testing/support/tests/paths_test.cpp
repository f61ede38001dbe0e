// Unix paths as Wine shows them to Windows programs, and the lines of a text.
#include <gtest/gtest.h>

#include <utility>

#include "testing/support/paths.h"

namespace {

// The unix root becomes "Z:\" and slashes become backslashes, a trailing one included; paths with
// a drive letter come back unchanged.
TEST(WindowsPathOf, PutsTheUnixRootOnDriveZ)
{
    // Unix path, Windows path.
    const std::pair<const char*, const char*> cases[] = {
        {"/", "Z:\\"},
        {"/work/build/win64/app/Kelvarro.exe", "Z:\\work\\build\\win64\\app\\Kelvarro.exe"},
        {"/a b/c.d/", "Z:\\a b\\c.d\\"},
        {"C:\\Program Files\\x", "C:\\Program Files\\x"}, // already a Windows path
        {"Z:\\tmp", "Z:\\tmp"},
    };
    for (const auto& [unixPath, windowsPath] : cases) {
        EXPECT_EQ(testsupport::WindowsPathOf(unixPath), windowsPath) << unixPath;
    }
}

TEST(LinesOf, SplitsAtLineFeedsAndDropsTheCarriageReturnBeforeThem)
{
    using Lines = std::vector<std::string>;
    // An empty text has no lines at all, not one empty line.
    EXPECT_EQ(testsupport::LinesOf(""), Lines{});
    EXPECT_EQ(testsupport::LinesOf("a"), Lines{"a"});
    // A line feed ends a line and does not open another, so nothing follows "a". In the next case
    // the empty line between two line feeds is kept, and the last line counts without a line feed.
    EXPECT_EQ(testsupport::LinesOf("a\n"), Lines{"a"});
    EXPECT_EQ(testsupport::LinesOf("a\r\nb\n\nc"), (Lines{"a", "b", "", "c"}));
    EXPECT_EQ(testsupport::LinesOf("a\rb\n"), Lines{"a\rb"}) << "a lone CR stays in its line";
}

TEST(CnoStartLineOf, SplitsOffTheTickOfAStartLineOnly)
{
    // Only the last field is split off; quotes, spaces and the other separators stay as they are.
    const auto start = testsupport::CnoStartLineOf("start|\"C:\\a b\\CNO.EXE\" x|C:\\dir|123456");
    ASSERT_TRUE(start);
    EXPECT_EQ(start->withoutTick, "start|\"C:\\a b\\CNO.EXE\" x|C:\\dir");
    EXPECT_EQ(start->tick, 123456u);
    // In turn: another kind of line, an empty tick, a tick with a letter in it, no tick field, and
    // a wrong first word.
    for (const char* other : {"end", "start|cmd|dir|", "start|cmd|dir|12a", "start|cmd|dir", "begin|cmd|dir|5"}) {
        EXPECT_FALSE(testsupport::CnoStartLineOf(other)) << other;
    }
}

TEST(CnoEndLineOf, TakesTheMomentOfTheAnswerOnBothClocks)
{
    // The tick is the largest 32-bit value, and the system time needs more than 32 bits.
    const auto end = testsupport::CnoEndLineOf("end|4294967295|13412345678901");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->tick, 4294967295u);
    EXPECT_EQ(end->systemMs, 13412345678901LL);
    // 42949672950 is ten times the largest 32-bit value, so a tick that does not fit is refused
    // and not wrapped; "ends" shows that the first word must match whole.
    for (const char* other :
         {"end", "end|", "end|5", "end|5|", "end||7", "end|5|7x", "end|42949672950|1", "start|cmd|dir|5", "ends|5|7"}) {
        EXPECT_FALSE(testsupport::CnoEndLineOf(other)) << other;
    }
}

} // namespace
