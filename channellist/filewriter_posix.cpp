// WriteFileReplacing for POSIX systems: temporary file, fsync, rename. The
// rename replaces the target in one step, so the target's path holds the old
// or the new content whole on every road; there is no in-place road, and the
// temporary file is removed on every failure.
#include "channellist/filewriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Follows a symbolic link, so that the link stays and its target is replaced.
std::string ResolveTarget(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* resolved = realpath(path.c_str(), nullptr)) {
            std::string target(resolved);
            std::free(resolved);
            return target;
        }
    }
    return path;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const std::string& content)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Creates a new file next to the target; returns its descriptor or -1.
int CreateTemporary(const std::string& folder, std::string& tempPath)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "/.kelvarro-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

} // namespace

bool WriteFileReplacing(const std::string& path, const std::string& content)
{
    const std::string target = ResolveTarget(path);

    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        // Not a plain file, or read-only: leave it alone. The mode bits are
        // checked as well as access(), which always lets root write.
        if (!S_ISREG(existing.st_mode) || (existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
            return false;
        }
    } else if (errno != ENOENT) {
        return false;
    }

    std::string tempPath;
    const int fd = CreateTemporary(FolderOf(target), tempPath);
    if (fd < 0) {
        return false;
    }

    bool ok = WriteAll(fd, content);
    if (ok && exists) {
        // The new file takes the place of the old one with its owner and mode
        // (the owner first: a change of owner clears the set-id bits).
        if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            // Only root may give a file away; anyone else keeps their own.
        }
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        ok = ::rename(tempPath.c_str(), target.c_str()) == 0;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
    }
    return ok;
}
