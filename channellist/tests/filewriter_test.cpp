// Safe file output: whole file or nothing, old content kept on failure, no
// temporary file left behind, and targets held open by other programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "channellist/channellist.h"
#include "channellist/fileoutput/filewriter.h"
#include "channellist/tests/testsupport.h"

#ifdef _WIN32
#include <windows.h>

#include "channellist/fileoutput/filewriter_win32.h"
#include "channellist/fileoutput/oldcopy_win32.h"
#include "channellist/tests/replacedcalls_win32.h"
#include "winlib/handles.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Each writer of the model, run on the example list.
struct sWriter {
    // Goes into the failure messages, so a failed check inside the loop over kWriters tells which
    // format broke.
    const char* name;
    // Takes the list and the target path; false means that the file could not be written.
    std::function<bool(cChannelList&, const std::string&)> write;
};

// The lambdas bring four different signatures down to one. The first three go through
// GetNetwork(0), so the list must already hold a network: run AddExampleChannels before calling
// them.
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

// 29 bytes with CR LF line ends. Tests compare it byte for byte, so a changed line end or a lost
// tail shows up as well.
const std::string kOldContent = "old content\r\nthat must stay\r\n";

} // namespace

TEST(FileOutput, MissingFolderGivesFalseAndNoFile)
{
    cTempFolder folder;
    cChannelList list;
    AddExampleChannels(list);
    // The folder "missing" is not created, so no file can be made at this path. The entry count of
    // 0 at the end also shows that no writer created the folder itself.
    const std::string path = folder.File("missing") + "/out.txt";
    for (const sWriter& writer : kWriters) {
        EXPECT_FALSE(writer.write(list, path)) << writer.name;
        EXPECT_FALSE(PathExists(path)) << writer.name;
    }
    EXPECT_FALSE(WriteFileReplacing(path, "x"));
    EXPECT_EQ(folder.EntryCount(), 0u);
}

// Runs the format writers and then WriteFileReplacing itself against the same file. The entry
// count of 1 after the loop covers the scratch files of all the refused writes together.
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

    // Proves that the read-only mark alone caused the refusals: the same path takes new content as
    // soon as the mark is gone.
    SetReadOnly(path, false);
    ASSERT_TRUE(WriteFileReplacing(path, "new"));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "new");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

// Three writes to one path: the first creates the file, the next two replace it with less. A tail
// left from a longer predecessor would break the comparison.
TEST(FileOutput, WritesExactBytesNewOrReplacing)
{
    cTempFolder folder;
    const std::string path = folder.File("file.bin");
    std::string binary;
    // 31 shares no factor with 256, so the pattern runs 0, 31, 62 ... 248, 23 and meets all 256
    // byte values before it repeats. NUL, CR, LF and 0x1A are among them, which a text-mode write
    // or a C string would change or cut. At 3 MiB the product i * 31 stays below 98 million, well
    // inside int.
    for (int i = 0; i < 3 * 1024 * 1024; ++i) {
        binary += static_cast<char>(i * 31 % 256);
    }
    ASSERT_TRUE(WriteFileReplacing(path, binary));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), binary);
    ASSERT_TRUE(WriteFileReplacing(path, "short"));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "short");
    // Empty content must still give a file. The fallback "<missing>" in the next check keeps an
    // empty file apart from one that cannot be read.
    ASSERT_TRUE(WriteFileReplacing(path, ""));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

// A folder must be neither replaced nor filled: the call returns false and nothing appears inside
// it.
TEST(FileOutput, TargetThatIsAFolderIsRefused)
{
    cTempFolder folder;
    EXPECT_FALSE(WriteFileReplacing(folder.Path(), "x"));
    EXPECT_EQ(folder.EntryCount(), 0u);
}

#ifdef _WIN32

namespace {

// Plays the other program that has the target open. The handle closes with the scope, so the block
// around an object sets how long the file stays held.
class cOpenHandle {
public:
    // OPEN_EXISTING means that the file must be there already. On failure CreateFileA gives
    // INVALID_HANDLE_VALUE, not null, which is why IsOpen and the destructor compare with that
    // value.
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
        // Sharing only reads makes Windows refuse any open for writing or deleting while this
        // handle lives. Both ways to new content are closed, yet the test can still read the file.
        cOpenHandle lock(path, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(lock.IsOpen());
        EXPECT_FALSE(WriteFileReplacing(path, "new content"));
        EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), kOldContent);
    }
    // Read once more after the lock is gone, so that a change which waited for the handle to close
    // would be seen.
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), kOldContent);
    EXPECT_EQ(folder.EntryCount(), 1u);
}

// The first two cases share no deletion, so the target cannot be renamed or replaced while it is
// held, and the new bytes have to go into the existing file. The third shares everything, so a
// swap is possible too. The outcome must be the same for all three.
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
    // 5000 old bytes against 11 new ones: an in-place write that did not cut the file would leave
    // 4989 letters "o" behind the new content.
    const std::string longer(5000, 'o');
    for (const Case& c : cases) {
        cTempFolder folder;
        const std::string path = folder.File("open.txt");
        WriteWholeFile(path, longer);
        {
            cOpenHandle other(path, c.access, c.share);
            ASSERT_TRUE(other.IsOpen()) << c.name;
            EXPECT_TRUE(WriteFileReplacing(path, "new content")) << c.name;
            // Checked while the other handle is still open and again after it closes, because the
            // content must be right at both moments.
            EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "new content") << c.name;
        }
        EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "new content") << c.name;
        EXPECT_EQ(folder.EntryCount(), 1u) << c.name;
    }
}

namespace {

// Each road of the safe output, driven through replaced calls: which steps
// fail, and what the target and the folder hold afterwards.
enum eFailure : unsigned {
    // Hits each scratch file, also the one for the copy of the old bytes. That is why the row
    // "temporary file refused" ends with the old content although the in-place open itself works.
    kRefuseTemporary = 1u << 0,
    kTemporaryNotWritable = 1u << 1, // created, but every write to it fails (a full disk)
    kRefuseOpenForSwap = 1u << 2,
    kRefuseSwap = 1u << 3,                 // the target untouched
    kSwapRemovesTargetThenFails = 1u << 4, // ERROR_UNABLE_TO_MOVE_REPLACEMENT, the target gone
    kSwapRenamesTargetThenFails = 1u << 5, // ERROR_UNABLE_TO_MOVE_REPLACEMENT_2
    kRefuseMoveOfTemporary = 1u << 6,      // the temporary file cannot be renamed
    kRefuseEveryMove = 1u << 7,            // no file can be renamed
    kUnreadableReadBack = 1u << 8,         // no read-back can open the file
    kRefuseInPlace = 1u << 9,
    kFailEveryInPlaceWrite = 1u << 10,
    kFailSecondInPlaceWrite = 1u << 11,
    kShortInPlaceWrites = 1u << 12,      // each write takes at most 3 bytes
    kRefuseCutBelowOldLength = 1u << 13, // as for a file another program has mapped
    kRefuseFirstFlush = 1u << 14,
    kRefuseCopy = 1u << 15,       // no scratch file for the copy of the old bytes
    kRefuseMoveOfCopy = 1u << 16, // the copy's scratch file cannot be renamed to the copy's name
    kFailInPlaceWritesAfterTheFirst = 1u << 17,
};

// 11 bytes, shorter than the 29 of kOld, so an in-place write has to cut the file. Both texts
// differ only in their first three letters up to " content": after one 3-byte chunk the target
// reads "new content\r\nthat must stay\r\n", which is what the row with copyLeft expects.
const char* const kNew = "new content";
const char* const kOld = "old content\r\nthat must stay\r\n";

// One row of the table: the starting state, the calls that fail, and the expected end. The last
// two fields have defaults, so a row names them only where an old copy survives.
struct sRoad {
    const char* name;
    bool targetExists;
    unsigned failures;
    // With 1, the first read-back shows foreign content and the second the real file, so the
    // in-place write after the swap succeeds. 9 is more than the 2 read-backs that happen, so the
    // content is never confirmed and the result is false, though the target holds the new bytes.
    int staleReadBacks; // read-backs that show other content first
    // Expected:
    bool result;
    const char* targetAfter; // nullptr: no target
    // Counts attempts, refused ones included: the row "swap and in-place refused" expects 1.
    int inPlaceOpens;
    int readBacks;
    // With no target afterwards: the new content stays in the temporary file,
    // and the old one (if kept) in the backup.
    bool oldKeptAsBackup = false;
    // The copy of the old bytes stays beside the target (OldCopyPath).
    bool copyLeft = false;
};

// When the swap has renamed the target and the temporary file cannot be moved, the backup can
// still go back to the target's name, and the new bytes are then written in place: true, one
// in-place open. With no file movable, the backup is stuck too, so both contents stay under their
// scratch names. A target that did not exist before leaves nothing behind on failure.
const sRoad kRoads[] = {
    {"swap", true, 0, 0, true, kNew, 0, 1},
    {"new file", false, 0, 0, true, kNew, 0, 1},
    // No scratch file, so no copy of the old bytes either: the target is not written over.
    {"temporary file refused", true, kRefuseTemporary, 0, false, kOld, 1, 0},
    {"temporary file refused, new target", false, kRefuseTemporary, 0, false, nullptr, 0, 0},
    {"temporary file not writable", true, kTemporaryNotWritable, 0, false, kOld, 1, 0},
    {"target not opened for the swap", true, kRefuseOpenForSwap, 0, true, kNew, 1, 1},
    {"swap refused", true, kRefuseSwap, 0, true, kNew, 1, 1},
    {"swap refused, short writes in place", true, kRefuseSwap | kShortInPlaceWrites, 0, true, kNew, 1, 1},
    {"read-back different once", true, 0, 1, true, kNew, 1, 2},
    {"read-back always different", true, 0, 9, false, kNew, 1, 2},
    {"read-back cannot open the swapped file", true, kUnreadableReadBack, 0, true, kNew, 0, 1},
    {"new file reads back different once", false, 0, 1, true, kNew, 1, 2},
    {"swap and in-place refused", true, kRefuseSwap | kRefuseInPlace, 0, false, kOld, 1, 0},
    // Nothing was written: the old bytes are written back twice and fail; the
    // file still reads as before, so the copy goes.
    {"swap refused, every in-place write fails", true, kRefuseSwap | kFailEveryInPlaceWrite, 0, false, kOld, 2, 1},
    // Part of the new bytes is written and the old ones cannot go back: the copy stays.
    {"swap refused, in-place writes fail after the first chunk", true,
     kRefuseSwap | kShortInPlaceWrites | kFailInPlaceWritesAfterTheFirst, 0, false, "new content\r\nthat must stay\r\n",
     2, 1, false, true},
    {"swap refused, no scratch file for the copy", true, kRefuseSwap | kRefuseCopy, 0, false, kOld, 1, 0},
    {"swap refused, the copy cannot take its name", true, kRefuseSwap | kRefuseMoveOfCopy, 0, false, kOld, 1, 0},
    {"swap refused, in-place write fails on its second chunk", true,
     kRefuseSwap | kShortInPlaceWrites | kFailSecondInPlaceWrite, 0, false, kOld, 1, 1},
    {"swap refused, SetEndOfFile refused", true, kRefuseSwap | kRefuseCutBelowOldLength, 0, false, kOld, 1, 1},
    {"swap refused, flush refused", true, kRefuseSwap | kRefuseFirstFlush, 0, false, kOld, 1, 1},
    {"swap removes the target and fails", true, kSwapRemovesTargetThenFails, 0, true, kNew, 0, 1},
    {"swap removes the target and fails, temporary file not movable", true,
     kSwapRemovesTargetThenFails | kRefuseMoveOfTemporary, 0, false, nullptr, 0, 0},
    {"swap renames the target and fails", true, kSwapRenamesTargetThenFails, 0, true, kNew, 0, 1},
    {"swap renames the target and fails, temporary file not movable", true,
     kSwapRenamesTargetThenFails | kRefuseMoveOfTemporary, 0, true, kNew, 1, 1},
    {"swap renames the target and fails, temporary file not movable, in-place refused", true,
     kSwapRenamesTargetThenFails | kRefuseMoveOfTemporary | kRefuseInPlace, 0, false, kOld, 1, 0},
    {"swap renames the target and fails, no file movable", true, kSwapRenamesTargetThenFails | kRefuseEveryMove, 0,
     false, nullptr, 0, 0, true},
    {"new file not movable", false, kRefuseEveryMove, 0, false, nullptr, 0, 0},
};

// Moving by zero from the current position reports the position without changing it, so the hook
// that asks does not disturb the write.
LONGLONG FilePosition(HANDLE file)
{
    LARGE_INTEGER position{};
    LARGE_INTEGER none{};
    SetFilePointerEx(file, none, &position, FILE_CURRENT);
    return position.QuadPart;
}

} // namespace

TEST(FileOutput, EveryRoadEndsWithOneWholeCopyAndNoTemporaryFile)
{
    for (const sRoad& road : kRoads) {
        SCOPED_TRACE(road.name);
        const auto fails = [&](unsigned failure) { return (road.failures & failure) != 0; };
        // A fresh folder for each row, so leftovers of one road cannot change the entry counts of
        // the next.
        cTempFolder folder;
        const std::string path = folder.File("list.TPL");
        if (road.targetExists) {
            WriteWholeFile(path, kOld);
        }

        int inPlaceOpens = 0;
        int inPlaceWrites = 0;
        int flushes = 0;
        int readBacks = 0;
        std::string temporary;
        std::string backup;
        // Not always kOld: after a swap whose read-back differed, the target already holds the new
        // bytes, and those are what the copy must contain.
        std::string beforeInPlace; // what the target held when it was first opened in place
        // The hooks pass through to this set of calls, while calls starts as a copy of it, so any
        // call without a hook behaves as usual.
        const sFileOutputCalls real = DefaultFileOutputCalls();
        sFileOutputCalls calls = real;
        calls.createTemporary = [&](const std::string& p) {
            EXPECT_LE(p.size(), path.size()) << "a temporary name longer than the target's: " << p;
            // The order of the steps tells the two kinds of scratch file apart: the one for new
            // content is created before the target is opened in place, the one for the copy after.
            // Only the first is remembered in temporary, which the move hook and the final checks
            // compare against.
            const bool forCopy = inPlaceOpens > 0; // the scratch file of the old bytes' copy
            if (!forCopy) {
                temporary = p;
            }
            if (forCopy && fails(kRefuseCopy)) {
                SetLastError(ERROR_DISK_FULL);
                return winlib::KernelHandle();
            }
            // The file really is created, but its handle has read access only, so the writes to it
            // fail. The folder count can then show whether the half-made file was removed.
            if (fails(kTemporaryNotWritable)) {
                return winlib::KernelHandle(
                    CreateFileA(p.c_str(), GENERIC_READ, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
            }
            if (!fails(kRefuseTemporary)) {
                return real.createTemporary(p);
            }
            SetLastError(ERROR_ACCESS_DENIED);
            return winlib::KernelHandle();
        };
        calls.openForSwap = [&](const std::string& p) {
            if (!fails(kRefuseOpenForSwap)) {
                return real.openForSwap(p);
            }
            SetLastError(ERROR_SHARING_VIOLATION);
            return winlib::KernelHandle();
        };
        calls.swap = [&](const std::string& target, const std::string& replacement, const std::string& backupName) {
            EXPECT_TRUE(PathExists(replacement)) << "the temporary file is ready before the swap";
            EXPECT_LE(backupName.size(), target.size()) << "a backup name longer than the target's: " << backupName;
            // With an empty backup name the writer does not learn where the old file went. The
            // hook picks a name in the same folder, so the test can still find the file and count
            // it.
            backup = backupName.empty() ? folder.File("~name the system chose") : backupName;
            if (fails(kRefuseSwap)) {
                SetLastError(ERROR_ACCESS_DENIED);
                return false;
            }
            if (fails(kSwapRemovesTargetThenFails)) {
                // Really deletes the target, so the temporary file now holds the only content left
                // and must not be thrown away.
                EXPECT_TRUE(DeleteFileA(target.c_str()));
                SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
                return false;
            }
            if (fails(kSwapRenamesTargetThenFails)) {
                EXPECT_TRUE(MoveFileA(target.c_str(), backup.c_str()));
                SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
                return false;
            }
            return real.swap(target, replacement, backupName);
        };
        calls.move = [&](const std::string& from, const std::string& to) {
            // The temporary file is recognised by its source name and the copy by its destination.
            // Moving the backup back to the target matches neither, so only kRefuseEveryMove stops
            // that.
            if (fails(kRefuseEveryMove) || (fails(kRefuseMoveOfTemporary) && from == temporary) ||
                (fails(kRefuseMoveOfCopy) && to == OldCopyPath(path))) {
                SetLastError(ERROR_ACCESS_DENIED);
                return false;
            }
            return real.move(from, to);
        };
        calls.readBack = [&](const std::string& p) -> std::optional<std::string> {
            ++readBacks;
            EXPECT_EQ(p, path) << "read back through the path written";
            // A file that cannot be read back is not the same as one with other content: the row
            // for this failure expects true and no in-place write.
            if (fails(kUnreadableReadBack)) {
                return std::nullopt;
            }
            if (readBacks <= road.staleReadBacks) {
                return std::string("what a virtualised file's other copy holds");
            }
            return real.readBack(p);
        };
        calls.openInPlace = [&](const std::string& p) {
            // Read before the real open, whose handle might not share reading. Later opens are
            // skipped because the target may be half written by then.
            if (++inPlaceOpens == 1) {
                beforeInPlace = ReadWholeFile(p).value_or("<missing>");
            }
            // The temporary file must be gone before the target is touched. On a second open the
            // copy of the old bytes may be there already, which makes two entries.
            EXPECT_EQ(folder.EntryCount(), PathExists(OldCopyPath(path)) ? 2u : 1u)
                << "a temporary file is left during the in-place write";
            if (!fails(kRefuseInPlace)) {
                return real.openInPlace(p);
            }
            SetLastError(ERROR_ACCESS_DENIED);
            return winlib::KernelHandle();
        };
        calls.writeInPlace = [&](HANDLE file, const char* data, DWORD size, DWORD& written) {
            // Checked at the first write because that is the last moment the target is whole: from
            // here on a failure can be undone only if the old bytes exist elsewhere.
            if (++inPlaceWrites == 1) {
                EXPECT_EQ(ReadWholeFile(OldCopyPath(path)).value_or("<missing>"), beforeInPlace)
                    << "no whole copy of the old bytes beside the target as it is written over";
            }
            // The count runs on from the new bytes into the restoring of the old ones. With
            // kFailSecondInPlaceWrite, write 1 puts "new", write 2 fails, and the writes that
            // restore kOld pass. With kFailInPlaceWritesAfterTheFirst the restoring fails as well.
            if (fails(kFailEveryInPlaceWrite) || (fails(kFailSecondInPlaceWrite) && inPlaceWrites == 2) ||
                (fails(kFailInPlaceWritesAfterTheFirst) && inPlaceWrites > 1)) {
                SetLastError(ERROR_DISK_FULL);
                return false;
            }
            // A short write succeeds but reports fewer bytes in written, so the caller must carry
            // on from there: 11 bytes take four calls, 3 + 3 + 3 + 2.
            return real.writeInPlace(file, data, fails(kShortInPlaceWrites) ? std::min<DWORD>(size, 3) : size, written);
        };
        calls.cutInPlace = [&](HANDLE file) {
            // SetEndOfFile cuts at the file position. After the new content that is 11, below 29,
            // so it is refused; after the old bytes are back it is 29 and the call goes through.
            if (fails(kRefuseCutBelowOldLength) && FilePosition(file) < static_cast<LONGLONG>(std::strlen(kOld))) {
                SetLastError(ERROR_USER_MAPPED_FILE);
                return false;
            }
            return real.cutInPlace(file);
        };
        calls.flushInPlace = [&](HANDLE file) {
            // The counter moves only on roads with this failure. The first flush, after the new
            // bytes, fails; the one after restoring the old bytes works, so the target can end up
            // whole.
            if (fails(kRefuseFirstFlush) && ++flushes == 1) {
                SetLastError(ERROR_WRITE_FAULT);
                return false;
            }
            return real.flushInPlace(file);
        };
        {
            // The replacement covers just this one write and ends with the block, before the end
            // state is checked.
            cReplacedCalls replaced(calls);
            EXPECT_EQ(WriteFileReplacing(path, kNew), road.result);
        }

        if (road.copyLeft) {
            EXPECT_EQ(ReadWholeFile(OldCopyPath(path)).value_or("<missing>"), kOld) << "the copy of the old bytes";
        }
        if (road.targetAfter != nullptr) {
            EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), road.targetAfter);
            EXPECT_EQ(folder.EntryCount(), road.copyLeft ? 2u : 1u) << "a temporary file was left";
        } else if (!road.targetExists) {
            EXPECT_FALSE(PathExists(path));
            EXPECT_EQ(folder.EntryCount(), 0u) << "a temporary file was left";
        } else {
            // The target's path could be given neither copy: both are kept.
            EXPECT_FALSE(PathExists(path));
            // A false result with no target is acceptable only if the new content can still be
            // found. Here it must sit under the temporary name, and the old content under the
            // backup name where the swap had kept it.
            EXPECT_EQ(ReadWholeFile(temporary).value_or("<missing>"), kNew) << "the new content was lost";
            if (road.oldKeptAsBackup) {
                EXPECT_EQ(ReadWholeFile(backup).value_or("<missing>"), kOld) << "the old content was lost";
            }
            EXPECT_EQ(folder.EntryCount(), road.oldKeptAsBackup ? 2u : 1u);
        }
        // The result and the content can be the same on different roads. These two counts prove
        // that the intended one was taken, for example that a plain swap did not fall back to an
        // in-place write.
        EXPECT_EQ(inPlaceOpens, road.inPlaceOpens);
        EXPECT_EQ(readBacks, road.readBacks);
    }
}

// The number is written in base 36 with 0-9 and a-z, padded with zeros behind a "~". The name is
// as long as the target's but at most 12 characters, as the length 200 shows. 1295 is 35 * 36 +
// 35, so "zz", and at length 8 it becomes "~00000zz". With length 1 there is room for one digit
// and no "~": 71 is 36 + 35, which leaves "z".
TEST(FileOutput, ScratchNamesAreNoLongerThanTheTargetsName)
{
    struct Case {
        std::size_t targetNameLength;
        unsigned long number;
        const char* name;
    } cases[] = {
        {0, 5, ""},
        {1, 5, "5"},
        {1, 36 + 35, "z"},
        {2, 10, "~a"},
        {5, 36 * 36 * 36 * 36 + 1, "~0001"}, // the lowest digits where not all fit
        {8, 1295, "~00000zz"},
        {12, 4294967295ul, "~00001z141z3"},
        {200, 35, "~0000000000z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScratchNameFor(c.targetNameLength, c.number), c.name) << c.targetNameLength << " " << c.number;
    }
}

// The search has to walk from the front and skip double-byte characters whole, because 0x5C can be
// their second byte. In "C:\\dir\\\x83\x5C.TPL" the byte 0x83 is at 7 and 0x5C at 8: a single-byte
// page sees a separator there and answers 9, while 932 and 936 take both bytes as one character
// and answer 7. A colon ends the folder part too.
TEST(FileOutput, FileNameStartsAfterTheLastSeparatorCharacter)
{
    const sAnsiCodePage codePages[] = {{}, {{{0x81, 0x9F}, {0xE0, 0xFC}}}, {{{0x81, 0xFE}}}}; // 1252, 932, 936
    struct Case {
        const char* path;
        // Same order as codePages; the loop below uses one index for both.
        std::size_t start[3]; // single-byte, 932, 936
    } cases[] = {
        {"C:\\dir\\KABEL.TPL", {7, 7, 7}},
        {"C:\\dir/KABEL.TPL", {7, 7, 7}},
        {"C:KABEL.TPL", {2, 2, 2}},
        {"KABEL.TPL", {0, 0, 0}},
        {"\\\\server\\share\\KABEL.TPL", {15, 15, 15}},
        {"C:\\dir\\\x83\x5C.TPL", {9, 7, 7}}, // 932: "ソ.TPL"
        {"C:\\dir\\a\x83\x5C", {10, 7, 7}},   // 932: "aソ", a name that ends in 0x5C
        {"C:\\\x83\x5C\\x.TPL", {6, 6, 6}},   // 932: a folder "ソ"
        {"C:\\dir\\\xB1\x5C.TPL", {9, 9, 7}}, // 0xB1: a single byte in 932, a lead byte in 936
        {"C:\\dir\\x\x83", {7, 7, 7}},        // a lead byte at the end
    };
    for (const Case& c : cases) {
        for (int page = 0; page < 3; ++page) {
            EXPECT_EQ(FileNameStart(c.path, codePages[page]), c.start[page]) << c.path << " in code page " << page;
        }
    }
}

#ifdef _WIN32
// In code page 932 "ソ" is 0x83 0x5C: a name that ends in it ends in the
// backslash's byte, and a folder of that name looks like two parts to a byte
// walk. The real output, in the code page this process runs in, writes such
// names whole and leaves nothing else beside them.
TEST(FileOutput, NamesInTheActiveDoubleByteCodePageAreWrittenWhole)
{
    if (GetACP() != 932) {
        GTEST_SKIP() << "runs where Windows gives this process code page 932 (scripts/wine-cp932.sh)";
    }
    // Spelled as bytes, so the name does not depend on the encoding of this source file.
    const std::string so = "\x83\x5C";
    cTempFolder folder;
    const std::string soFolder = folder.File(so);
    ASSERT_TRUE(CreateDirectoryA(soFolder.c_str(), nullptr));
    for (const std::string& path : {folder.File("a" + so), folder.File(so + ".TPL"), soFolder + "\\" + so + so}) {
        ASSERT_TRUE(WriteFileReplacing(path, "new")) << path;
        // The first write creates the file and the second replaces it, so both ways have to cope
        // with the name.
        ASSERT_TRUE(WriteFileReplacing(path, "newer, and longer")) << path << " replaced";
        EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "newer, and longer") << path;
    }
    EXPECT_EQ(folder.EntryCount(), 3u) << "the two files and the folder, no scratch file";
    WIN32_FIND_DATAA found{};
    const winlib::FindHandle search(FindFirstFileA((soFolder + "\\*").c_str(), &found));
    ASSERT_TRUE(search);
    std::vector<std::string> names;
    // FindFirstFileA has already filled in the first entry, so it is taken before asking for the
    // next. The search also returns "." and "..", and its order is not fixed, hence the sort
    // before comparing.
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileA(search.Get(), &found));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".", "..", so + so}));
}
#endif

namespace {

// A folder below `base` whose path, with a separator and a name of
// `nameLength` characters, is `pathLength` characters long.
std::string DeepFolder(const std::string& base, std::size_t pathLength, std::size_t nameLength)
{
    std::string folder = base;
    while (folder.size() + 1 + nameLength < pathLength) {
        // Each folder adds a separator and its name; the last one takes what
        // is left, the others 100 characters (never leaving just 1 over).
        const std::size_t left = pathLength - nameLength - folder.size() - 1;
        // left includes the separator. With a base of 40 characters, a path of 259 and a name of
        // 14, left is 204, so the first folder gets 100 letters; then left is 103, the second gets
        // 102, and the folder is 244 long: 244 + 1 + 14 = 259. From 202 upwards a step uses 101,
        // so at least 101 remain.
        const std::size_t name = left <= 201 ? left - 1 : 100;
        if (name == 0) {
            return std::string();
        }
        folder += "\\" + std::string(name, 'd');
        if (!CreateDirectoryA(folder.c_str(), nullptr)) {
            return std::string();
        }
    }
    return folder;
}

} // namespace

TEST(FileOutput, TargetAtThePathLimitIsSwappedWithScratchNamesThatFit)
{
    cTempFolder base;
    const std::string name = "KABEL-LIST.TPL";
    // MAX_PATH is 260 with the closing NUL, so 259 characters are the most a plain path can have.
    // The 14-letter name leaves a folder of 244, still short enough for CreateDirectoryA, whose
    // limit is lower.
    const std::string folder = DeepFolder(base.Path(), MAX_PATH - 1, name.size());
    ASSERT_FALSE(folder.empty());
    const std::string path = folder + "\\" + name;
    ASSERT_EQ(path.size(), static_cast<std::size_t>(MAX_PATH - 1));
    WriteWholeFile(path, kOldContent);

    int inPlaceOpens = 0;
    const sFileOutputCalls real = DefaultFileOutputCalls();
    sFileOutputCalls calls = real;
    calls.createTemporary = [&](const std::string& p) {
        EXPECT_LT(p.size(), static_cast<std::size_t>(MAX_PATH)) << p;
        return real.createTemporary(p);
    };
    calls.swap = [&](const std::string& target, const std::string& replacement, const std::string& backup) {
        EXPECT_LT(backup.size(), static_cast<std::size_t>(MAX_PATH)) << backup;
        return real.swap(target, replacement, backup);
    };
    calls.openInPlace = [&](const std::string& p) {
        // A swap that failed over a name too long could be covered up by a successful in-place
        // write. The count makes that visible.
        ++inPlaceOpens;
        return real.openInPlace(p);
    };
    {
        cReplacedCalls replaced(calls);
        EXPECT_TRUE(WriteFileReplacing(path, "new content"));
    }
    EXPECT_EQ(inPlaceOpens, 0) << "written in place instead of swapped";
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "new content");
    unsigned entries = 0;
    // Counts in the deep folder, where the scratch files would lie, not in base.
    for (auto it = std::filesystem::directory_iterator(folder); it != std::filesystem::directory_iterator(); ++it) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "a scratch file was left";
}

// A program that maps the target makes SetEndOfFile refuse to cut it shorter.
TEST(FileOutput, TargetMappedByAnotherProgramHoldsOneWholeCopy)
{
    cTempFolder folder;
    const std::string path = folder.File("mapped.TPL");
    WriteWholeFile(path, kOldContent);
    // Declared after folder, so the mapping and the file are closed before the temporary folder is
    // destroyed.
    winlib::KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    winlib::KernelHandle mapping(CreateFileMappingA(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
    ASSERT_TRUE(mapping);
    const void* view = MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0);
    ASSERT_NE(view, nullptr);

    // The handle shares no deletion, so no swap; the in-place write of a
    // shorter list cannot cut the file, so its old bytes go back.
    EXPECT_FALSE(WriteFileReplacing(path, "new"));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), kOldContent);
    // The view has to stay mapped until after the write and the read above, since it is what keeps
    // the file from being cut.
    UnmapViewOfFile(view);
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(FileOutput, ReplacedFileKeepsItsAttributes)
{
    cTempFolder folder;
    const std::string path = folder.File("hidden.txt");
    WriteWholeFile(path, kOldContent);
    // A newly created scratch file is not hidden, so the attribute can be there afterwards only if
    // the writer carries it over from the old target.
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
    // chmod ignores the umask, so the starting mode is exact. 0640 differs from the usual 0644 and
    // 0600 of new files, so a mode that was not carried over shows up.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    {
        // Held open across the write: on this platform an open reader must not make the
        // replacement fail.
        FILE* reader = std::fopen(path.c_str(), "rb");
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(WriteFileReplacing(path, "new"));
        std::fclose(reader);
    }
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), "new");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Masks off the file type, leaving the permission bits with setuid, setgid and sticky.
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
    // lstat describes the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadWholeFile(target).value_or("<missing>"), "through the link");
    EXPECT_EQ(folder.EntryCount(), 2u);
}

#endif
