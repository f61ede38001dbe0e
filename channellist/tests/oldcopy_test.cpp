// The copy of the old bytes that stays beside a file while the window's file
// output writes over it in place: there while the file is written, gone after,
// left for the user by a kill in between, and removed by the next whole write.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "channellist/fileoutput/fileidentity.h"
#include "channellist/fileoutput/filewriter.h"
#include "channellist/fileoutput/filewriter_win32.h"
#include "channellist/fileoutput/oldcopy_win32.h"
#include "channellist/tests/replacedcalls_win32.h"
#include "channellist/tests/testsupport.h"
#include "testing/support/paths.h"
#include "testing/support/prefixlock.h"
#include "testing/support/processes.h"
#include "winlib/handles.h"

namespace {

const std::string kOldList = "[TPTable]\r\n;the old list\r\n";
// Longer than the old list: a file that another program maps cannot be cut shorter.
const std::string kNewList = "[TPTable]\r\n;the new list, longer than the old one\r\n";
const std::string kNewerList = "[TPTable]\r\n;the list written after the killed run\r\n";

// The exit code of the process killed in the middle of its write.
constexpr UINT kKilledExitCode = 9;

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The real calls, except that the target cannot be opened for the swap (as
// when CNO holds the list open), so that it is written over in place; the
// first in-place write first calls `look`.
sFileOutputCalls InPlaceCalls(std::function<void()> look = nullptr)
{
    const sFileOutputCalls real = DefaultFileOutputCalls();
    sFileOutputCalls calls = real;
    calls.openForSwap = [](const std::string&) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return winlib::KernelHandle();
    };
    calls.writeInPlace = [real, look, looked = false](HANDLE file, const char* data, DWORD size,
                                                      DWORD& written) mutable {
        if (!looked && look) {
            looked = true;
            look();
        }
        return real.writeInPlace(file, data, size, written);
    };
    return calls;
}

// What the folder and the copy hold as the file is about to be written over.
struct sSeenDuringWrite {
    std::vector<std::string> names;
    std::optional<std::string> copy;
};

sFileOutputCalls LookingCalls(const std::string& path, sSeenDuringWrite& seen)
{
    const std::string folder = path.substr(0, path.find_last_of('\\'));
    return InPlaceCalls([folder, path, &seen] {
        seen.names = NamesIn(folder);
        seen.copy = ReadWholeFile(OldCopyPath(path));
    });
}

// Writes `content` over the file in place and, once half of it is written,
// ends this process as a kill would: nothing of the file output runs after.
void WriteInPlaceAndGetKilledHalfWay(const std::string& path, const std::string& content)
{
    const sFileOutputCalls real = DefaultFileOutputCalls();
    sFileOutputCalls calls = InPlaceCalls();
    calls.writeInPlace = [real](HANDLE file, const char* data, DWORD size, DWORD& written) {
        real.writeInPlace(file, data, size / 2, written);
        TerminateProcess(GetCurrentProcess(), kKilledExitCode);
        return false;
    };
    SetFileOutputCallsForTest(calls);
    WriteFileReplacing(path, content);
    std::exit(0); // not reached: the write was killed
}

// The list a death test writes. The death test's child runs the test's body
// again from its start: it finds the list that the test made through the
// environment variable, and writes that; only the test itself holds the folder.
struct sListOfADeathTest {
    explicit sListOfADeathTest(const char* variable_) : variable(variable_), path(MAX_PATH, '\0')
    {
        const DWORD inherited = GetEnvironmentVariableA(variable, &path[0], MAX_PATH);
        path.resize(inherited < MAX_PATH ? inherited : 0);
        if (path.empty()) {
            folder.emplace();
            path = folder->File("KABEL.TPL");
            WriteWholeFile(path, kOldList);
            made = SetEnvironmentVariableA(variable, path.c_str()) != FALSE;
        }
    }
    // After the death test: the child's environment is no longer needed.
    void Forget() { SetEnvironmentVariableA(variable, nullptr); }

    const char* variable;
    std::optional<cTempFolder> folder;
    std::string path;
    bool made = false;
};

// The list as a write killed after `written` bytes of `content` leaves it.
std::string MixOf(const std::string& content, const std::string& old, std::size_t written)
{
    return content.substr(0, written) + (old.size() > written ? old.substr(written) : std::string());
}

} // namespace

TEST(OldCopy, StaysBesideTheFileWhileItIsWrittenOverAndGoesAfter)
{
    cTempFolder folder;
    const std::string path = folder.File("KABEL.TPL");
    WriteWholeFile(path, kOldList);
    sSeenDuringWrite seen;
    {
        const cReplacedCalls replaced(LookingCalls(path, seen));
        EXPECT_TRUE(WriteFileReplacing(path, kNewList));
    }
    EXPECT_EQ(seen.names, (std::vector<std::string>{"KABEL.TPL", "KABEL.TPL.kelvarro-old"}))
        << "the copy, and no scratch file, beside the list as it is written over";
    EXPECT_EQ(seen.copy.value_or("<missing>"), kOldList);
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), kNewList);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"KABEL.TPL"});
}

TEST(OldCopy, AKillDuringTheWriteLeavesTheCopyAndTheNextWriteRemovesIt)
{
    sListOfADeathTest list("KELVARRO_TEST_KILLED_LIST");
    const std::string& path = list.path;
    EXPECT_EXIT(WriteInPlaceAndGetKilledHalfWay(path, kNewList), ::testing::ExitedWithCode(kKilledExitCode), "");
    list.Forget();
    ASSERT_TRUE(list.folder && list.made);
    const std::optional<cTempFolder>& folder = list.folder;

    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), MixOf(kNewList, kOldList, kNewList.size() / 2))
        << "the killed write left part of each";
    EXPECT_EQ(ReadWholeFile(OldCopyPath(path)).value_or("<missing>"), kOldList) << "the copy left for the user";
    EXPECT_EQ(NamesIn(folder->Path()), (std::vector<std::string>{"KABEL.TPL", "KABEL.TPL.kelvarro-old"}));

    // The next write over the list keeps that copy as it is until it is whole.
    sSeenDuringWrite seen;
    {
        const cReplacedCalls replaced(LookingCalls(path, seen));
        EXPECT_TRUE(WriteFileReplacing(path, kNewerList));
    }
    EXPECT_EQ(seen.copy.value_or("<missing>"), kOldList) << "the copy was made anew from the mixed list";
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), kNewerList);
    EXPECT_EQ(NamesIn(folder->Path()), std::vector<std::string>{"KABEL.TPL"});
}

// A copy left by a killed write, and what the next write does with it.
TEST(OldCopy, ACopyLeftBehindGoesWithTheNextWholeWriteOnly)
{
    const std::string mix = MixOf(kNewList, kOldList, 20);
    struct Case {
        const char* name;
        bool listThere;  // the user may have removed the list since
        bool inPlace;    // else swapped, nothing holding the list open
        bool writeFails; // every in-place write fails: the mixed bytes stay
        bool result;
        bool copyStays;
    } cases[] = {
        {"swapped", true, false, false, true, false},
        {"written in place", true, true, false, true, false},
        {"in-place write fails", true, true, true, false, true},
        {"the list removed, a new one written", false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTempFolder folder;
        const std::string path = folder.File("KABEL.TPL");
        if (c.listThere) {
            WriteWholeFile(path, mix);
        }
        WriteWholeFile(OldCopyPath(path), kOldList);
        sFileOutputCalls calls = c.inPlace ? InPlaceCalls() : DefaultFileOutputCalls();
        if (c.writeFails) {
            calls.writeInPlace = [](HANDLE, const char*, DWORD, DWORD&) {
                SetLastError(ERROR_DISK_FULL);
                return false;
            };
        }
        {
            const cReplacedCalls replaced(calls);
            EXPECT_EQ(WriteFileReplacing(path, kNewerList), c.result);
        }
        EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), c.result ? kNewerList : mix);
        if (c.copyStays) {
            EXPECT_EQ(ReadWholeFile(OldCopyPath(path)).value_or("<missing>"), kOldList);
            EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"KABEL.TPL", "KABEL.TPL.kelvarro-old"}));
        } else {
            EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{"KABEL.TPL"});
        }
    }
}

TEST(OldCopy, WithoutAWholeCopyTheFileIsNotWrittenOver)
{
    struct Case {
        const char* name;
        std::size_t pathLength; // 0: a short path
        bool folderAtTheCopysName;
    } cases[] = {
        {"the copy's path longer than Windows takes", MAX_PATH - 5, false},
        {"a folder at the copy's name", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTempFolder folder;
        const std::string name =
            c.pathLength == 0 ? "KABEL.TPL" : std::string(c.pathLength - folder.Path().size() - 5, 'k') + ".TPL";
        const std::string path = folder.File(name);
        ASSERT_LT(path.size(), static_cast<std::size_t>(MAX_PATH));
        WriteWholeFile(path, kOldList);
        if (c.folderAtTheCopysName) {
            ASSERT_TRUE(CreateDirectoryA(OldCopyPath(path).c_str(), nullptr));
        }
        const std::vector<std::string> before = NamesIn(folder.Path());
        bool writtenOver = false;
        {
            const cReplacedCalls replaced(InPlaceCalls([&] { writtenOver = true; }));
            EXPECT_FALSE(WriteFileReplacing(path, kNewList));
        }
        EXPECT_FALSE(writtenOver);
        EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), kOldList);
        EXPECT_EQ(NamesIn(folder.Path()), before) << "no scratch file or copy is left";
    }
}

// The stand-in CNO holds the list open and mapped, in a process of its own;
// the output swaps nothing and cuts nothing by itself, the real calls decide.
TEST(OldCopy, AListMappedByCnoIsWrittenInPlaceWithTheCopy)
{
    const testsupport::PrefixLock lock; // the stand-in's window "anysee CNO"
    ASSERT_TRUE(lock.IsHeld());
    struct Case {
        const char* name;
        std::string content;
        bool result; // a mapped file cannot be cut shorter: the old bytes go back
    } cases[] = {
        {"a longer list", kNewList, true},
        {"a shorter list", "[TPTable]\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cTempFolder lists;
        cTempFolder program; // the stand-in runs from here, its start log beside it
        const std::string path = lists.File("KABEL.TPL");
        WriteWholeFile(path, kOldList);
        const std::string cno = program.File("CNO.EXE");
        ASSERT_TRUE(CopyFileA(testsupport::WindowsPathOf(STANDIN_CNO_EXE).c_str(), cno.c_str(), TRUE));
        const testsupport::RunningProgram standin(cno, "KelvarroStandinCno", "anysee CNO", "/map \"" + path + "\"");
        ASSERT_NE(standin.window, nullptr) << "the stand-in CNO did not map the list and show its window";
        const std::optional<sFileIdentity> identity = IdentifyFile(path);
        ASSERT_TRUE(identity);

        sSeenDuringWrite seen;
        const sFileOutputCalls real = DefaultFileOutputCalls();
        sFileOutputCalls calls = real;
        calls.writeInPlace = [&, looked = false](HANDLE file, const char* data, DWORD size, DWORD& written) mutable {
            if (!looked) {
                looked = true;
                seen.names = NamesIn(lists.Path());
                seen.copy = ReadWholeFile(OldCopyPath(path));
            }
            return real.writeInPlace(file, data, size, written);
        };
        {
            const cReplacedCalls replaced(calls);
            EXPECT_EQ(WriteFileReplacing(path, c.content), c.result);
        }
        EXPECT_EQ(seen.names, (std::vector<std::string>{"KABEL.TPL", "KABEL.TPL.kelvarro-old"}))
            << "written in place with the copy beside it";
        EXPECT_EQ(seen.copy.value_or("<missing>"), kOldList);
        EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), c.result ? c.content : kOldList);
        EXPECT_EQ(IdentifyFile(path), identity) << "the list CNO maps is still the same file";
        EXPECT_EQ(NamesIn(lists.Path()), std::vector<std::string>{"KABEL.TPL"});
        EXPECT_TRUE(standin.IsRunning());
    }
}

namespace {

// Writes `content` over the file and ends this process as a kill would once
// the new file is written beside it, waiting for the swap.
void WriteAndGetKilledBeforeTheSwap(const std::string& path, const std::string& content)
{
    sFileOutputCalls calls = DefaultFileOutputCalls();
    calls.openForSwap = [](const std::string&) {
        TerminateProcess(GetCurrentProcess(), kKilledExitCode);
        return winlib::KernelHandle();
    };
    SetFileOutputCallsForTest(calls);
    WriteFileReplacing(path, content);
    std::exit(0); // not reached: the write was killed
}

} // namespace

// The new file waits beside the target for the swap, marked to be removed when
// it closes: a kill then leaves the old file alone, and no scratch file.
TEST(ScratchFile, AKillBeforeTheSwapLeavesTheOldFileAndNothingBesideIt)
{
    sListOfADeathTest list("KELVARRO_TEST_KILLED_SWAP");
    const std::string& path = list.path;
    EXPECT_EXIT(WriteAndGetKilledBeforeTheSwap(path, kNewList), ::testing::ExitedWithCode(kKilledExitCode), "");
    list.Forget();
    ASSERT_TRUE(list.folder && list.made);
    const std::optional<cTempFolder>& folder = list.folder;
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), kOldList);
    EXPECT_EQ(NamesIn(folder->Path()), std::vector<std::string>{"KABEL.TPL"}) << "no scratch file outlived the kill";

    // Unkilled, the same write swaps the new file in.
    EXPECT_TRUE(WriteFileReplacing(path, kNewList));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), kNewList);
    EXPECT_EQ(NamesIn(folder->Path()), std::vector<std::string>{"KABEL.TPL"});
}
