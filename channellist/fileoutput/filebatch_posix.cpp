// WriteFilesAllOrNothing for POSIX systems. Each file takes one of four roads:
// - new file: an unnamed file (O_TMPFILE) in its folder, linked to its name at
//   the end (a file that appears there meanwhile is not written over);
// - replaced file: an unnamed file with the old file's owner, group and mode,
//   given a scratch name and renamed over it; the old file keeps a second name
//   until the batch is done, so that it can be put back;
// - in place: a file with more than one hard link (a new file would split it
//   from the others), or whose owner the new file cannot take (a file of
//   another user that we may write), is written over through its own
//   descriptor, its old bytes first kept in a journal beside it (flushed, and
//   the folder too) and in memory to be written back;
// - straight: a character device or a FIFO takes the content as it comes.
// Every new file is written, flushed and read back before anything is put in
// place. In-place files go first (the likeliest to fail when the disk is
// full), then the renames, then the devices. Where the file system has no
// unnamed files, the new files are made under scratch names instead.
//
// Scratch names are ".kelvarro-PID-N.tmp" (a new file), ".kelvarro-PID-N.old"
// (a replaced file's old content) and ".kelvarro-PID-N.journal"; the run holds
// a lock (flock) on each while it lives. Before it writes into a folder, the
// batch takes what dead runs left there: a journal's old bytes go back into
// its file, the other scratch files are removed.
#include "channellist/fileoutput/filebatch.h"
#include "channellist/fileoutput/filebatch_posix.h"
#include "channellist/fileoutput/fileidentity.h"
#include "channellist/fileoutput/journal.h"
#include "channellist/fileoutput/posixpaths.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kReadsBackDifferent = "it reads back different from what was written";
const char* const kNotAPlainFile = "it is not a plain file";
const char* const kInterrupted = "the run was interrupted";

// Names are tried this many times before giving up.
constexpr int kNameAttempts = 100;

const std::string kScratchStart = ".kelvarro-";
const std::string kJournalEnding = ".journal";

std::atomic<int> stopCode{0};
static_assert(std::atomic<int>::is_always_lock_free, "the stop request is set from a signal handler");

bool StopRequested()
{
    return stopCode.load(std::memory_order_relaxed) != 0;
}

class cDescriptor {
public:
    cDescriptor() = default;
    explicit cDescriptor(int descriptor) : fd(descriptor) {}
    ~cDescriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    cDescriptor(cDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    cDescriptor& operator=(cDescriptor&& other) noexcept
    {
        cDescriptor moved(std::move(other));
        std::swap(fd, moved.fd);
        return *this;
    }
    cDescriptor(const cDescriptor&) = delete;
    cDescriptor& operator=(const cDescriptor&) = delete;

    explicit operator bool() const { return fd >= 0; }
    int Get() const { return fd; }

    // Closes now; false (errno set) when closing reports an error of writing.
    bool Close()
    {
        const int closing = std::exchange(fd, -1);
        return closing < 0 || ::close(closing) == 0;
    }

private:
    int fd = -1;
};

sPosixFileCalls& CallsInForce()
{
    static sPosixFileCalls calls = DefaultPosixFileCalls();
    return calls;
}

// A name in the folder that is free now, for a scratch file of this run.
std::string ScratchPath(const std::string& folder, const std::string& ending)
{
    static unsigned counter = 0;
    return folder + "/" + kScratchStart + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ending;
}

// Marks a scratch file as this living run's; a run that cannot lock it (a
// file system without locks) is still told apart by its process number.
void LockAsOurs(int fd)
{
    ::flock(fd, LOCK_EX | LOCK_NB);
}

// Writes all of the content at the descriptor's position; false with errno set.
bool WriteAll(int fd, const std::string& content, const sPosixFileCalls& calls)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = calls.write(fd, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                errno = EIO;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// The whole file from its start; false with errno set.
bool ReadAllFromStart(int fd, std::string& bytes)
{
    bytes.clear();
    char buffer[64 * 1024];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        at += got;
    }
}

// Reads the whole file from its start and tells whether it holds `expected`,
// compared a piece at a time: a large file is not held a second time. False
// with errno set when it cannot be read.
bool ReadBackFromStart(int fd, const std::string& expected, bool& same)
{
    same = true;
    char buffer[64 * 1024];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        const auto offset = static_cast<std::size_t>(at);
        const auto size = static_cast<std::size_t>(got);
        if (got == 0) {
            same = same && offset == expected.size();
            return true;
        }
        same = same && size <= expected.size() - std::min(offset, expected.size()) &&
               std::memcmp(buffer, expected.data() + offset, size) == 0;
        at += got;
    }
}

// Writes `bytes` from the start of the file, ends the file after them,
// flushes it and reads it back. False with the reason.
bool PutAtStart(int fd, const std::string& bytes, const sPosixFileCalls& calls, std::string& reason)
{
    bool same = false;
    if (::lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, bytes, calls) ||
        calls.truncate(fd, static_cast<off_t>(bytes.size())) != 0 || calls.sync(fd) != 0 ||
        !ReadBackFromStart(fd, bytes, same)) {
        reason = ErrorText(errno);
        return false;
    }
    if (!same) {
        reason = kReadsBackDifferent;
        return false;
    }
    return true;
}

// Makes the names in a folder lasting; false with errno set.
bool SyncFolder(const std::string& folder, const sPosixFileCalls& calls)
{
    const cDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd && calls.sync(fd.Get()) == 0;
}

// The process number in a scratch name of any run, with what follows it.
std::optional<pid_t> ScratchOwner(const std::string& name)
{
    if (name.compare(0, kScratchStart.size(), kScratchStart) != 0) {
        return std::nullopt;
    }
    std::size_t at = kScratchStart.size();
    uint64_t pid = 0;
    const std::size_t pidStart = at;
    for (; at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])) && at - pidStart < 10; ++at) {
        pid = pid * 10 + static_cast<uint64_t>(name[at] - '0');
    }
    if (at == pidStart || at == name.size() || name[at] != '-') {
        return std::nullopt;
    }
    const std::size_t numberStart = ++at;
    while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at]))) {
        ++at;
    }
    const std::string ending = name.substr(at);
    if (at == numberStart || (ending != ".tmp" && ending != ".old" && ending != kJournalEnding) || pid == 0 ||
        pid > 0x7fffffff) {
        return std::nullopt;
    }
    return static_cast<pid_t>(pid);
}

// The scratch file at `path` opened and locked, when the run that made it is
// gone: nobody holds its lock and no process of its number lives (this very
// process counts as gone: a batch starts with no scratch file of its own).
// Only our own user's files (root takes every user's). An invalid descriptor
// while it may be alive.
cDescriptor LockedIfLeftBehind(const std::string& path, pid_t owner)
{
    cDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat info;
    // Another user's files are theirs to take back (their next run does).
    if (!fd || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        (info.st_uid != ::geteuid() && ::geteuid() != 0) || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
        return cDescriptor();
    }
    // Another run that took it first has removed it meanwhile.
    if (::fstat(fd.Get(), &info) != 0 || info.st_nlink == 0) {
        return cDescriptor();
    }
    if (owner != ::getpid() && (::kill(owner, 0) == 0 || errno != ESRCH)) {
        return cDescriptor();
    }
    return fd;
}

// Puts the old bytes of the journal at `path` (locked at `journalFd`) back
// into its file; removes the journal once they are back, or where it is
// incomplete (its file was not touched) or its file is another one now.
void RollBack(const std::string& folder, const std::string& path, int journalFd, pid_t owner,
              const sPosixFileCalls& calls, std::vector<sFileBatchNote>& notes)
{
    std::string bytes;
    const std::string left = " a run of process " + std::to_string(owner) + " that was cut short";
    // An empty journal is one its run had done with.
    if (!ReadAllFromStart(journalFd, bytes)) {
        notes.push_back({path, "the journal of" + left + " cannot be read: " + ErrorText(errno)});
        return;
    }
    const std::optional<sJournal> journal = ReadJournal(bytes);
    bool remove = true;
    if (!journal) {
        notes.push_back({path, "removed:" + left + " left it (a journal with nothing to put back)"});
    } else {
        const std::string target = folder + "/" + journal->name;
        const cDescriptor fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        struct stat info;
        std::string reason;
        if (!fd || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            static_cast<uint64_t>(info.st_dev) != journal->device ||
            static_cast<uint64_t>(info.st_ino) != journal->file) {
            notes.push_back(
                {path, "removed: the journal of" + left + "; its file " + journal->name + " is not there any more"});
        } else if (PutAtStart(fd.Get(), journal->oldBytes, calls, reason)) {
            notes.push_back({target, "its old content was put back: the journal of" + left + " held it"});
        } else {
            notes.push_back({target, "its old content could not be put back from " + path + " (the journal of" + left +
                                         "): " + reason});
            remove = false;
        }
    }
    if (remove && calls.remove(path) != 0) {
        notes.push_back({path, "cannot be removed: " + ErrorText(errno)});
    }
}

// Takes what runs that are gone left in the folder: journals rolled back,
// other scratch files removed. Before this run makes any file there.
void TakeLeftovers(const std::string& folder, const sPosixFileCalls& calls, std::vector<sFileBatchNote>& notes)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) {
        return;
    }
    std::vector<std::pair<std::string, pid_t>> found;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (const std::optional<pid_t> owner = ScratchOwner(name)) {
            found.emplace_back(name, *owner);
        }
    }
    bool changed = false;
    for (const auto& [name, owner] : found) {
        const std::string path = folder + "/" + name;
        const cDescriptor locked = LockedIfLeftBehind(path, owner);
        if (!locked) {
            continue;
        }
        changed = true;
        if (name.size() > kJournalEnding.size() &&
            name.compare(name.size() - kJournalEnding.size(), kJournalEnding.size(), kJournalEnding) == 0) {
            RollBack(folder, path, locked.Get(), owner, calls, notes);
        } else if (calls.remove(path) == 0) {
            notes.push_back(
                {path, "removed: a run of process " + std::to_string(owner) + " that was cut short left it"});
        } else {
            notes.push_back({path, "cannot be removed: " + ErrorText(errno)});
        }
    }
    if (changed) {
        SyncFolder(folder, calls);
    }
}

enum class eRoad { newFile, replace, inPlace, straight };

// One file of the batch on its way.
struct sPending {
    const sFileToWrite* file = nullptr;
    std::string target; // the path written, symbolic links followed
    eRoad road = eRoad::newFile;
    cDescriptor newContent; // newFile, replace: the new file, unnamed or named `temporary`
    std::string temporary;  // newFile, replace: the new file's scratch name until it is moved
    std::string kept;       // replace, once moved: the old file under a second name
    cDescriptor keptLock;
    cDescriptor open;     // inPlace, straight
    std::string oldBytes; // inPlace
    std::string journal;  // inPlace: its old bytes, until the batch is done
    cDescriptor journalLock;
    bool placed = false;
    bool notRestored = false;
};

class cPosixBatch {
public:
    explicit cPosixBatch(const std::vector<sFileToWrite>& files) : calls(CallsInForce())
    {
        pending.resize(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            pending[i].file = &files[i];
        }
    }

    // Removes whatever of ours is still lying next to the targets.
    ~cPosixBatch()
    {
        std::vector<sFileBatchNote> ignored;
        RemoveScratchFiles(ignored);
    }

    cPosixBatch(const cPosixBatch&) = delete;
    cPosixBatch& operator=(const cPosixBatch&) = delete;

    std::optional<sFileWriteFailure> Run(std::vector<sFileBatchNote>& notes)
    {
        std::optional<sFileWriteFailure> failure = Steps(notes);
        done = !failure;
        RemoveScratchFiles(notes);
        if (!failure) {
            SyncFolders();
        }
        return failure;
    }

private:
    std::optional<sFileWriteFailure> Steps(std::vector<sFileBatchNote>& notes)
    {
        std::set<std::string> folders;
        for (sPending& p : pending) {
            std::string target;
            if (FollowLinks(p.file->path, target)) {
                folders.insert(FolderOf(target));
            }
        }
        for (const std::string& folder : folders) {
            TakeLeftovers(folder, calls, notes);
        }
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (const std::optional<std::string> other = SameFileBefore(i)) {
                return Failure(pending[i], "it is the same file as " + *other);
            }
        }
        for (sPending& p : pending) {
            if (StopRequested()) {
                return Interrupted(p);
            }
            std::string reason;
            if (!Prepare(p, reason)) {
                return Failure(p, reason);
            }
        }
        if (!pending.empty() && StopRequested()) {
            return Interrupted(pending.back());
        }
        // From here on the batch is one step: a request to stop waits for its end.
        for (const eRoad road : {eRoad::inPlace, eRoad::newFile, eRoad::straight}) {
            for (sPending& p : pending) {
                const bool onThisRoad = p.road == road || (road == eRoad::newFile && p.road == eRoad::replace);
                std::string reason;
                if (onThisRoad && !Place(p, reason)) {
                    sFileWriteFailure failure = Failure(p, reason);
                    failure.notRestored = Undo();
                    return failure;
                }
            }
        }
        return std::nullopt;
    }

    static sFileWriteFailure Failure(const sPending& p, const std::string& reason)
    {
        return sFileWriteFailure{p.file->path, reason, {}, false};
    }

    static sFileWriteFailure Interrupted(const sPending& p)
    {
        return sFileWriteFailure{p.file->path, kInterrupted, {}, true};
    }

    // A scratch file of this run removed; a name that stays is told in `notes`.
    void RemoveScratch(std::string& path, std::vector<sFileBatchNote>* notes) const
    {
        if (path.empty()) {
            return;
        }
        if (calls.remove(path) != 0 && errno != ENOENT && notes != nullptr) {
            notes->push_back({path, "a file of this run cannot be removed: " + ErrorText(errno)});
        }
        path.clear();
    }

    // Every scratch file of the batch but what holds the only old content of
    // a target that could not get it back; the journals first.
    void RemoveScratchFiles(std::vector<sFileBatchNote>& notes)
    {
        // A journal is emptied first: one whose removal fails (or is cut
        // short) tells the next run that there is nothing to put back.
        for (sPending& p : pending) {
            if (!p.notRestored && !p.journal.empty()) {
                calls.truncate(p.journalLock.Get(), 0);
                RemoveScratch(p.journal, &notes);
            }
        }
        for (sPending& p : pending) {
            RemoveScratch(p.temporary, &notes);
            if (done || !p.placed) {
                RemoveScratch(p.kept, &notes);
            }
            p.newContent.Close();
            p.keptLock.Close();
            p.journalLock.Close();
        }
    }

    std::optional<std::string> SameFileBefore(std::size_t index) const
    {
        const std::optional<sFileIdentity> identity = IdentifyFile(pending[index].file->path);
        for (std::size_t i = 0; identity && i < index; ++i) {
            const std::optional<sFileIdentity> other = IdentifyFile(pending[i].file->path);
            if (other && *other == *identity) {
                return pending[i].file->path;
            }
        }
        return std::nullopt;
    }

    bool Prepare(sPending& p, std::string& reason)
    {
        if (!FollowLinks(p.file->path, p.target)) {
            reason = ErrorText(errno);
            return false;
        }
        struct stat existing;
        if (::stat(p.target.c_str(), &existing) != 0) {
            if (errno != ENOENT) {
                reason = ErrorText(errno);
                return false;
            }
            p.road = eRoad::newFile;
            return WriteNewFile(p, nullptr, reason);
        }
        if (S_ISDIR(existing.st_mode)) {
            reason = ErrorText(EISDIR);
            return false;
        }
        if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
            p.road = eRoad::straight;
            p.open = cDescriptor(calls.openExisting(p.target, O_WRONLY | O_NOCTTY | O_CLOEXEC));
            reason = p.open ? "" : ErrorText(errno);
            return bool(p.open);
        }
        if (!S_ISREG(existing.st_mode)) {
            reason = kNotAPlainFile;
            return false;
        }
        if (!p.file->replaceExisting) {
            reason = ErrorText(EEXIST);
            return false;
        }
        // A file without write permission is left alone. The mode bits are
        // checked as well as access(), which always lets root write.
        if ((existing.st_mode & 0222) == 0 || ::access(p.target.c_str(), W_OK) != 0) {
            reason = ErrorText(EACCES);
            return false;
        }
        if (existing.st_nlink == 1) {
            p.road = eRoad::replace;
            if (WriteNewFile(p, &existing, reason)) {
                return true;
            }
            if (p.newContent || !reason.empty()) {
                return false;
            }
            // The new file could not take the old one's owner: write in place.
        }
        p.road = eRoad::inPlace;
        p.open = cDescriptor(calls.openExisting(p.target, O_RDWR | O_NOCTTY | O_CLOEXEC));
        struct stat opened;
        if (!p.open || ::fstat(p.open.Get(), &opened) != 0 || !ReadAllFromStart(p.open.Get(), p.oldBytes)) {
            reason = ErrorText(errno);
            return false;
        }
        return WriteJournal(p, opened, reason);
    }

    // The old bytes of an in-place file in a journal beside it, flushed with
    // its folder, before the file is touched.
    bool WriteJournal(sPending& p, const struct stat& opened, std::string& reason)
    {
        const std::string folder = FolderOf(p.target);
        if (!CreateNamed(folder, kJournalEnding, p.journalLock, p.journal) ||
            !WriteAll(p.journalLock.Get(),
                      JournalText({static_cast<uint64_t>(opened.st_dev), static_cast<uint64_t>(opened.st_ino),
                                   NameOf(p.target), p.oldBytes}),
                      calls) ||
            calls.sync(p.journalLock.Get()) != 0 || !SyncFolder(folder, calls)) {
            reason = "its old content could not be kept in a journal: " + ErrorText(errno);
            return false;
        }
        return true;
    }

    // The new content in a new file in the target's folder (unnamed where the
    // file system lets), flushed and read back, with the owner, group and mode
    // of `owner` where one is given. False with the reason; false with no
    // reason and no file when the file cannot take that owner.
    bool WriteNewFile(sPending& p, const struct stat* owner, std::string& reason)
    {
        const std::string folder = FolderOf(p.target);
        p.newContent = cDescriptor(calls.createUnnamed(folder));
        if (p.newContent) {
            LockAsOurs(p.newContent.Get());
        } else if ((errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) ||
                   !CreateNamed(folder, ".tmp", p.newContent, p.temporary)) {
            reason = ErrorText(errno);
            return false;
        }
        const int fd = p.newContent.Get();
        // The owner first: a change of owner clears the set-id bits.
        if (owner != nullptr && ::fchown(fd, owner->st_uid, owner->st_gid) != 0) {
            DropNewFile(p);
            reason.clear();
            return false;
        }
        bool same = false;
        if (!WriteAll(fd, p.file->content, calls) || calls.sync(fd) != 0 ||
            !ReadBackFromStart(fd, p.file->content, same) ||
            (owner != nullptr && ::fchmod(fd, owner->st_mode & 07777) != 0)) {
            reason = ErrorText(errno);
            DropNewFile(p);
            return false;
        }
        if (!same) {
            reason = kReadsBackDifferent;
            DropNewFile(p);
            return false;
        }
        return true;
    }

    void DropNewFile(sPending& p)
    {
        RemoveScratch(p.temporary, nullptr);
        p.newContent.Close();
    }

    // A new scratch file of this run, locked as ours.
    bool CreateNamed(const std::string& folder, const std::string& ending, cDescriptor& fd, std::string& path)
    {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const std::string candidate = ScratchPath(folder, ending);
            fd = cDescriptor(calls.createTemporary(candidate));
            if (fd) {
                path = candidate;
                LockAsOurs(fd.Get());
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    // The unnamed new file under a scratch name, for the rename.
    bool NameNewFile(sPending& p, std::string& reason)
    {
        if (!p.temporary.empty()) {
            return true;
        }
        const std::string folder = FolderOf(p.target);
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const std::string candidate = ScratchPath(folder, ".tmp");
            if (calls.linkUnnamed(p.newContent.Get(), candidate) == 0) {
                p.temporary = candidate;
                return true;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        reason = ErrorText(errno);
        return false;
    }

    bool Place(sPending& p, std::string& reason)
    {
        switch (p.road) {
        case eRoad::inPlace:
            if (!PutAtStart(p.open.Get(), p.file->content, calls, reason)) {
                // Never part of each: the old bytes go back.
                p.notRestored = !PutOldBytesBack(p);
                return false;
            }
            break;
        case eRoad::replace:
            if (!NameNewFile(p, reason) || !KeepOldFile(p, reason)) {
                return false;
            }
            if (calls.rename(p.temporary, p.target) != 0) {
                reason = ErrorText(errno);
                RemoveScratch(p.kept, nullptr);
                return false;
            }
            p.temporary.clear();
            break;
        case eRoad::newFile:
            if (!LinkNewFile(p, reason)) {
                return false;
            }
            break;
        case eRoad::straight:
            if (!WriteAll(p.open.Get(), p.file->content, calls)) {
                reason = ErrorText(errno);
                return false;
            }
            break;
        }
        p.placed = true;
        return true;
    }

    // The old file under a second name until the batch is done: a hard link,
    // or where the file system has none, a copy with its owner and mode.
    bool KeepOldFile(sPending& p, std::string& reason)
    {
        const std::string folder = FolderOf(p.target);
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const std::string candidate = ScratchPath(folder, ".old");
            if (calls.link(p.target, candidate) == 0) {
                p.kept = candidate;
                p.keptLock = cDescriptor(::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
                if (p.keptLock) {
                    LockAsOurs(p.keptLock.Get());
                }
                return true;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        const int linkError = errno;
        cDescriptor old(::open(p.target.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat info;
        std::string bytes;
        if (!old || ::fstat(old.Get(), &info) != 0 || !ReadAllFromStart(old.Get(), bytes) ||
            !CreateNamed(folder, ".old", p.keptLock, p.kept)) {
            reason = "its old content could not be kept: " + ErrorText(linkError);
            return false;
        }
        const int copy = p.keptLock.Get();
        if (::fchown(copy, info.st_uid, info.st_gid) != 0 || ::fchmod(copy, info.st_mode & 07777) != 0 ||
            !WriteAll(copy, bytes, calls) || calls.sync(copy) != 0) {
            reason = "its old content could not be kept: " + ErrorText(errno);
            RemoveScratch(p.kept, nullptr);
            return false;
        }
        return true;
    }

    // A new file takes its name only where nothing has appeared there since.
    bool LinkNewFile(sPending& p, std::string& reason)
    {
        const bool linked = p.temporary.empty() ? calls.linkUnnamed(p.newContent.Get(), p.target) == 0
                                                : calls.link(p.temporary, p.target) == 0;
        if (linked) {
            RemoveScratch(p.temporary, nullptr);
            return true;
        }
        const int linkError = errno;
        struct stat info;
        if (linkError == EEXIST || ::lstat(p.target.c_str(), &info) == 0) {
            reason = ErrorText(EEXIST);
            return false;
        }
        // A file system without hard links: a plain rename.
        if (!NameNewFile(p, reason) || calls.rename(p.temporary, p.target) != 0) {
            reason = p.temporary.empty() ? ErrorText(linkError) : ErrorText(errno);
            return false;
        }
        p.temporary.clear();
        return true;
    }

    bool PutOldBytesBack(sPending& p)
    {
        std::string ignored;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (PutAtStart(p.open.Get(), p.oldBytes, calls, ignored)) {
                return true;
            }
        }
        failedRestores.push_back(p.file->path);
        return false;
    }

    // Brings every file already put in place back to what it held; returns
    // those that could not be.
    std::vector<std::string> Undo()
    {
        for (auto p = pending.rbegin(); p != pending.rend(); ++p) {
            if (!p->placed) {
                continue;
            }
            bool restored = true;
            switch (p->road) {
            case eRoad::inPlace:
                restored = PutOldBytesBack(*p);
                p->notRestored = !restored;
                break;
            case eRoad::replace:
                restored = calls.rename(p->kept, p->target) == 0;
                if (restored) {
                    p->kept.clear();
                }
                break;
            case eRoad::newFile: restored = calls.remove(p->target) == 0; break;
            case eRoad::straight: break; // what went out cannot be called back
            }
            p->placed = !restored;
            if (!restored && p->road != eRoad::inPlace) {
                failedRestores.push_back(p->file->path);
            }
        }
        return failedRestores;
    }

    // The renames, links and removals made lasting; a failure here changes nothing.
    void SyncFolders() const
    {
        std::set<std::string> folders;
        for (const sPending& p : pending) {
            if (p.road != eRoad::straight) {
                folders.insert(FolderOf(p.target));
            }
        }
        for (const std::string& folder : folders) {
            SyncFolder(folder, calls);
        }
    }

    const sPosixFileCalls& calls;
    std::vector<sPending> pending;
    std::vector<std::string> failedRestores;
    bool done = false; // every file is in place
};

} // namespace

sPosixFileCalls DefaultPosixFileCalls()
{
    sPosixFileCalls calls;
    calls.createTemporary = [](const std::string& path) {
        return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    };
    calls.createUnnamed = [](const std::string& folder) {
#ifdef O_TMPFILE
        return ::open(folder.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0666);
#else
        (void)folder;
        errno = EOPNOTSUPP;
        return -1;
#endif
    };
    calls.linkUnnamed = [](int fd, const std::string& to) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
    };
    calls.openExisting = [](const std::string& path, int flags) { return ::open(path.c_str(), flags); };
    calls.write = [](int fd, const char* data, std::size_t size) { return ::write(fd, data, size); };
    calls.sync = [](int fd) { return ::fsync(fd); };
    calls.truncate = [](int fd, off_t size) { return ::ftruncate(fd, size); };
    calls.remove = [](const std::string& path) { return ::unlink(path.c_str()); };
    calls.rename = [](const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); };
    calls.link = [](const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()); };
    return calls;
}

sPosixFileCalls SetPosixFileCallsForTest(sPosixFileCalls calls)
{
    return std::exchange(CallsInForce(), std::move(calls));
}

std::optional<sFileWriteFailure> WriteFilesAllOrNothing(const std::vector<sFileToWrite>& files,
                                                        std::vector<sFileBatchNote>& notes)
{
    return cPosixBatch(files).Run(notes);
}

std::optional<sFileWriteFailure> WriteFilesAllOrNothing(const std::vector<sFileToWrite>& files)
{
    std::vector<sFileBatchNote> notes;
    return WriteFilesAllOrNothing(files, notes);
}

void RequestFileBatchStop(int code) noexcept
{
    int none = 0;
    stopCode.compare_exchange_strong(none, code, std::memory_order_relaxed);
}

int FileBatchStopRequested() noexcept
{
    return stopCode.load(std::memory_order_relaxed);
}

void ClearFileBatchStopForTest() noexcept
{
    stopCode.store(0, std::memory_order_relaxed);
}
