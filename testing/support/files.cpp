/*
 * File helpers for the tests, with a Windows and a POSIX branch where attributes or permissions
 * are involved; contents are read and written in binary mode, so line ends stay as they are.
 */
#include "testing/support/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace testsupport {

// An empty file gives an empty string; nullopt means that it could not be opened.
std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(content.data(), static_cast<std::streamsize>(content.size()));
    file.close();
    // Checked after closing, because buffered data may fail only then. The test is marked as
    // failed but goes on.
    EXPECT_TRUE(file.good()) << "cannot write " << path;
}

bool PathExists(const std::string& path)
{
#ifdef _WIN32
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat status;
    return stat(path.c_str(), &status) == 0;
#endif
}

void SetReadOnly(const std::string& path, bool readOnly)
{
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return;
    }
    SetFileAttributesA(path.c_str(), readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                                              : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)));
#else
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return;
    }
    // Read-only clears all three write bits, but undoing it gives back the owner's alone: 0664
    // becomes 0444, then 0644.
    const mode_t writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
    chmod(path.c_str(), readOnly ? (status.st_mode & ~writeBits) : (status.st_mode | S_IWUSR));
#endif
}

} // namespace testsupport
