// Safe file output: whole file or nothing, old content kept on failure, no
// temporary file left behind, and targets held open by other programs.
#include <gtest/gtest.h>

#include <functional>

#include "channellist/channellist.h"
#include "channellist/filewriter.h"
#include "channellist/tests/testsupport.h"

#ifdef _WIN32
#include <windows.h>

#include "channellist/filewriter_win32.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Each writer of the model, run on the example list.
struct sWriter {
    const char* name;
    std::function<bool(cChannelList&, const std::string&)> write;
};

const sWriter kWriters[] = {
    {"TPL", [](cChannelList& l,
               const std::string& p) { return l.GetNetwork(0)->WriteCnoTransponderList(p, "s", "1.00", "n", 1); }},
    {"reg", [](cChannelList& l,
               const std::string& p) { return l.GetNetwork(0)->WriteFireDtvRegFile(p, "s", "1.00", "n", 1); }},
    {"ini",
     [](cChannelList& l, const std::string& p) {
         return l.GetNetwork(0)->WriteDvbLogicIni(p, "s", "1.00", "n", 1, sAnsiCodePage{});
     }},
    {"csv", [](cChannelList& l, const std::string& p) { return l.WriteCsvFile(p); }},
};

const std::string kOldContent = "old content\r\nthat must stay\r\n";

} // namespace

TEST(FileOutput, MissingFolderGivesFalseAndNoFile)
{
    cTempFolder folder;
    cChannelList list;
    AddExampleChannels(list);
    const std::string path = folder.File("missing") + "/out.txt";
    for (const sWriter& writer : kWriters) {
        EXPECT_FALSE(writer.write(list, path)) << writer.name;
        EXPECT_FALSE(PathExists(path)) << writer.name;
    }
    EXPECT_FALSE(WriteFileReplacing(path, "x"));
    EXPECT_EQ(folder.EntryCount(), 0u);
}

TEST(FileOutput, ReadOnlyTargetKeepsItsContent)
{
    cTempFolder folder;
    cChannelList list;
    AddExampleChannels(list);
    const std::string path = folder.File("target.txt");
    WriteWholeFile(path, kOldContent);
    SetReadOnly(path, true);
    for (const sWriter& writer : kWriters) {
        EXPECT_FALSE(writer.write(list, path)) << writer.name;
        EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), kOldContent) << writer.name;
    }
    EXPECT_EQ(folder.EntryCount(), 1u);

    SetReadOnly(path, false);
    ASSERT_TRUE(WriteFileReplacing(path, "new"));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "new");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(FileOutput, WritesExactBytesNewOrReplacing)
{
    cTempFolder folder;
    const std::string path = folder.File("file.bin");
    std::string binary;
    for (int i = 0; i < 3 * 1024 * 1024; ++i) {
        binary += static_cast<char>(i * 31 % 256);
    }
    ASSERT_TRUE(WriteFileReplacing(path, binary));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), binary);
    ASSERT_TRUE(WriteFileReplacing(path, "short"));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "short");
    ASSERT_TRUE(WriteFileReplacing(path, ""));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(FileOutput, TargetThatIsAFolderIsRefused)
{
    cTempFolder folder;
    EXPECT_FALSE(WriteFileReplacing(folder.Path(), "x"));
    EXPECT_EQ(folder.EntryCount(), 0u);
}

#ifdef _WIN32

namespace {

class cOpenHandle {
public:
    cOpenHandle(const std::string& path, DWORD access, DWORD share)
        : handle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {}
    ~cOpenHandle()
    {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle;
};

} // namespace

TEST(FileOutput, TargetLockedWithoutWriteSharingKeepsItsContent)
{
    cTempFolder folder;
    const std::string path = folder.File("locked.txt");
    WriteWholeFile(path, kOldContent);
    {
        cOpenHandle lock(path, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(lock.IsOpen());
        EXPECT_FALSE(WriteFileReplacing(path, "new content"));
        EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), kOldContent);
    }
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), kOldContent);
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(FileOutput, TargetHeldOpenWithSharingIsStillWritten)
{
    struct Case {
        const char* name;
        DWORD access;
        DWORD share;
    } cases[] = {
        {"read, share read+write", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"write, share read+write", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"read, share all", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    };
    const std::string longer(5000, 'o');
    for (const Case& c : cases) {
        cTempFolder folder;
        const std::string path = folder.File("open.txt");
        WriteWholeFile(path, longer);
        {
            cOpenHandle other(path, c.access, c.share);
            ASSERT_TRUE(other.IsOpen()) << c.name;
            EXPECT_TRUE(WriteFileReplacing(path, "new content")) << c.name;
            EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "new content") << c.name;
        }
        EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "new content") << c.name;
        EXPECT_EQ(folder.EntryCount(), 1u) << c.name;
    }
}

namespace {

// Each road of the safe output, driven through replaced calls: which step is
// refused, and what the target and the folder hold afterwards.
struct sRoad {
    const char* name;
    bool targetExists;
    bool refuseTemporary = false;
    bool refuseOpenForSwap = false;
    bool refuseSwap = false;
    int staleReadBacks = 0; // read-backs that show other content first
    bool refuseInPlace = false;
    bool failInPlaceWrite = false;
    bool shortInPlaceWrites = false; // each write takes at most 3 bytes
    // Expected:
    bool result = true;
    const char* targetAfter = "new content"; // nullptr: no target
    int inPlaceOpens = 0;
    int readBacks = 1;
};

const sRoad kRoads[] = {
    {"swap", true},
    {"new file", false},
    {"temporary file refused", true, true, false, false, 0, false, false, false, true, "new content", 1, 1},
    {"temporary file refused, new target", false, true, false, false, 0, false, false, false, false, nullptr, 0, 0},
    {"target not opened for the swap", true, false, true, false, 0, false, false, false, true, "new content", 1, 1},
    {"swap refused", true, false, false, true, 0, false, false, false, true, "new content", 1, 1},
    {"swap refused, short writes in place", true, false, false, true, 0, false, false, true, true, "new content", 1, 1},
    {"read-back different once", true, false, false, false, 1, false, false, false, true, "new content", 1, 2},
    {"read-back always different", true, false, false, false, 9, false, false, false, false, "new content", 1, 2},
    {"new file reads back different once", false, false, false, false, 1, false, false, false, true, "new content", 1,
     2},
    {"swap and in-place refused", true, false, false, true, 0, true, false, false, false,
     "old content\r\nthat must stay\r\n", 1, 0},
    {"swap refused, in-place write fails", true, false, false, true, 0, false, true, false, false,
     "old content\r\nthat must stay\r\n", 1, 0},
};

// Replaces the calls of the safe output for the life of the object.
class cReplacedCalls {
public:
    explicit cReplacedCalls(const sFileOutputCalls& calls) : saved(SetFileOutputCallsForTest(calls)) {}
    ~cReplacedCalls() { SetFileOutputCallsForTest(saved); }
    cReplacedCalls(const cReplacedCalls&) = delete;
    cReplacedCalls& operator=(const cReplacedCalls&) = delete;

private:
    sFileOutputCalls saved;
};

} // namespace

TEST(FileOutput, EveryRoadEndsWithTheRightResultAndNoTemporaryFile)
{
    for (const sRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        cTempFolder folder;
        const std::string path = folder.File("list.TPL");
        if (road.targetExists) {
            WriteWholeFile(path, kOldContent);
        }

        int inPlaceOpens = 0;
        int readBacks = 0;
        const sFileOutputCalls real = DefaultFileOutputCalls();
        sFileOutputCalls calls = real;
        calls.createTemporary = [&](const std::string& p) {
            if (!road.refuseTemporary) {
                return real.createTemporary(p);
            }
            SetLastError(ERROR_ACCESS_DENIED);
            return winlib::KernelHandle();
        };
        calls.openForSwap = [&](const std::string& p) {
            if (!road.refuseOpenForSwap) {
                return real.openForSwap(p);
            }
            SetLastError(ERROR_SHARING_VIOLATION);
            return winlib::KernelHandle();
        };
        calls.swap = [&](const std::string& target, const std::string& replacement) {
            EXPECT_TRUE(PathExists(replacement)) << "the temporary file is ready before the swap";
            if (!road.refuseSwap) {
                return real.swap(target, replacement);
            }
            SetLastError(ERROR_ACCESS_DENIED);
            return false;
        };
        calls.readBack = [&](const std::string& p) -> std::optional<std::string> {
            ++readBacks;
            EXPECT_EQ(p, path) << "read back through the path written";
            if (readBacks <= road.staleReadBacks) {
                return std::string("what a virtualised file's other copy holds");
            }
            return real.readBack(p);
        };
        calls.openInPlace = [&](const std::string& p) {
            ++inPlaceOpens;
            if (!road.refuseInPlace) {
                return real.openInPlace(p);
            }
            SetLastError(ERROR_ACCESS_DENIED);
            return winlib::KernelHandle();
        };
        calls.writeInPlace = [&](HANDLE file, const char* data, DWORD size, DWORD& written) {
            if (road.failInPlaceWrite) {
                SetLastError(ERROR_DISK_FULL);
                return false;
            }
            return real.writeInPlace(file, data, road.shortInPlaceWrites ? std::min<DWORD>(size, 3) : size, written);
        };
        {
            cReplacedCalls replaced(calls);
            EXPECT_EQ(WriteFileReplacing(path, "new content"), road.result);
        }

        if (road.targetAfter != nullptr) {
            EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), road.targetAfter);
            EXPECT_EQ(folder.EntryCount(), 1u) << "a temporary file was left";
        } else {
            EXPECT_FALSE(PathExists(path));
            EXPECT_EQ(folder.EntryCount(), 0u) << "a temporary file was left";
        }
        EXPECT_EQ(inPlaceOpens, road.inPlaceOpens);
        EXPECT_EQ(readBacks, road.readBacks);
    }
}

TEST(FileOutput, ReplacedFileKeepsItsAttributes)
{
    cTempFolder folder;
    const std::string path = folder.File("hidden.txt");
    WriteWholeFile(path, kOldContent);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(WriteFileReplacing(path, "new"));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "new");
    const DWORD attributes = GetFileAttributesA(path.c_str());
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

#else

TEST(FileOutput, ReplacedFileKeepsItsModeAndOpenReadersKeepTheirView)
{
    cTempFolder folder;
    const std::string path = folder.File("mode.txt");
    WriteWholeFile(path, kOldContent);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    {
        FILE* reader = std::fopen(path.c_str(), "rb");
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(WriteFileReplacing(path, "new"));
        std::fclose(reader);
    }
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "new");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(FileOutput, SymbolicLinkStaysAndItsTargetIsReplaced)
{
    cTempFolder folder;
    const std::string target = folder.File("real.txt");
    const std::string link = folder.File("link.txt");
    WriteWholeFile(target, kOldContent);
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteFileReplacing(link, "through the link"));
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadWholeFile(target).value_or("<missing>"), "through the link");
    EXPECT_EQ(folder.EntryCount(), 2u);
}

#endif
