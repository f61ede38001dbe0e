// The temporary folder of a test: its own, and gone with everything in it.
#include <gtest/gtest.h>

#include <filesystem>

#include "testing/support/files.h"
#include "testing/support/tempfolder.h"

namespace fs = std::filesystem;

namespace {

TEST(TempFolder, IsNewAndIsRemovedWithEverythingInIt)
{
    // Declared outside the block, so that the path can still be checked once the folder object is
    // gone.
    std::string path;
    {
        const testsupport::TempFolder folder;
        const testsupport::TempFolder other;
        path = folder.Path();
        ASSERT_TRUE(fs::is_directory(path));
        EXPECT_NE(other.Path(), path);
        EXPECT_EQ(folder.EntryCount(), 0u);

        // The length is given because the text holds a zero byte: x, 0, y, CR and LF make 5 bytes,
        // while a plain literal would end after x. Reading the same bytes back also shows that
        // line ends are not translated.
        const std::string file = folder.Write("a.txt", std::string("x\0y\r\n", 5));
        EXPECT_EQ(file, folder.File("a.txt"));
        EXPECT_EQ(testsupport::ReadWholeFile(file), std::string("x\0y\r\n", 5));
        // Windows refuses to delete a read-only file, so removing the folder has to cope with one
        // here and with another a level deeper.
        testsupport::SetReadOnly(file, true);
        fs::create_directory(folder.File("sub"));
        testsupport::SetReadOnly(folder.Write("sub/b.txt", "b"), true);
        // The two entries are a.txt and sub; the file inside sub is not counted.
        EXPECT_EQ(folder.EntryCount(), 2u);
    }
    EXPECT_FALSE(testsupport::PathExists(path)) << path;
}

TEST(Files, AFileThatIsNotThereReadsAsNothing)
{
    const testsupport::TempFolder folder;
    // A missing file gives no value, which differs from the empty string that an empty file gives
    // below.
    EXPECT_FALSE(testsupport::ReadWholeFile(folder.File("missing")).has_value());
    EXPECT_FALSE(testsupport::PathExists(folder.File("missing")));
    EXPECT_EQ(testsupport::ReadWholeFile(folder.Write("empty", "")), std::string());
}

} // namespace
