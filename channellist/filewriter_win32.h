// The steps of WriteFileReplacing on Windows that can fail, as replaceable
// calls: the real Win32 calls by default, stand-ins in tests, so that every
// road of the safe output (swap, in-place overwrite, read-back) can be driven.
#pragma once

#include "winlib/handles.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

struct sFileOutputCalls {
    // Creates a new file for writing (CREATE_NEW), not shared.
    std::function<winlib::KernelHandle(const std::string& path)> createTemporary;
    // Opens the target as the swap will (read, write and delete access).
    std::function<winlib::KernelHandle(const std::string& path)> openForSwap;
    // Puts the replacement in place of the target (ReplaceFileA).
    std::function<bool(const std::string& target, const std::string& replacement)> swap;
    // The whole content of a file as reading it through `path` gives it.
    std::function<std::optional<std::string>(const std::string& path)> readBack;
    // Opens an existing file for writing over it, sharing it with others.
    std::function<winlib::KernelHandle(const std::string& path)> openInPlace;
    // One write to the file opened in place (WriteFile).
    std::function<bool(HANDLE file, const char* data, DWORD size, DWORD& written)> writeInPlace;
};

// The real calls.
sFileOutputCalls DefaultFileOutputCalls();

// For tests only: makes `calls` the ones in force and returns those in force
// before. Not thread-safe; the program never calls it.
sFileOutputCalls SetFileOutputCallsForTest(sFileOutputCalls calls);
