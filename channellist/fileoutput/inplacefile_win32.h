// Writing over an existing file in place on Windows, through the calls in
// force (sFileOutputCalls): the road of the window's file output where no new
// file can be swapped in, and of the batch for a file with other hard links or
// one that cannot be swapped.
#pragma once

#include "channellist/fileoutput/filewriter_win32.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

// One write to an open file (WriteFile), in the shape of sFileOutputCalls::writeInPlace.
bool WriteToFile(HANDLE file, const char* data, DWORD size, DWORD& written);

// Writes all of the content at the file's position through `write`; false at
// the first write that fails or stalls.
bool WriteAll(HANDLE file, const std::string& content,
              const std::function<bool(HANDLE file, const char* data, DWORD size, DWORD& written)>& write);

// The rest of an open file, from its current position; none when reading fails.
std::optional<std::string> ReadRest(HANDLE file);

// Reading the file through `path` gives `content`.
bool ReadsBackAs(const std::string& path, const std::string& content, const sFileOutputCalls& calls);

enum class eInPlaceWrite {
    written,      // the file holds the new content
    oldBytesBack, // writing failed; the file holds its old bytes again
    neither,      // writing failed, and so did putting the old bytes back
};

// An existing file written over in place, shared with whoever holds it open
// (so that it stays one file with all of its names and its open handles). Its
// old bytes are kept from the moment it is opened, to be put back when writing
// fails or when the caller undoes the write.
class cInPlaceFile {
public:
    explicit cInPlaceFile(std::string target) : path(std::move(target)) {}

    // Opens the file for reading and writing and reads its old bytes; false,
    // with the system's error as the last error, when either fails.
    bool Open(const sFileOutputCalls& calls);

    // Writes `content` from the start of the opened file, ends the file after
    // it, flushes and closes it. When a step fails, the old bytes are put back
    // and the last error is that of the step that failed.
    eInPlaceWrite Write(const std::string& content, const sFileOutputCalls& calls);

    // Puts the old bytes back after a write, through the file opened anew;
    // true when the path then reads back as before.
    bool Restore(const sFileOutputCalls& calls);

    // The old bytes, as Open read them.
    const std::string& OldBytes() const { return old; }

private:
    bool PutOldBytesBack(const sFileOutputCalls& calls);

    std::string path;
    winlib::KernelHandle file;
    std::string old;
};
