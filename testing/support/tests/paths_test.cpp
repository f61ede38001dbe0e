// Unix paths as Wine shows them to Windows programs, and the lines of a text.
#include <gtest/gtest.h>

#include <utility>

#include "testing/support/paths.h"

namespace {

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
    EXPECT_EQ(testsupport::LinesOf(""), Lines{});
    EXPECT_EQ(testsupport::LinesOf("a"), Lines{"a"});
    EXPECT_EQ(testsupport::LinesOf("a\n"), Lines{"a"});
    EXPECT_EQ(testsupport::LinesOf("a\r\nb\n\nc"), (Lines{"a", "b", "", "c"}));
    EXPECT_EQ(testsupport::LinesOf("a\rb\n"), Lines{"a\rb"}) << "a lone CR stays in its line";
}

} // namespace
