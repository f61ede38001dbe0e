// The steps of WriteFileReplacing on Windows that can fail, as replaceable
// calls: the real Win32 calls by default, stand-ins in tests, so that every
// road of the safe output (swap, in-place overwrite, read-back) can be driven.
#pragma once

#include "winlib/ansitext.h"
#include "winlib/handles.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

struct sFileOutputCalls {
    // Creates a new file for reading and writing (CREATE_NEW), with delete access, not shared.
    std::function<winlib::KernelHandle(const std::string& path)> createTemporary;
    // Opens the target as the swap will (read, write and delete access).
    std::function<winlib::KernelHandle(const std::string& path)> openForSwap;
    // Puts the replacement in place of the target (ReplaceFileA), the target
    // keeping its old content under the backup name until the swap is done.
    std::function<bool(const std::string& target, const std::string& replacement, const std::string& backup)> swap;
    // Renames a file to a name that is free (MoveFileExA, no replacing).
    std::function<bool(const std::string& from, const std::string& to)> move;
    // The whole content of a file as reading it through `path` gives it.
    std::function<std::optional<std::string>(const std::string& path)> readBack;
    // Opens an existing file for reading and writing over it, sharing it with others.
    std::function<winlib::KernelHandle(const std::string& path)> openInPlace;
    // One write to the file opened in place (WriteFile).
    std::function<bool(HANDLE file, const char* data, DWORD size, DWORD& written)> writeInPlace;
    // Ends the file opened in place at its current position (SetEndOfFile).
    std::function<bool(HANDLE file)> cutInPlace;
    // Flushes the file opened in place (FlushFileBuffers).
    std::function<bool(HANDLE file)> flushInPlace;
};

// The real calls.
sFileOutputCalls DefaultFileOutputCalls();

// For tests only: makes `calls` the ones in force and returns those in force
// before. Not thread-safe; the program never calls it.
sFileOutputCalls SetFileOutputCallsForTest(sFileOutputCalls calls);

// The calls in force (the real ones unless a test replaced them); the batch
// of files (filebatch.h) goes through them too.
const sFileOutputCalls& FileOutputCallsInForce();

// A number for the next scratch name: the lowest digits change with every
// call, the higher ones tell this process's files from another's.
unsigned long NextScratchNumber();

// The name of a scratch file next to a target whose own name is
// `targetNameLength` bytes long: never longer than that name (so that the
// scratch file's path fits wherever the target's path fits, MAX_PATH
// included) and at most 12 characters; "~" and lower-case base-36 digits of
// `number`, the lowest digits where the name is too short for all of them.
std::string ScratchNameFor(std::size_t targetNameLength, unsigned long number);

// Creates a new scratch file next to a target whose own name is
// `targetNameLength` bytes long (calls.createTemporary), trying names until
// one is free. Its path goes into `path`; no handle, with the system's error
// as the last error, when none could be made.
winlib::KernelHandle CreateScratchFile(const std::string& folderPrefix, std::size_t targetNameLength,
                                       const sFileOutputCalls& calls, std::string& path);

// Where the file name starts in `path`: after the last "\", "/" or drive
// colon, walked by character, so that in a double-byte code page (932: 0x81
// to 0x9F and 0xE0 to 0xFC lead a character) a second byte 0x5C is not taken
// for a separator.
std::size_t FileNameStart(const std::string& path, const sAnsiCodePage& codePage);
