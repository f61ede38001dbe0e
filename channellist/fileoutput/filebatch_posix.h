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
    // Opens an existing file: a plain file for reading and writing over it in
    // place, a device or FIFO for writing; a descriptor or -1.
    std::function<int(const std::string& path, int flags)> openExisting;
    // One write.
    std::function<ssize_t(int fd, const char* data, std::size_t size)> write;
    // Flushes a file to the disk.
    std::function<int(int fd)> sync;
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
