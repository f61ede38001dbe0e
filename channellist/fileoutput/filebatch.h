// Writing several whole files as one: every file gets its new content, or none
// does and every target keeps what it held.
#pragma once

#include <optional>
#include <string>
#include <vector>

// One file of a batch.
struct sFileToWrite {
    std::string path;
    std::string content;
    // False: an existing file at the path is not written over; the batch fails
    // with the system's "file exists" reason instead.
    bool replaceExisting = true;
};

// Why a batch was not written.
struct sFileWriteFailure {
    std::string path;   // the file that could not be made or put in place, as it was given
    std::string reason; // the system's words for it (strerror, FormatMessage) or ours
    // Files the batch had already put in place and could not bring back to
    // what they held before; empty in all but the rarest case.
    std::vector<std::string> notRestored;
};

// Writes every file through a temporary file next to its target: first every
// temporary file is written, flushed and read back; only when all of them
// hold their content whole are they moved into place. When a file cannot be
// prepared, no target is touched; when one cannot be put in place, those put
// in place before it get their old content back (a file that did not exist
// is removed again). No temporary file stays behind.
//
// POSIX: a symbolic link (also one whose target does not exist yet) stays a
// link and its target is written; a file with more than one hard link, or
// whose owner or group the new file cannot take, is written over in place
// (its old bytes kept first and written back when writing fails); owner,
// group and mode are kept. A character device or a FIFO is written straight,
// after every file is in place. Windows: the target's attributes and security
// are kept as the window's file output keeps them; a file with more than one
// hard link, or one that cannot be swapped but can be written (another program
// holds it open without sharing its deletion), is written over in place, its
// old bytes kept first and written back when the batch fails.
//
// Returns the first failure, or none when every file was written.
std::optional<sFileWriteFailure> WriteFilesAllOrNothing(const std::vector<sFileToWrite>& files);
