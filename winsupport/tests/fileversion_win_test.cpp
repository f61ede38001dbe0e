// cFileVersion on real executables with version resources.
#include <gtest/gtest.h>

#include "winsupport/fileversion.h"
#include "testing/support/paths.h"

using testsupport::WindowsPathOf;

namespace {
const std::string version1200 = WindowsPathOf(VERSION_EXE_1200);
const std::string version3_10_7_15 = WindowsPathOf(VERSION_EXE_3_10_7_15);
} // namespace

TEST(FileVersionOfExecutable, TextsInTheProgramsFormats)
{
    const struct {
        // The reference copies no text. The strings it binds to sit at namespace scope and so
        // outlive the table.
        const std::string& path;
        const char* format;
        const char* text;
    } cases[] = {
        {version1200, "%d.%02d", "1.02"},
        {version1200, "%d.%02d.%02d", "1.02.00"},
        {version1200, DefaultVersionFormat, "1.2.0.0000"},
        {version3_10_7_15, DefaultVersionFormat, "3.10.7.0015"},
        {version3_10_7_15, "%d.%02d", "3.10"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cFileVersion(c.path.c_str(), c.format).GetVersionText(), c.text) << c.path << " " << c.format;
    }
    EXPECT_EQ(cFileVersion(version1200).GetVersionText(), "1.2.0.0000");
    const cFileVersion v(version3_10_7_15);
    EXPECT_EQ(v.GetVersionText(), "3.10.7.0015");
    EXPECT_TRUE(v.IsNewerThan(3, 10, 7, 14));
    EXPECT_FALSE(v.IsNewerThan(3, 10, 7, 15));
    EXPECT_FALSE(v.IsNewerThan(3, 10, 8, 0));
}

TEST(FileVersionOfExecutable, NoReadableVersionGivesZeros)
{
    const std::string missing = version1200 + ".missing.exe";
    // The 300 extra characters take the path past MAX_PATH (260).
    const std::string tooLong = version1200 + std::string(300, 'x');
    // A file that exists but has no version resource: the test's own source.
    const std::string noResource = WindowsPathOf(__FILE__);
    // The empty string is a path that names no file. It differs from a null pointer, which stands
    // for the running program.
    for (const std::string& path : {missing, tooLong, noResource, std::string()}) {
        const cFileVersion v(path);
        EXPECT_EQ(v.GetVersionText(), "0.0.0.0000") << path;
        EXPECT_FALSE(v.IsNewerThan(0, 0, 0, 0)) << path;
        EXPECT_TRUE(v.IsNewerThan(0, 0, 0, -1)) << path;
        EXPECT_EQ(cFileVersion(path.c_str(), "%d.%02d").GetVersionText(), "0.00") << path;
    }
}

TEST(FileVersionOfExecutable, NoPathMeansTheRunningProgram)
{
    // This test program carries version 4.5.6.7.
    EXPECT_EQ(cFileVersion(nullptr, "%d.%02d").GetVersionText(), "4.05");
    EXPECT_EQ(cFileVersion(nullptr, "%d.%02d.%02d").GetVersionText(), "4.05.06");
    EXPECT_EQ(cFileVersion(nullptr, DefaultVersionFormat).GetVersionText(), "4.5.6.0007");
}

TEST(FileVersionOfExecutable, IsNewerThanComparesTheFileVersion)
{
    const cFileVersion v(version1200);
    EXPECT_FALSE(v.IsNewerThan(1, 2, 0, 0));
    EXPECT_TRUE(v.IsNewerThan(1, 1, 9, 9));
    EXPECT_FALSE(v.IsNewerThan(1, 2, 0, 1));
    // The first part decides here (3 > 1), so the later ones have no say.
    EXPECT_TRUE(cFileVersion(version3_10_7_15).IsNewerThan(1, 2, 7, 0));
}

TEST(FileVersionOfExecutable, AFormatThatIsNoVersionFormatIsNotUsed)
{
    // Used as it stands, this format would take numbers for string pointers and write through %n,
    // so the default format must replace it.
    EXPECT_EQ(cFileVersion(version3_10_7_15.c_str(), "%s%s%s%n").GetVersionText(), "3.10.7.0015");
    EXPECT_EQ(cFileVersion(version3_10_7_15.c_str(), nullptr).GetVersionText(), "3.10.7.0015");
}
