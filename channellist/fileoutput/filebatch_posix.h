// The steps of WriteFilesAllOrNothing on POSIX systems that can fail, as
// replaceable calls: the system's by default, stand-ins in tests, so that every
// road (a temporary file refused, a write cut short, a move refused) can be
// driven. Each returns as the system call does, with errno set on failure.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

struct sPosixFileCalls {
    // Creates a new file for writing (O_CREAT | O_EXCL); a descriptor or -1.
    std::function<int(const std::string& path)> createTemporary;
    // Creates a file without a name in a folder (O_TMPFILE); a descriptor or
    // -1, EOPNOTSUPP (EISDIR, EINVAL) where the file system has no such files.
    std::function<int(const std::string& folder)> createUnnamed;
    // Gives the unnamed file open at `fd` a name; fails where the name exists.
    std::function<int(int fd, const std::string& to)> linkUnnamed;
    // Opens an existing file: a plain file for reading and writing over it in
    // place, a device or FIFO for writing; a descriptor or -1.
    std::function<int(const std::string& path, int flags)> openExisting;
    // One write.
    std::function<ssize_t(int fd, const char* data, std::size_t size)> write;
    // Flushes a file to the disk.
    std::function<int(int fd)> sync;
    // Ends a file after `size` bytes (ftruncate).
    std::function<int(int fd, off_t size)> truncate;
    // Removes a name (unlink).
    std::function<int(const std::string& path)> remove;
    // Moves a file over another in one step.
    std::function<int(const std::string& from, const std::string& to)> rename;
    // A second name for a file; fails where the new name exists.
    std::function<int(const std::string& from, const std::string& to)> link;
};

// The system's calls.
sPosixFileCalls DefaultPosixFileCalls();

// For tests only: makes `calls` the ones in force and returns those in force
// before. Not thread-safe; the program never calls it.
sPosixFileCalls SetPosixFileCallsForTest(sPosixFileCalls calls);
