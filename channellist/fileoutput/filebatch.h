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
    // The batch stopped on a request (RequestFileBatchStop) before it changed
    // any target: every target holds what it held and nothing of the batch is left.
    bool interrupted = false;
};

// A line about one file that a batch that was written tells besides.
struct sFileBatchNote {
    std::string path;
    std::string text;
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
// Interrupted and cut-short runs: a request to stop (a signal, a console's
// Ctrl-C) is looked at between two steps. Before the first target is changed
// the batch stops there, removes its own files and reports `interrupted`;
// once it has begun to put files in place it finishes (or, on a failure,
// undoes) them all. A killed run or a power cut still leaves each target whole:
// a file written in place has its old bytes in a journal beside it first, and
// the next batch that writes into that folder puts them back. That batch also
// removes what runs no longer alive left there (their process is gone and they
// no longer hold the lock on their files); its own files are never another
// run's. POSIX: the new files are unnamed (O_TMPFILE) until they are complete,
// where the file system has them.
//
// Returns the first failure, or none when every file was written. `notes`
// gets a line (naming the file) for each file put back or removed for a run
// that was cut short, and for each file of this batch that could not be removed.
std::optional<sFileWriteFailure> WriteFilesAllOrNothing(const std::vector<sFileToWrite>& files,
                                                        std::vector<sFileBatchNote>& notes);
// The same, without the notes.
std::optional<sFileWriteFailure> WriteFilesAllOrNothing(const std::vector<sFileToWrite>& files);

// Asks the batch under way, or the next one, to stop at its next step; `code`
// is what the run is to end with (128 + the signal), the first request's
// kept. It only stores a number, without locks: safe in a signal handler and
// in a console control handler's thread.
void RequestFileBatchStop(int code) noexcept;

// The code of the first request to stop; 0 while there is none.
int FileBatchStopRequested() noexcept;

// For tests only: forgets the request.
void ClearFileBatchStopForTest() noexcept;
