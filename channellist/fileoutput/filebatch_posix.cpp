// WriteFilesAllOrNothing for POSIX systems. Each file takes one of four roads:
// - new file: a temporary file next to it, linked to its name at the end (a
//   file that appears there meanwhile is not written over);
// - replaced file: a temporary file with the old file's owner, group and mode,
//   renamed over it; the old file keeps a second name until the batch is done,
//   so that it can be put back;
// - in place: a file with more than one hard link (a new file would split it
//   from the others), or whose owner the temporary file cannot take (a file of
//   another user that we may write), is written over through its own
//   descriptor, its old bytes kept in memory to be written back;
// - straight: a character device or a FIFO takes the content as it comes.
// Every temporary file is written, flushed and read back before anything is
// put in place. In-place files go first (the likeliest to fail when the disk
// is full), then the renames, then the devices.
#include "channellist/fileoutput/filebatch.h"
#include "channellist/fileoutput/filebatch_posix.h"
#include "channellist/fileoutput/fileidentity.h"
#include "channellist/fileoutput/posixpaths.h"

#include <cerrno>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kReadsBackDifferent = "it reads back different from what was written";
const char* const kNotAPlainFile = "it is not a plain file";

// Names are tried this many times before giving up.
constexpr int kNameAttempts = 100;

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

// A name in the folder that is free now, for a temporary file or a kept old one.
std::string ScratchPath(const std::string& folder, const char* ending)
{
    static unsigned counter = 0;
    return folder + "/.kelvarro-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ending;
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

// Writes `bytes` from the start of the file, ends the file after them,
// flushes it and reads it back. False with the reason.
bool PutAtStart(int fd, const std::string& bytes, const sPosixFileCalls& calls, std::string& reason)
{
    std::string found;
    if (::lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, bytes, calls) ||
        ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || calls.sync(fd) != 0 || !ReadAllFromStart(fd, found)) {
        reason = ErrorText(errno);
        return false;
    }
    if (found != bytes) {
        reason = kReadsBackDifferent;
        return false;
    }
    return true;
}

enum class eRoad { newFile, replace, inPlace, straight };

// One file of the batch on its way.
struct sPending {
    const sFileToWrite* file = nullptr;
    std::string target; // the path written, symbolic links followed
    eRoad road = eRoad::newFile;
    std::string temporary; // newFile, replace: the new content until it is moved
    std::string kept;      // replace, once moved: the old file under a second name
    cDescriptor open;      // inPlace, straight
    std::string oldBytes;  // inPlace
    bool placed = false;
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
        for (sPending& p : pending) {
            RemoveScratch(p.temporary);
            if (!p.placed) {
                RemoveScratch(p.kept);
            }
        }
    }

    cPosixBatch(const cPosixBatch&) = delete;
    cPosixBatch& operator=(const cPosixBatch&) = delete;

    std::optional<sFileWriteFailure> Run()
    {
        for (std::size_t i = 0; i < pending.size(); ++i) {
            if (const std::optional<std::string> other = SameFileBefore(i)) {
                return Failure(pending[i], "it is the same file as " + *other);
            }
        }
        for (sPending& p : pending) {
            std::string reason;
            if (!Prepare(p, reason)) {
                return Failure(p, reason);
            }
        }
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
        for (sPending& p : pending) {
            RemoveScratch(p.kept);
        }
        SyncFolders();
        return std::nullopt;
    }

private:
    static sFileWriteFailure Failure(const sPending& p, const std::string& reason)
    {
        return sFileWriteFailure{p.file->path, reason, {}};
    }

    static void RemoveScratch(std::string& path)
    {
        if (!path.empty()) {
            ::unlink(path.c_str());
            path.clear();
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
            return WriteTemporary(p, nullptr, reason);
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
            if (WriteTemporary(p, &existing, reason)) {
                return true;
            }
            if (!p.temporary.empty() || !reason.empty()) {
                return false;
            }
            // The new file could not take the old one's owner: write in place.
        }
        p.road = eRoad::inPlace;
        p.open = cDescriptor(calls.openExisting(p.target, O_RDWR | O_NOCTTY | O_CLOEXEC));
        if (!p.open || !ReadAllFromStart(p.open.Get(), p.oldBytes)) {
            reason = ErrorText(errno);
            return false;
        }
        return true;
    }

    // The new content in a temporary file next to the target, flushed and
    // read back, with the owner, group and mode of `owner` where one is
    // given. False with the reason; false with no reason and no file when the
    // file cannot take that owner.
    bool WriteTemporary(sPending& p, const struct stat* owner, std::string& reason)
    {
        cDescriptor fd;
        if (!CreateTemporary(FolderOf(p.target), ".tmp", fd, p.temporary)) {
            reason = ErrorText(errno);
            return false;
        }
        // The owner first: a change of owner clears the set-id bits.
        if (owner != nullptr && ::fchown(fd.Get(), owner->st_uid, owner->st_gid) != 0) {
            RemoveScratch(p.temporary);
            reason.clear();
            return false;
        }
        std::string found;
        if (!WriteAll(fd.Get(), p.file->content, calls) || calls.sync(fd.Get()) != 0 ||
            !ReadAllFromStart(fd.Get(), found) ||
            (owner != nullptr && ::fchmod(fd.Get(), owner->st_mode & 07777) != 0) || !fd.Close()) {
            reason = ErrorText(errno);
            RemoveScratch(p.temporary);
            return false;
        }
        if (found != p.file->content) {
            reason = kReadsBackDifferent;
            RemoveScratch(p.temporary);
            return false;
        }
        return true;
    }

    bool CreateTemporary(const std::string& folder, const char* ending, cDescriptor& fd, std::string& path)
    {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const std::string candidate = ScratchPath(folder, ending);
            fd = cDescriptor(calls.createTemporary(candidate));
            if (fd) {
                path = candidate;
                return true;
            }
            if (errno != EEXIST) {
                return false;
            }
        }
        return false;
    }

    bool Place(sPending& p, std::string& reason)
    {
        switch (p.road) {
        case eRoad::inPlace:
            if (!PutAtStart(p.open.Get(), p.file->content, calls, reason)) {
                // Never part of each: the old bytes go back.
                PutOldBytesBack(p);
                return false;
            }
            break;
        case eRoad::replace:
            if (!KeepOldFile(p, reason)) {
                return false;
            }
            if (calls.rename(p.temporary, p.target) != 0) {
                reason = ErrorText(errno);
                RemoveScratch(p.kept);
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
                return true;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        const int linkError = errno;
        cDescriptor old(::open(p.target.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat info;
        cDescriptor copy;
        std::string bytes;
        if (!old || ::fstat(old.Get(), &info) != 0 || !ReadAllFromStart(old.Get(), bytes) ||
            !CreateTemporary(folder, ".old", copy, p.kept)) {
            reason = "its old content could not be kept: " + ErrorText(linkError);
            return false;
        }
        if (::fchown(copy.Get(), info.st_uid, info.st_gid) != 0 || ::fchmod(copy.Get(), info.st_mode & 07777) != 0 ||
            !WriteAll(copy.Get(), bytes, calls) || calls.sync(copy.Get()) != 0 || !copy.Close()) {
            reason = "its old content could not be kept: " + ErrorText(errno);
            RemoveScratch(p.kept);
            return false;
        }
        return true;
    }

    // A new file takes its name only where nothing has appeared there since.
    bool LinkNewFile(sPending& p, std::string& reason)
    {
        if (calls.link(p.temporary, p.target) == 0) {
            RemoveScratch(p.temporary);
            return true;
        }
        const int linkError = errno;
        struct stat info;
        if (linkError == EEXIST || ::lstat(p.target.c_str(), &info) == 0) {
            reason = ErrorText(EEXIST);
            return false;
        }
        // A file system without hard links: a plain rename.
        if (calls.rename(p.temporary, p.target) != 0) {
            reason = ErrorText(errno);
            return false;
        }
        p.temporary.clear();
        return true;
    }

    void PutOldBytesBack(sPending& p)
    {
        std::string ignored;
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (PutAtStart(p.open.Get(), p.oldBytes, calls, ignored)) {
                return;
            }
        }
        failedRestores.push_back(p.file->path);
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
            case eRoad::inPlace: PutOldBytesBack(*p); break;
            case eRoad::replace:
                restored = calls.rename(p->kept, p->target) == 0;
                if (restored) {
                    p->kept.clear();
                }
                break;
            case eRoad::newFile: restored = ::unlink(p->target.c_str()) == 0; break;
            case eRoad::straight: break; // what went out cannot be called back
            }
            p->placed = !restored;
            if (!restored) {
                failedRestores.push_back(p->file->path);
            }
        }
        return failedRestores;
    }

    // The renames and links made lasting; a failure here changes nothing.
    void SyncFolders() const
    {
        std::set<std::string> folders;
        for (const sPending& p : pending) {
            if (p.road == eRoad::newFile || p.road == eRoad::replace) {
                folders.insert(FolderOf(p.target));
            }
        }
        for (const std::string& folder : folders) {
            const cDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (fd) {
                ::fsync(fd.Get());
            }
        }
    }

    const sPosixFileCalls& calls;
    std::vector<sPending> pending;
    std::vector<std::string> failedRestores;
};

} // namespace

sPosixFileCalls DefaultPosixFileCalls()
{
    sPosixFileCalls calls;
    calls.createTemporary = [](const std::string& path) {
        return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    };
    calls.openExisting = [](const std::string& path, int flags) { return ::open(path.c_str(), flags); };
    calls.write = [](int fd, const char* data, std::size_t size) { return ::write(fd, data, size); };
    calls.sync = [](int fd) { return ::fsync(fd); };
    calls.rename = [](const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); };
    calls.link = [](const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()); };
    return calls;
}

sPosixFileCalls SetPosixFileCallsForTest(sPosixFileCalls calls)
{
    return std::exchange(CallsInForce(), std::move(calls));
}

std::optional<sFileWriteFailure> WriteFilesAllOrNothing(const std::vector<sFileToWrite>& files)
{
    return cPosixBatch(files).Run();
}
