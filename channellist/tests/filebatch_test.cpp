// Several files written as one: every road a file can take, and a failure at
// each step leaving every target as it was, with no scratch file behind.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "channellist/fileoutput/filebatch.h"
#include "channellist/fileoutput/fileidentity.h"
#include "channellist/tests/testsupport.h"

#ifdef _WIN32
#include <windows.h>

#include "channellist/fileoutput/filewriter_win32.h"
#include "channellist/fileoutput/journal.h"
#else
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "channellist/fileoutput/filebatch_posix.h"
#endif

namespace {

// A missing file gives a text no test writes, so a comparison fails with something readable. An
// empty file gives "" and is not mistaken for a missing one.
std::string Read(const std::string& path)
{
    return ReadWholeFile(path).value_or("<missing>");
}

} // namespace

TEST(FileBatch, WritesEveryFileNewOrReplacing)
{
    cTempFolder folder;
    const std::string old = folder.Write("old.txt", "old bytes");
    const std::string fresh = folder.File("new.txt");
    // Big enough that a write which stops short, or is put together wrongly from several pieces,
    // would show in the comparison below.
    const std::string binary(200000, '\xA7');
    EXPECT_FALSE(WriteFilesAllOrNothing({{old, "replaced"}, {fresh, binary}, {folder.File("empty"), ""}}));
    EXPECT_EQ(Read(old), "replaced");
    EXPECT_EQ(Read(fresh), binary);
    EXPECT_EQ(Read(folder.File("empty")), "");
    // Three targets and three entries: nothing but the targets is in the folder after the batch.
    EXPECT_EQ(folder.EntryCount(), 3u);
}

TEST(FileBatch, AFileThatCannotBeWrittenLeavesEveryOtherAsItWas)
{
    // `badPath` sets up the target that cannot be written and returns its path, so each case can
    // put into the folder what it needs.
    struct sCase {
        const char* name;
        std::function<std::string(const cTempFolder&)> badPath;
    } cases[] = {
        {"missing folder", [](const cTempFolder& f) { return f.File("missing") + "/x.txt"; }},
        {"a folder", [](const cTempFolder& f) { return f.Path(); }},
        {"read-only file",
         [](const cTempFolder& f) {
             const std::string path = f.Write("ro.txt", "read-only");
             SetReadOnly(path, true);
             return path;
         }},
    };
    for (const sCase& c : cases) {
        cTempFolder folder;
        const std::string first = folder.Write("first.txt", "first old");
        const std::string bad = c.badPath(folder);
        // Counted after `badPath` has run, since the read-only case adds a file of its own. For
        // that case the count is 2, and a left-over second.txt would make it 3.
        const unsigned entries = folder.EntryCount();
        // The bad file comes last, after a file to replace and a new one, so a batch that wrote
        // its files one by one would already have changed both.
        const auto failure =
            WriteFilesAllOrNothing({{first, "first new"}, {folder.File("second.txt"), "second new"}, {bad, "x"}});
        // The checks below look into `failure`, which must hold something by then.
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->path, bad) << c.name;
        EXPECT_FALSE(failure->reason.empty()) << c.name;
        EXPECT_EQ(Read(first), "first old") << c.name;
        EXPECT_FALSE(PathExists(folder.File("second.txt"))) << c.name;
        EXPECT_EQ(folder.EntryCount(), entries) << c.name;
    }
}

TEST(FileBatch, ExistingFileIsKeptWhereNoReplacingIsAsked)
{
    cTempFolder folder;
    const std::string kept = folder.Write("kept.txt", "kept");
    // The third value says whether an existing file may be replaced. With false, a file already at
    // the path is a failure and not a target.
    sFileToWrite noReplace{kept, "new", false};
    const auto failure = WriteFilesAllOrNothing({{folder.File("other.txt"), "other"}, noReplace});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, kept);
    EXPECT_EQ(Read(kept), "kept");
    // Only kept.txt remains: other.txt, though it could have been written, is not there either.
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(FileIdentity, ClashesBetweenOutputsAndInputs)
{
    // Paths that are files by their first letter: "a1" and "a2" are one file.
    const FileIdentifier byLetter = [](const std::string& path) -> std::optional<sFileIdentity> {
        // No identity means the path is not compared with any other. That is why the case with two
        // devices expects no clash.
        if (path == "device") {
            return std::nullopt;
        }
        return sFileIdentity{1, static_cast<uint64_t>(path[0]), ""};
    };
    // In `uses` the first flag says the path is written, the second that it is an input to be
    // rewritten. `clash` holds the places of the two uses in the list: a1, b, a2 gives 0 and 2. An
    // input marked as rewritten allows one output to the same file; with m1, m2, m3 the clash is
    // between the two outputs, 1 and 2.
    struct sCase {
        const char* name;
        std::vector<sFileUse> uses;
        std::optional<std::pair<std::size_t, std::size_t>> clash;
    } cases[] = {
        {"different outputs", {{"a", true}, {"b", true}}, std::nullopt},
        {"one file twice", {{"a1", true}, {"b", true}, {"a2", true}}, std::make_pair(0, 2)},
        {"output is the input", {{"i1", false}, {"o", true}, {"i2", true}}, std::make_pair(0, 2)},
        {"input after the output", {{"o1", true}, {"o2", false}}, std::make_pair(0, 1)},
        {"one input twice", {{"i1", false}, {"i2", false}}, std::nullopt},
        {"rewritten input once", {{"m1", false, true}, {"m2", true}}, std::nullopt},
        {"rewritten input twice", {{"m1", false, true}, {"m2", true}, {"m3", true}}, std::make_pair(1, 2)},
        {"devices twice", {{"device", true}, {"device", true}}, std::nullopt},
    };
    for (const sCase& c : cases) {
        const std::optional<sFileClash> clash = FindFileClash(c.uses, byLetter);
        // Both must have a clash or neither; the `if` below then needs to look at one of them
        // only.
        ASSERT_EQ(clash.has_value(), c.clash.has_value()) << c.name;
        if (clash) {
            EXPECT_EQ(clash->first, c.clash->first) << c.name;
            EXPECT_EQ(clash->second, c.clash->second) << c.name;
        }
    }
}

TEST(FileIdentity, OnePathOrAnotherToTheSameFile)
{
    cTempFolder folder;
    const std::string file = folder.Write("file.txt", "x");
    const std::string other = folder.Write("other.txt", "y");
    // True needs an identity on both sides. Two paths that cannot be identified do not count as
    // the same file.
    const auto same = [](const std::string& a, const std::string& b) {
        const auto x = IdentifyFile(a);
        const auto y = IdentifyFile(b);
        return x && y && *x == *y;
    };
    EXPECT_TRUE(same(file, folder.Path() + "/./file.txt"));
    // A file that is not there yet has an identity too, so two spellings of one new output can be
    // told to be the same.
    EXPECT_TRUE(same(folder.File("new.txt"), folder.Path() + "/./new.txt"));
    EXPECT_FALSE(same(file, other));
    EXPECT_FALSE(same(folder.File("new.txt"), folder.File("new2.txt")));
    // With the folder missing there is nothing to tie the name to, so there is no identity.
    EXPECT_FALSE(IdentifyFile(folder.File("missing") + "/x.txt"));
#ifdef _WIN32
    EXPECT_TRUE(same(file, folder.Path() + "\\FILE.TXT"));
    // Windows drops dots and spaces at the end of a name and ignores its case, so this names
    // new.txt as well.
    EXPECT_TRUE(same(folder.File("new.txt"), folder.Path() + "\\NEW.txt. "));
    EXPECT_FALSE(IdentifyFile("NUL"));
#else
    ASSERT_EQ(::symlink(file.c_str(), folder.File("link").c_str()), 0);
    // The link's text has no folder in it, so it is taken from the folder the link is in. Writing
    // through the link would create not-yet there, and the two paths must count as one file though
    // neither leads to an existing one.
    ASSERT_EQ(::symlink("not-yet", folder.File("dangling").c_str()), 0);
    ASSERT_EQ(::link(file.c_str(), folder.File("hard").c_str()), 0);
    EXPECT_TRUE(same(file, folder.File("link")));
    EXPECT_TRUE(same(file, folder.File("hard")));
    EXPECT_TRUE(same(folder.File("dangling"), folder.File("not-yet")));
    EXPECT_FALSE(IdentifyFile("/dev/null"));
#endif
}

#ifndef _WIN32

namespace {

// A file as a test sets it up before the batch: what it is and holds.
enum class eKind { none, plain, symlink, danglingSymlink, hardLinked, otherOwner };

// `name` is the file's name in the folder, the key of its state in the test's map and part of its
// new content, so no two targets may share one.
struct sTarget {
    const char* name;
    eKind kind;
};

const std::string kOld = "old content\nthat must stay\n";

// Makes the target; returns the path the batch is given.
std::string MakeTarget(const cTempFolder& folder, const sTarget& t)
{
    const std::string path = folder.File(t.name);
    // The second name a target may have: what the symbolic link leads to, or the other hard link.
    // For the remaining kinds nothing is made there.
    const std::string real = folder.File(std::string(t.name) + ".real");
    switch (t.kind) {
    case eKind::none: break;
    case eKind::plain: folder.Write(t.name, kOld); break;
    case eKind::symlink:
        folder.Write(std::string(t.name) + ".real", kOld);
        EXPECT_EQ(::symlink(real.c_str(), path.c_str()), 0);
        break;
    // Nothing is written at the ".real" name: the batch has to create it by writing through the
    // link.
    case eKind::danglingSymlink: EXPECT_EQ(::symlink((std::string(t.name) + ".real").c_str(), path.c_str()), 0); break;
    case eKind::hardLinked:
        folder.Write(t.name, kOld);
        EXPECT_EQ(::link(path.c_str(), real.c_str()), 0);
        break;
    case eKind::otherOwner:
        folder.Write(t.name, kOld);
        // Numbers without an account will do for chown, but giving a file away takes root, so the
        // test leaves this kind out for other users.
        EXPECT_EQ(::chown(path.c_str(), 4321, 4322), 0);
        EXPECT_EQ(::chmod(path.c_str(), 0660), 0);
        break;
    }
    return path;
}

// Owner, mode, inode and link count are those of the file the path leads to, not of a symbolic
// link on the way. For a dangling link only `isLink` and `linkText` are filled.
struct sFileState {
    std::string content;
    bool isLink = false;
    std::string linkText;
    ino_t inode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t links = 0;
};

std::optional<sFileState> StateOf(const std::string& path)
{
    struct stat info;
    // lstat looks at the link itself, so a dangling link still has a state. No value means there
    // is nothing at all by that name.
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    sFileState state;
    state.isLink = S_ISLNK(info.st_mode);
    if (state.isLink) {
        char text[4096];
        const ssize_t got = ::readlink(path.c_str(), text, sizeof text);
        // readlink puts no zero at the end, so its result gives the length. On failure that is -1,
        // and the text stays empty.
        state.linkText.assign(text, got > 0 ? static_cast<std::size_t>(got) : 0);
        // This overwrites `info` with the file behind the link, so `isLink` has to be taken before
        // it.
        if (::stat(path.c_str(), &info) != 0) {
            return state; // dangling
        }
    }
    state.content = Read(path);
    state.inode = info.st_ino;
    state.owner = info.st_uid;
    state.group = info.st_gid;
    state.mode = info.st_mode;
    state.links = info.st_nlink;
    return state;
}

} // namespace

TEST(FileBatch, LinksOwnersAndModesStayAsTheyWere)
{
    const bool root = ::geteuid() == 0;
    const sTarget targets[] = {
        {"new", eKind::none},
        {"plain", eKind::plain},
        {"symlink", eKind::symlink},
        {"dangling", eKind::danglingSymlink},
        {"hardlinked", eKind::hardLinked},
        {"otherowner", eKind::otherOwner},
    };
    cTempFolder folder;
    std::vector<sFileToWrite> files;
    std::map<std::string, sFileState> before;
    for (const sTarget& t : targets) {
        if (t.kind == eKind::otherOwner && !root) {
            continue; // only root can give a file away
        }
        const std::string path = MakeTarget(folder, t);
        files.push_back({path, std::string("new ") + t.name});
        // A target that does not exist yet gets an empty state. Its `isLink` is false and its
        // `linkText` empty, which is what the comparison after the batch expects of a new plain
        // file.
        before[t.name] = StateOf(path).value_or(sFileState());
    }
    // A newly made file does not have the set-user-ID bit, so the mode can stay 04751 only if it
    // is carried over to what replaces the old file. The state is read again afterwards, as the
    // one taken in the loop has the earlier mode.
    ASSERT_EQ(::chmod(folder.File("plain").c_str(), 04751), 0);
    before["plain"] = *StateOf(folder.File("plain"));
    const unsigned entries = folder.EntryCount();

    const auto failure = WriteFilesAllOrNothing(files);
    ASSERT_FALSE(failure) << failure->path << ": " << failure->reason;
    EXPECT_EQ(folder.EntryCount(), entries + 2); // "new" and the dangling link's target
    for (const sFileToWrite& file : files) {
        // Takes off the folder and the separator: with the folder /tmp/t, six characters,
        // /tmp/t/plain is cut at 7 and gives "plain".
        const std::string name = file.path.substr(folder.Path().size() + 1);
        const std::optional<sFileState> after = StateOf(file.path);
        ASSERT_TRUE(after) << name;
        EXPECT_EQ(after->content, file.content) << name;
        EXPECT_EQ(after->isLink, before[name].isLink) << name;
        EXPECT_EQ(after->linkText, before[name].linkText) << name;
        // These two had no file before the batch, so there is no owner, mode or link count to hold
        // them to.
        if (name != "new" && name != "dangling") {
            EXPECT_EQ(after->owner, before[name].owner) << name;
            EXPECT_EQ(after->group, before[name].group) << name;
            EXPECT_EQ(after->mode, before[name].mode) << name;
            // For the hard-linked target this is 2 before and after. Putting a new file at its
            // name would give 1 and leave the other name with the old content.
            EXPECT_EQ(after->links, before[name].links) << name;
        }
    }
    // A hard link is written in place: the other name holds the new content too.
    EXPECT_EQ(StateOf(folder.File("hardlinked"))->inode, before["hardlinked"].inode);
    EXPECT_EQ(Read(folder.File("hardlinked.real")), "new hardlinked");
    EXPECT_EQ(Read(folder.File("dangling.real")), "new dangling");
    // The new content is in the file the link leads to, while the checks above hold the link
    // itself to its old text.
    EXPECT_EQ(Read(folder.File("symlink.real")), "new symlink");
}

TEST(FileBatch, DevicesAndPipesAreWrittenStraight)
{
    cTempFolder folder;
    const std::string file = folder.File("file.txt");
    // The device has no old content to keep and nothing that could be moved over it; the ordinary
    // file beside it still has to arrive.
    EXPECT_FALSE(WriteFilesAllOrNothing({{"/dev/null", "to nowhere"}, {file, "kept"}}));
    EXPECT_EQ(Read(file), "kept");

    // A full device fails the run after the files were put in place: they get
    // their old content back.
    folder.Write("file.txt", kOld);
    // On Linux each write to /dev/full fails with ENOSPC, so this failure needs no replaced call.
    const auto failure = WriteFilesAllOrNothing({{file, "new"}, {"/dev/full", "x"}});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, "/dev/full");
    EXPECT_EQ(failure->reason, "No space left on device");
    EXPECT_EQ(Read(file), kOld);
    // One entry: what was kept of the old file while the new one stood in its place is gone as
    // well.
    EXPECT_EQ(folder.EntryCount(), 1u);
}

namespace {

// Replaced system calls: the Nth call of a kind fails with an error.
class cFailingCalls {
public:
    cFailingCalls() : saved(DefaultPosixFileCalls()) {}
    // Puts the real calls back at the end of the scope, also when an ASSERT leaves the test early.
    // The installed calls point to this object and must not be used after it is gone.
    ~cFailingCalls() { SetPosixFileCallsForTest(DefaultPosixFileCalls()); }

    // Several calls may share a kind: "create" counts named and unnamed files together. `partial`
    // matters only for "write"; 0 makes the failing write put down nothing.
    void Install(const std::string& kind, int nth, int error, std::size_t partial)
    {
        sPosixFileCalls calls = DefaultPosixFileCalls();
        // The count goes up only for the chosen kind, as the comparison comes first. Exactly one
        // call fails; those after it go through, so the batch can undo its work with real calls.
        const auto fails = [this, kind, nth](const char* call) { return kind == call && ++counts[call] == nth; };
        calls.createTemporary = [=, real = calls.createTemporary](const std::string& path) {
            // The comma sets errno and then gives -1, the way the system call itself reports a
            // failure.
            return fails("create") ? (errno = error, -1) : real(path);
        };
        calls.createUnnamed = [=, real = calls.createUnnamed](const std::string& folder) {
            return fails("create") ? (errno = error, -1) : real(folder);
        };
        calls.linkUnnamed = [=, real = calls.linkUnnamed](int fd, const std::string& to) {
            return fails("name") ? (errno = error, -1) : real(fd, to);
        };
        calls.truncate = [=, real = calls.truncate](int fd, off_t size) {
            return fails("truncate") ? (errno = error, -1) : real(fd, size);
        };
        calls.write = [=, real = calls.write](int fd, const char* data, std::size_t size) -> ssize_t {
            if (!fails("write")) {
                return real(fd, data, size);
            }
            if (partial > 0) {
                // Some bytes really reach the file before the error is reported. With `partial` 3,
                // "new" is written and the rest is not, so a file written in place is left damaged
                // and has to be restored from its journal.
                return real(fd, data, std::min(size, partial)) > 0 ? (errno = error, -1) : -1;
            }
            errno = error;
            return -1;
        };
        calls.sync = [=, real = calls.sync](int fd) { return fails("sync") ? (errno = error, -1) : real(fd); };
        calls.rename = [=, real = calls.rename](const std::string& from, const std::string& to) {
            return fails("rename") ? (errno = error, -1) : real(from, to);
        };
        calls.link = [=, real = calls.link](const std::string& from, const std::string& to) {
            return fails("link") ? (errno = error, -1) : real(from, to);
        };
        SetPosixFileCallsForTest(calls);
    }

private:
    sPosixFileCalls saved;
    std::map<std::string, int> counts;
};

} // namespace

// Four files: "a" replaced, "b" new, "c" hard-linked (in place), "d" replaced.
// New files are made for a and b, then c's journal, then d's new file; in-place
// files are written first, then a is renamed, b linked, d renamed; the old a
// and d are kept by links made just before their renames.
TEST(FileBatch, AFailureAtAnyStepLeavesEveryTargetAsItWas)
{
    // How `nth` finds its file: the creates are a, b, c's journal, d, so the fourth is d. The
    // syncs are a, b, the journal, the journal's folder, d, so the fifth is d. The writes are a,
    // b, the journal, d, and then c in place as the fifth. Only a and d are renamed over an old
    // file, so the second rename is d.
    struct sCase {
        const char* name;
        const char* call;
        int nth;
        int error;
        std::size_t partial; // bytes a failing write still writes
        // Null for a fault the batch gets round by another way; the whole batch must then succeed.
        const char* failedFile;
        const char* reason;
    } cases[] = {
        {"first temporary refused", "create", 1, ENOSPC, 0, "a", "No space left on device"},
        {"the journal refused", "create", 3, EDQUOT, 0, "c",
         "its old content could not be kept in a journal: Disk quota exceeded"},
        {"last temporary refused", "create", 4, EDQUOT, 0, "d", "Disk quota exceeded"},
        {"the in-place file cannot be ended", "truncate", 1, EIO, 0, "c", "Input/output error"},
        {"temporary's write fails", "write", 2, ENOSPC, 0, "b", "No space left on device"},
        {"the journal's flush fails", "sync", 3, EIO, 0, "c",
         "its old content could not be kept in a journal: Input/output error"},
        {"temporary's flush fails", "sync", 5, EIO, 0, "d", "Input/output error"},
        {"in-place write stops part way", "write", 5, ENOSPC, 3, "c", "No space left on device"},
        {"first rename refused", "rename", 1, EBUSY, 0, "a", "Device or resource busy"},
        {"last rename refused", "rename", 2, EIO, 0, "d", "Input/output error"},
        {"a file appears at the new file's name", "name", 2, EEXIST, 0, "b", "File exists"},
        {"the new file cannot be named", "name", 1, EIO, 0, "a", "Input/output error"},
        {"no hard links: the old file is copied", "link", 1, EPERM, 0, nullptr, nullptr},
        {"no hard links for the new file: renamed", "name", 2, EPERM, 0, nullptr, nullptr},
    };
    for (const sCase& c : cases) {
        cTempFolder folder;
        const std::string a = folder.Write("a", "old a");
        const std::string b = folder.File("b");
        const std::string c3 = folder.Write("c", "old c");
        // The second name makes "c" the file that is written in place. Without it there would be
        // no journal, and the counts of the cases would point to other files.
        ASSERT_EQ(::link(c3.c_str(), folder.File("c-link").c_str()), 0);
        const std::string d = folder.Write("d", "old d");
        const unsigned entries = folder.EntryCount();

        // Made anew in each round, so its counts start at 0 for each case.
        cFailingCalls failing;
        failing.Install(c.call, c.nth, c.error, c.partial);
        const auto failure =
            WriteFilesAllOrNothing({{a, "new a"}, {b, "new b"}, {c3, "new c, longer than the old"}, {d, "new d"}});
        // The checks below are to see the folder through the real calls.
        SetPosixFileCallsForTest(DefaultPosixFileCalls());

        if (c.failedFile == nullptr) {
            EXPECT_FALSE(failure) << c.name;
            EXPECT_EQ(Read(a), "new a") << c.name;
            EXPECT_EQ(Read(b), "new b") << c.name;
            EXPECT_EQ(Read(folder.File("c-link")), "new c, longer than the old") << c.name;
            EXPECT_EQ(Read(d), "new d") << c.name;
            // One more than before: "b" is the only new name.
            EXPECT_EQ(folder.EntryCount(), entries + 1) << c.name;
            continue;
        }
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->path, folder.File(c.failedFile)) << c.name;
        EXPECT_EQ(failure->reason, c.reason) << c.name;
        // The batch names here what it could not put back. Empty, it must agree with the contents
        // read below.
        EXPECT_TRUE(failure->notRestored.empty()) << c.name;
        EXPECT_EQ(Read(a), "old a") << c.name;
        EXPECT_FALSE(PathExists(b)) << c.name;
        EXPECT_EQ(Read(c3), "old c") << c.name;
        // The other name shows that the old bytes went back into the same file and not into a new
        // one put at "c".
        EXPECT_EQ(Read(folder.File("c-link")), "old c") << c.name;
        EXPECT_EQ(Read(d), "old d") << c.name;
        EXPECT_EQ(folder.EntryCount(), entries) << c.name;
    }
}

namespace {

// The number of a process that has ended.
pid_t DeadProcess()
{
    // The child ends at once and leaves the test program's own exit work undone. Waiting for it
    // matters: a child that has ended but was not waited for still holds its number and would look
    // alive.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// The identity is taken from `path` and the name from `name`, so a test can make a journal whose
// two halves disagree. Both lengths come before what they measure: for c.conf and "old c, whole\n"
// they are 6 and 13, and a journal with fewer bytes than that can be told to be cut.
std::string Journal(const std::string& path, const std::string& name, const std::string& oldBytes)
{
    struct stat info;
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return "kelvarro journal 1\ndevice " + std::to_string(info.st_dev) + "\nfile " + std::to_string(info.st_ino) +
           "\nlength " + std::to_string(oldBytes.size()) + "\nname " + std::to_string(name.size()) + "\n" + name +
           "\n" + oldBytes;
}

std::string Scratch(pid_t pid, int n, const char* ending)
{
    // Process 1234 with 2 and ".tmp" gives ".kelvarro-1234-2.tmp". The process number in the name
    // ties a leftover to a run.
    return ".kelvarro-" + std::to_string(pid) + "-" + std::to_string(n) + ending;
}

} // namespace

// What runs that were cut short left in a folder, as the next batch writing
// there finds it: a journal's old bytes go back (only into the file it names,
// only when it is whole), other scratch files go, and a living run's files stay.
TEST(FileBatch, TheNextBatchTakesWhatDeadRunsLeft)
{
    const pid_t dead = DeadProcess();
    // The parent is a process other than this one that is still running, so files with its number
    // must be left alone.
    const pid_t alive = ::getppid();
    struct sCase {
        // `leave` returns the leftover's path; the test then asks whether that path is still there
        // after the batch.
        const char* name;
        // Makes the leftover in the folder; "c.conf" holds a half-written new content.
        std::function<std::string(const cTempFolder&)> leave;
        const char* cAfter;    // what c.conf holds after the batch
        const char* noteStart; // the note's text, or nullptr for none
        bool leftoverStays;
    } cases[] = {
        {"a whole journal",
         [&](const cTempFolder& f) {
             // Identity, name and length all fit c.conf here, so this is the one case in which its
             // content changes.
             return f.Write(Scratch(dead, 1, ".journal"), Journal(f.File("c.conf"), "c.conf", "old c, whole\n"));
         },
         "old c, whole\n", "its old content was put back", false},
        {"a journal cut while it was written",
         [&](const cTempFolder& f) {
             const std::string journal = Journal(f.File("c.conf"), "c.conf", "old c, whole\n");
             // Three bytes short: the journal still says 13, but only 10 follow. Putting those
             // back would replace one broken content with another.
             return f.Write(Scratch(dead, 1, ".journal"), journal.substr(0, journal.size() - 3));
         },
         "new c, half-wri", "removed: a run of process", false},
        {"an emptied journal", [&](const cTempFolder& f) { return f.Write(Scratch(dead, 1, ".journal"), ""); },
         "new c, half-wri", "removed: a run of process", false},
        {"a journal of a file that is another one now",
         [&](const cTempFolder& f) {
             // The name says c.conf but the file number is that of "other". As the two do not
             // agree, the old bytes go into neither file.
             const std::string journal = Journal(f.Write("other", "x"), "c.conf", "old c, whole\n");
             return f.Write(Scratch(dead, 1, ".journal"), journal);
         },
         "new c, half-wri", "removed: the journal of", false},
        {"a journal naming a file out of its folder",
         [&](const cTempFolder& f) {
             // The file number is right and only the name leads out of the folder. That alone must
             // be enough to refuse the journal.
             return f.Write(Scratch(dead, 1, ".journal"), Journal(f.File("c.conf"), "../c.conf", "old c, whole\n"));
         },
         "new c, half-wri", "removed: a run of process", false},
        {"a new file", [&](const cTempFolder& f) { return f.Write(Scratch(dead, 2, ".tmp"), "new"); },
         "new c, half-wri", "removed: a run of process", false},
        {"a kept old file", [&](const cTempFolder& f) { return f.Write(Scratch(dead, 3, ".old"), "old"); },
         "new c, half-wri", "removed: a run of process", false},
        {"a living process's journal",
         [&](const cTempFolder& f) {
             // Nobody holds a lock on this file; the number of a living process in its name is
             // enough for it to stay.
             return f.Write(Scratch(alive, 1, ".journal"), Journal(f.File("c.conf"), "c.conf", "old c, whole\n"));
         },
         "new c, half-wri", nullptr, true},
        {"a name that only looks like ours",
         [&](const cTempFolder& f) { return f.Write(".kelvarro-12x-1.journal", "mine"); }, "new c, half-wri", nullptr,
         true},
    };
    for (const sCase& c : cases) {
        cTempFolder folder;
        folder.Write("c.conf", "new c, half-wri");
        const std::string leftover = c.leave(folder);
        std::vector<sFileBatchNote> notes;
        // The batch writes an unrelated file: writing anything into the folder is what sets off
        // the clearing up.
        EXPECT_FALSE(WriteFilesAllOrNothing({{folder.File("x"), "x"}}, notes)) << c.name;
        EXPECT_EQ(Read(folder.File("c.conf")), c.cAfter) << c.name;
        EXPECT_EQ(PathExists(leftover), c.leftoverStays) << c.name;
        if (c.noteStart == nullptr) {
            EXPECT_TRUE(notes.empty()) << c.name << ": " << (notes.empty() ? "" : notes[0].text);
            continue;
        }
        ASSERT_EQ(notes.size(), 1u) << c.name;
        // A search backwards from position 0 can match at the start only, so this asks whether the
        // note begins with the text.
        EXPECT_EQ(notes[0].text.rfind(c.noteStart, 0), 0u) << c.name << ": " << notes[0].text;
        // A note on content put back names the file that got it; a note on a removal names the
        // leftover.
        EXPECT_EQ(notes[0].path, std::string(c.cAfter) == "old c, whole\n" ? folder.File("c.conf") : leftover)
            << c.name;
    }

    // A living run holds the lock on its files: also one of this very process
    // is left alone.
    cTempFolder folder;
    const std::string mine = folder.Write(Scratch(::getpid(), 9, ".tmp"), "being written");
    // flock ties the lock to this opening of the file, not to the process. The batch opens the
    // file for itself and so meets the lock even though both are in one process.
    const int held = ::open(mine.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_FALSE(WriteFilesAllOrNothing({{folder.File("x"), "x"}}));
    EXPECT_TRUE(PathExists(mine));
    ::close(held);
    // Closing the descriptor gave up the lock, so the same file now counts as left behind and is
    // removed.
    EXPECT_FALSE(WriteFilesAllOrNothing({{folder.File("x"), "y"}}));
    EXPECT_FALSE(PathExists(mine));
}

// The journal beside an in-place file while it is written: its form, and that
// it is whole and flushed before the file is touched.
TEST(FileBatch, AnInPlaceFileIsJournalledBeforeItIsTouched)
{
    cTempFolder folder;
    const std::string c = folder.Write("c.conf", "old c\n");
    ASSERT_EQ(::link(c.c_str(), folder.File("c-link").c_str()), 0);
    // Can be worked out before the batch runs: a write in place changes neither the device nor the
    // file number.
    const std::string expected = Journal(c, "c.conf", "old c\n");

    std::string journalAtWrite;
    int syncs = 0;
    sPosixFileCalls calls = DefaultPosixFileCalls();
    // The replacements go through this copy. Calling `calls.sync` from inside its own replacement
    // would never end.
    const sPosixFileCalls real = calls;
    calls.sync = [&](int fd) {
        ++syncs;
        return real.sync(fd);
    };
    calls.write = [&](int fd, const char* data, std::size_t size) {
        // The write of interest is known by its bytes. The journal's write holds the old content
        // and does not match.
        if (std::string(data, size) == "new c\n") {
            DIR* dir = ::opendir(folder.Path().c_str());
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                // ".journal" has 8 characters, and a name no longer than that cannot have anything
                // before the ending. The size is looked at first so that the subtraction cannot go
                // below 0.
                if (name.size() > 8 && name.compare(name.size() - 8, 8, ".journal") == 0) {
                    journalAtWrite = Read(folder.File(name));
                }
            }
            ::closedir(dir);
            // Asked at this moment, since later flushes would raise the count: the journal has to
            // be safe on disk before the first byte of the file changes.
            EXPECT_EQ(syncs, 2); // the journal and its folder
        }
        return real.write(fd, data, size);
    };
    SetPosixFileCallsForTest(calls);
    const auto failure = WriteFilesAllOrNothing({{c, "new c\n"}});
    SetPosixFileCallsForTest(DefaultPosixFileCalls());
    ASSERT_FALSE(failure);
    // Also fails if the write was never seen, as the text is then still empty.
    EXPECT_EQ(journalAtWrite, expected);
    EXPECT_EQ(Read(folder.File("c-link")), "new c\n");
    EXPECT_EQ(folder.EntryCount(), 2u);
}

// A request to stop before the first target is changed ends the batch there
// with nothing changed and nothing left; one that comes after waits for the end.
TEST(FileBatch, ARequestToStopEndsTheBatchOnlyBetweenItsSteps)
{
    // The writes come in the order a, b, c's journal, c in place. The first three change no
    // target, so a request during them ends the batch; the fourth already touches "c", and from
    // there the batch goes on to its end.
    struct sCase {
        const char* name;
        int atWrite; // the write during which the request comes (the in-place one is the 4th)
        bool interrupted;
    } cases[] = {
        {"while the first new file is written", 1, true},
        {"while the journal is written", 3, true},
        {"during the first move", 4, false},
    };
    for (const sCase& c : cases) {
        cTempFolder folder;
        const std::string a = folder.Write("a", "old a");
        const std::string in = folder.Write("c", "old c");
        ASSERT_EQ(::link(in.c_str(), folder.File("c-link").c_str()), 0);
        int writes = 0;
        sPosixFileCalls calls = DefaultPosixFileCalls();
        calls.write = [&, real = calls.write](int fd, const char* data, std::size_t size) {
            // The request comes just before the real write, which is still carried out: it is the
            // batch that has to notice the request between its steps.
            if (++writes == c.atWrite) {
                RequestFileBatchStop(130);
            }
            return real(fd, data, size);
        };
        SetPosixFileCallsForTest(calls);
        const auto failure = WriteFilesAllOrNothing({{a, "new a"}, {folder.File("b"), "new b"}, {in, "new c"}});
        SetPosixFileCallsForTest(DefaultPosixFileCalls());
        // The number given with the request can still be read after the batch, whether or not the
        // batch was ended by it.
        EXPECT_EQ(FileBatchStopRequested(), 130) << c.name;
        // Otherwise the next case would begin with a stop already asked for.
        ClearFileBatchStopForTest();
        if (c.interrupted) {
            ASSERT_TRUE(failure) << c.name;
            EXPECT_TRUE(failure->interrupted) << c.name;
            EXPECT_EQ(Read(a), "old a") << c.name;
            EXPECT_EQ(Read(in), "old c") << c.name;
            // a, c and c-link; the case that runs to its end has b as a fourth entry.
            EXPECT_EQ(folder.EntryCount(), 3u) << c.name;
        } else {
            EXPECT_FALSE(failure) << c.name;
            EXPECT_EQ(Read(a), "new a") << c.name;
            EXPECT_EQ(Read(folder.File("c-link")), "new c") << c.name;
            EXPECT_EQ(folder.EntryCount(), 4u) << c.name;
        }
    }
}

// Without unnamed files (a file system without O_TMPFILE) the new files have
// scratch names until they are moved; a file of the run that cannot be
// removed is named in the notes.
TEST(FileBatch, NamedScratchFilesWhereTheFileSystemHasNoUnnamedOnes)
{
    cTempFolder folder;
    const std::string a = folder.Write("a", "old a");
    std::vector<std::string> created;
    sPosixFileCalls calls = DefaultPosixFileCalls();
    // The error of a file system that has no unnamed files; it sends the batch on to
    // `createTemporary`.
    calls.createUnnamed = [](const std::string&) { return errno = EOPNOTSUPP, -1; };
    // Keeps the scratch names in the order they are made. Two are expected, one for each new file;
    // the old "a" does not come through here.
    calls.createTemporary = [&, real = calls.createTemporary](const std::string& path) {
        created.push_back(path);
        return real(path);
    };
    calls.remove = [&, real = calls.remove](const std::string& path) {
        // Only the kept old file is refused; scratch files with other endings can still be
        // removed.
        return path.size() > 4 && path.compare(path.size() - 4, 4, ".old") == 0 ? (errno = EIO, -1) : real(path);
    };
    SetPosixFileCallsForTest(calls);
    std::vector<sFileBatchNote> notes;
    const auto failure = WriteFilesAllOrNothing({{a, "new a"}, {folder.File("b"), "new b"}}, notes);
    SetPosixFileCallsForTest(DefaultPosixFileCalls());
    ASSERT_FALSE(failure);
    EXPECT_EQ(Read(a), "new a");
    EXPECT_EQ(Read(folder.File("b")), "new b");
    ASSERT_EQ(created.size(), 2u);
    EXPECT_NE(created[0].find("/.kelvarro-" + std::to_string(::getpid()) + "-"), std::string::npos);
    // The scratch name is gone because its file was moved to the target's name.
    EXPECT_FALSE(PathExists(created[0]));
    ASSERT_EQ(notes.size(), 1u);
    // The batch is still a success: both targets hold their new content, and the file that stays
    // behind is told in a note and not as a failure.
    EXPECT_EQ(notes[0].text, "a file of this run cannot be removed: Input/output error");
    EXPECT_TRUE(PathExists(notes[0].path));
    // a, b and the old file that could not be removed.
    EXPECT_EQ(folder.EntryCount(), 3u);
}

#endif

#ifdef _WIN32

// What runs that were cut short left in a folder, as the next batch there
// finds it: a journal no run holds goes back into its file, a note's scratch
// files go (only scratch names), and what a living run holds open, or what
// is not ours, stays.
TEST(FileBatch, TheNextBatchTakesWhatDeadRunsLeft)
{
    struct sCase {
        const char* name;
        // Makes the leftover; "c.txt" holds a half-written new content.
        std::function<std::string(const cTempFolder&)> leave;
        bool holdOpen; // a living run holds the leftover open
        const char* cAfter;
        bool leftoverStays;
        std::vector<std::string> removed; // other files the batch removes
    } cases[] = {
        {"a whole journal",
         [](const cTempFolder& f) {
             // The journal has to carry the identity c.txt has now, so this is asked after the
             // file was written.
             const std::optional<sFileIdentity> id = IdentifyFile(f.File("c.txt"));
             return f.Write("~j1", JournalText({id->device, id->file, "c.txt", "old c, whole"}));
         },
         false,
         "old c, whole",
         false,
         {}},
        {"a journal a living run holds",
         [](const cTempFolder& f) {
             const std::optional<sFileIdentity> id = IdentifyFile(f.File("c.txt"));
             return f.Write("~j2", JournalText({id->device, id->file, "c.txt", "old c, whole"}));
         },
         true,
         "new c, half-wri",
         true,
         {}},
        {"a note of a move's scratch files",
         [](const cTempFolder& f) {
             // The note lists three names of which two exist. The third, ~gone, must be passed
             // over without a note of its own, as the count of notes at the end shows.
             f.Write("~t1", "new content");
             f.Write("~b1", "old content");
             return f.Write("~n1", ScratchNoteText({"~t1", "~b1", "~gone"}));
         },
         false,
         "new c, half-wri",
         false,
         {"~t1", "~b1"}},
        {"a note that names a file of the user's",
         [](const cTempFolder& f) { return f.Write("~n2", ScratchNoteText({"c.txt"})); },
         false,
         "new c, half-wri",
         false,
         {}},
        {"a file of the user's with a scratch name",
         [](const cTempFolder& f) { return f.Write("~1", "mine"); },
         false,
         "new c, half-wri",
         true,
         {}},
    };
    for (const sCase& c : cases) {
        cTempFolder folder;
        folder.Write("c.txt", "new c, half-wri");
        const std::string leftover = c.leave(folder);
        // Declared after `folder`, so it is closed before the folder goes.
        winlib::KernelHandle held;
        if (c.holdOpen) {
            // Sharing nothing keeps others from opening or deleting the file while this handle
            // lives. That is how the batch can tell a living run's journal from one left behind.
            held = winlib::KernelHandle(
                CreateFileA(leftover.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(held) << c.name;
        }
        std::vector<sFileBatchNote> notes;
        EXPECT_FALSE(WriteFilesAllOrNothing({{folder.File("x.txt"), "x"}}, notes)) << c.name;
        EXPECT_EQ(Read(folder.File("c.txt")), c.cAfter) << c.name;
        EXPECT_EQ(PathExists(leftover), c.leftoverStays) << c.name;
        for (const std::string& name : c.removed) {
            EXPECT_FALSE(PathExists(folder.File(name))) << c.name << ": " << name;
        }
        // Made a string for the comparison: two `const char*` would be compared by address.
        if (std::string(c.cAfter) == "old c, whole") {
            ASSERT_FALSE(notes.empty()) << c.name;
            EXPECT_EQ(notes[0].path, folder.File("c.txt")) << c.name;
            EXPECT_EQ(notes[0].text, "its old content was put back: the journal of a run that was cut short held it")
                << c.name;
        }
        // One note for each scratch file removed and one for content put back: the note of a
        // move's files gives 2, the whole journal 1, the rest 0. The removal of the note file
        // itself is not told.
        EXPECT_EQ(notes.size(), c.removed.size() + (std::string(c.cAfter) == "old c, whole" ? 1u : 0u)) << c.name;
    }
}

// Four files: "a.txt" replaced, "b.txt" new, "c.txt" replaced (names long
// enough for scratch names of "~" and digits), "d.txt" with a second hard
// link "link.txt", written in place. Temporary files are made for a, b and c
// in that order and read back through their handles, and d is opened in place; then d is written,
// a swapped, b moved, c swapped, and each read back through its path. A swap
// refused with both files left as they were writes that file in place.
TEST(FileBatch, AFailureAtAnyStepLeavesEveryTargetAsItWas)
{
    // `swapRemovingTarget` is used in the plans only. No call is counted under it; it picks
    // another way for a swap to fail.
    enum eStep { create, swap, swapRemovingTarget, move, readBack, openInPlace, writeInPlace, flushInPlace };
    // The counts follow the order of the batch. Read-backs through a path come for d, a, b, c, so
    // the fourth is c. The first opening in place is d, and a second happens only when a refused
    // swap makes the batch write that file in place.
    struct sFault {
        eStep step;
        int nth; // counted per step; a swap that removes the target counts as a swap
        DWORD error;
    };
    struct sCase {
        const char* name;
        std::vector<sFault> faults;
        const char* failedFile;
    } cases[] = {
        {"first temporary refused", {{create, 1, ERROR_DISK_FULL}}, "a.txt"},
        {"third temporary refused", {{create, 3, ERROR_ACCESS_DENIED}}, "c.txt"},
        {"the hard-linked file cannot be opened in place", {{openInPlace, 1, ERROR_SHARING_VIOLATION}}, "d.txt"},
        {"the hard-linked file's write fails part of the way", {{writeInPlace, 1, ERROR_DISK_FULL}}, "d.txt"},
        {"the hard-linked file's write fails, and both tries to put its old bytes back",
         {{writeInPlace, 1, ERROR_DISK_FULL}, {writeInPlace, 2, ERROR_DISK_FULL}, {writeInPlace, 3, ERROR_DISK_FULL}},
         "d.txt"},
        {"the hard-linked file cannot be flushed", {{flushInPlace, 1, ERROR_WRITE_FAULT}}, "d.txt"},
        {"the hard-linked file reads back different", {{readBack, 1, ERROR_SUCCESS}}, "d.txt"},
        {"first swap refused, and writing in place too",
         {{swap, 1, ERROR_SHARING_VIOLATION}, {openInPlace, 2, ERROR_SHARING_VIOLATION}},
         "a.txt"},
        {"last swap refused, and writing in place too",
         {{swap, 2, ERROR_UNABLE_TO_REMOVE_REPLACED}, {openInPlace, 2, ERROR_ACCESS_DENIED}},
         "c.txt"},
        {"first swap refused, its write in place fails part of the way",
         {{swap, 1, ERROR_SHARING_VIOLATION}, {writeInPlace, 2, ERROR_DISK_FULL}},
         "a.txt"},
        {"first swap refused and written in place, then a file appears at the new file's name",
         {{swap, 1, ERROR_SHARING_VIOLATION}, {move, 1, ERROR_ALREADY_EXISTS}},
         "b.txt"},
        {"last swap refused and written in place, then it reads back different",
         {{swap, 2, ERROR_UNABLE_TO_REMOVE_REPLACED}, {readBack, 4, ERROR_SUCCESS}},
         "c.txt"},
        {"last swap fails half-way", {{swapRemovingTarget, 2, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2}}, "c.txt"},
        {"a file appears at the new file's name", {{move, 1, ERROR_ALREADY_EXISTS}}, "b.txt"},
        {"the last file reads back different at its path", {{readBack, 4, ERROR_SUCCESS}}, "c.txt"},
    };
    for (const sCase& c : cases) {
        cTempFolder folder;
        const std::string a = folder.Write("a.txt", "old a");
        const std::string b = folder.File("b.txt");
        const std::string c3 = folder.Write("c.txt", "old c");
        const std::string d = folder.Write("d.txt", "old bytes of d");
        const std::string link = folder.File("link.txt");
        ASSERT_TRUE(CreateHardLinkA(link.c_str(), d.c_str(), nullptr)) << c.name;

        std::map<eStep, int> counts;
        // The fault planned for this call of `step`, if any.
        const auto fault = [&](eStep step) -> const sFault* {
            // Goes up for each call of the step, planned fault or not, and before the plans are
            // looked through, so the first call is 1.
            const int nth = ++counts[step];
            for (const sFault& f : c.faults) {
                // A planned `swapRemovingTarget` is met by the swap with its number:
                // {swapRemovingTarget, 2} strikes at c.txt, the second file swapped.
                if ((f.step == step || (f.step == swapRemovingTarget && step == swap)) && f.nth == nth) {
                    return &f;
                }
            }
            return nullptr;
        };
        sFileOutputCalls calls = DefaultFileOutputCalls();
        const sFileOutputCalls real = calls;
        calls.createTemporary = [&](const std::string& path) {
            if (const sFault* f = fault(create)) {
                SetLastError(f->error);
                return winlib::KernelHandle();
            }
            return real.createTemporary(path);
        };
        calls.swap = [&](const std::string& target, const std::string& replacement, const std::string& backup) {
            const sFault* f = fault(swap);
            if (!f) {
                return real.swap(target, replacement, backup);
            }
            if (f->step == swapRemovingTarget) {
                // Now nothing stands at the target's name and the old content is at the backup's,
                // so the batch has to bring it back from there.
                MoveFileA(target.c_str(), backup.c_str()); // as ReplaceFileA leaves it
            }
            // Set after the move above, which may change the last error itself.
            SetLastError(f->error);
            return false;
        };
        calls.move = [&](const std::string& from, const std::string& to) {
            if (const sFault* f = fault(move)) {
                SetLastError(f->error);
                return false;
            }
            return real.move(from, to);
        };
        calls.readBack = [&](const std::string& path) -> std::optional<std::string> {
            const std::optional<std::string> found = real.readBack(path);
            // The file is right and only the answer is wrong, as if other bytes had reached the
            // disk. The planned error code plays no part here, so those cases give ERROR_SUCCESS.
            return fault(readBack) ? std::optional<std::string>("other") : found;
        };
        calls.openInPlace = [&](const std::string& path) {
            if (const sFault* f = fault(openInPlace)) {
                SetLastError(f->error);
                return winlib::KernelHandle();
            }
            return real.openInPlace(path);
        };
        calls.writeInPlace = [&](HANDLE file, const char* data, DWORD size, DWORD& written) {
            if (const sFault* f = fault(writeInPlace)) {
                // Of 25 bytes given, 12 are really written, so the file holds neither its old nor
                // its new content when the failure is reported.
                real.writeInPlace(file, data, size / 2, written); // the disk fills up half-way
                SetLastError(f->error);
                return false;
            }
            return real.writeInPlace(file, data, size, written);
        };
        calls.flushInPlace = [&](HANDLE file) {
            if (const sFault* f = fault(flushInPlace)) {
                SetLastError(f->error);
                return false;
            }
            return real.flushInPlace(file);
        };
        SetFileOutputCallsForTest(calls);
        const auto failure =
            WriteFilesAllOrNothing({{a, "new a"}, {b, "new b"}, {c3, "new c"}, {d, "new d, longer than before"}});
        // The replaced calls refer to variables of this round, so they must be out of use before
        // it ends.
        SetFileOutputCallsForTest(DefaultFileOutputCalls());

        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->path, folder.File(c.failedFile)) << c.name;
        EXPECT_FALSE(failure->reason.empty()) << c.name;
        // Holds too for the case in which the write and both tries to undo it fail: the old bytes
        // still have to come back, and d.txt is read below to prove it.
        EXPECT_TRUE(failure->notRestored.empty()) << c.name;
        EXPECT_EQ(Read(a), "old a") << c.name;
        EXPECT_FALSE(PathExists(b)) << c.name;
        EXPECT_EQ(Read(c3), "old c") << c.name;
        EXPECT_EQ(Read(d), "old bytes of d") << c.name;
        EXPECT_EQ(Read(link), "old bytes of d") << c.name;
        // a.txt, c.txt, d.txt and link.txt, the four that were there before the batch.
        EXPECT_EQ(folder.EntryCount(), 4u) << c.name;
    }
}

namespace {

// The number of names of the file at `path`; 0 when it cannot be asked.
DWORD LinkCountOf(const std::string& path)
{
    // No access is asked for, which is enough to query a file, and everything is shared, so the
    // question does not get in the way of handles others hold.
    const winlib::KernelHandle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    return file && GetFileInformationByHandle(file.Get(), &information) ? information.nNumberOfLinks : 0;
}

// The whole content as the open handle sees it.
std::string ReadThrough(HANDLE file)
{
    LARGE_INTEGER start{};
    std::string content;
    char buffer[256];
    DWORD got = 0;
    // The handle keeps its own position, so reading starts with a move back to the beginning.
    SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
    // At the end of the file ReadFile succeeds with 0 bytes; without the second condition the loop
    // would go on for ever.
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        content.append(buffer, got);
    }
    return content;
}

std::string SystemText(DWORD error)
{
    char text[512] = "";
    // No arguments are passed for the places a message may have for them, so those have to be left
    // as they are.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                   nullptr);
    std::string found(text);
    // System messages end in a line break, which is cut off. For an empty text the search gives
    // npos, one more is 0, and erasing from 0 leaves it empty.
    found.erase(found.find_last_not_of("\r\n ") + 1);
    return found;
}

} // namespace

// "t.txt" is a file that a swap would split from its second name, that
// another program holds open without sharing its deletion, or whose swap is
// refused; "n.txt" is a new file written after it, whose move fails where a
// later failure is asked for.
TEST(FileBatch, AFileASwapWouldSplitOrCannotTakeIsWrittenInPlace)
{
    enum eKind { hardLinked, heldOpen, swapRefused };
    const struct {
        const char* name;
        eKind kind;
    } kinds[] = {{"hard-linked", hardLinked}, {"held open", heldOpen}, {"swap refused", swapRefused}};
    for (const auto& k : kinds) {
        // Three kinds, each with and without a later failure, make six runs. The second of each
        // pair shows that a file written in place gets its old bytes back.
        for (const bool laterFailure : {false, true}) {
            const std::string name = std::string(k.name) + (laterFailure ? ", later failure" : "");
            cTempFolder folder;
            const std::string target = folder.Write("t.txt", "old bytes of t");
            const std::string link = folder.File("link.txt");
            const std::string fresh = folder.File("n.txt");
            if (k.kind == hardLinked) {
                ASSERT_TRUE(CreateHardLinkA(link.c_str(), target.c_str(), nullptr)) << name;
                ASSERT_EQ(LinkCountOf(target), 2u) << name;
            }
            winlib::KernelHandle holder;
            if (k.kind == heldOpen) {
                // Deletion is not shared, so the file cannot be taken from its name and a swap
                // fails; writing is shared, so the write in place can go through.
                holder.Reset(CreateFileA(target.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
                ASSERT_TRUE(holder) << name;
            }
            sFileOutputCalls calls = DefaultFileOutputCalls();
            if (k.kind == swapRefused) {
                // Does nothing to either file, so the target is still whole when the batch turns
                // to writing it in place.
                calls.swap = [](const std::string&, const std::string&, const std::string&) {
                    SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);
                    return false;
                };
            }
            if (laterFailure) {
                // The failing move is that of n.txt, which comes second, so t.txt already holds
                // its new content and has to be undone.
                calls.move = [](const std::string&, const std::string&) {
                    SetLastError(ERROR_ALREADY_EXISTS);
                    return false;
                };
            }
            SetFileOutputCallsForTest(calls);
            const auto failure = WriteFilesAllOrNothing({{target, "new t"}, {fresh, "new n"}});
            SetFileOutputCallsForTest(DefaultFileOutputCalls());

            const std::string expected = laterFailure ? "old bytes of t" : "new t";
            if (laterFailure) {
                ASSERT_TRUE(failure) << name;
                EXPECT_EQ(failure->path, fresh) << name;
                // The reason must be that of the move that failed, not of the refused swap that
                // the batch got round before it.
                EXPECT_EQ(failure->reason, SystemText(ERROR_ALREADY_EXISTS)) << name;
                EXPECT_TRUE(failure->notRestored.empty()) << name;
                EXPECT_FALSE(PathExists(fresh)) << name;
            } else {
                EXPECT_FALSE(failure) << name << ": " << (failure ? failure->reason : "");
                EXPECT_EQ(Read(fresh), "new n") << name;
            }
            EXPECT_EQ(Read(target), expected) << name;
            if (k.kind == hardLinked) {
                EXPECT_EQ(Read(link), expected) << name;
                EXPECT_EQ(LinkCountOf(target), 2u) << name;
            }
            if (k.kind == heldOpen) {
                // The handle was opened before the batch and stays with the file it was opened on.
                // It sees the expected content only if that very file was written, not a new one
                // put at its name.
                EXPECT_EQ(ReadThrough(holder.Get()), expected) << name;
                holder.Close();
            }
            // The target, plus link.txt where there is one, plus n.txt unless its move failed:
            // hard-linked without a later failure gives 3.
            EXPECT_EQ(folder.EntryCount(), (k.kind == hardLinked ? 2u : 1u) + (laterFailure ? 0u : 1u)) << name;
        }
    }
}

// A file another program holds open without sharing writing can be neither
// swapped nor written in place: nothing changes, and the system says why.
TEST(FileBatch, AFileThatCannotBeWrittenAtAllGivesTheSystemsReason)
{
    cTempFolder folder;
    const std::string first = folder.Write("first.txt", "first old");
    const std::string held = folder.Write("held.txt", "held old");
    // Reading is all that is shared, so an opening for writing or for deletion is refused for as
    // long as this handle lives.
    const winlib::KernelHandle holder(CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    const auto failure = WriteFilesAllOrNothing({{first, "first new"}, {held, "held new"}});
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->path, held);
    EXPECT_EQ(failure->reason, SystemText(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(failure->reason.empty());
    // The file that could have been replaced stays old as well, because its neighbour in the batch
    // cannot be written.
    EXPECT_EQ(Read(first), "first old");
    EXPECT_EQ(Read(held), "held old");
    EXPECT_EQ(folder.EntryCount(), 2u);
}

TEST(FileBatch, TheSystemsReasonIsGiven)
{
    cTempFolder folder;
    sFileOutputCalls calls = DefaultFileOutputCalls();
    // Fails at the very first step, so the error has to find its way from there into the reason
    // unchanged.
    calls.createTemporary = [](const std::string&) {
        SetLastError(ERROR_DISK_FULL);
        return winlib::KernelHandle();
    };
    SetFileOutputCallsForTest(calls);
    const auto failure = WriteFilesAllOrNothing({{folder.File("x"), "x"}});
    SetFileOutputCallsForTest(DefaultFileOutputCalls());
    ASSERT_TRUE(failure);
    const std::string expected = SystemText(ERROR_DISK_FULL);
    // Compared with the system's own message, whose language depends on the machine, and not with
    // a fixed text.
    EXPECT_EQ(failure->reason, expected); // "There is not enough space on the disk."
    // Two empty texts would be equal too; this keeps the comparison above from passing for that
    // reason.
    EXPECT_FALSE(expected.empty());
}

TEST(FileBatch, DevicesAreWrittenStraight)
{
    cTempFolder folder;
    // NUL is the device wherever it is named, so no file of that name is made and x stays the only
    // entry.
    EXPECT_FALSE(WriteFilesAllOrNothing({{"NUL", "to nowhere"}, {folder.File("x"), "x"}}));
    EXPECT_EQ(Read(folder.File("x")), "x");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

#endif
