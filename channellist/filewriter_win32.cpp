// WriteFileReplacing for Windows: temporary file, then ReplaceFileA (which
// keeps the target's attributes and security) or MoveFileExA for a new file;
// in-place overwrite where another program's open handle blocks the swap.
#include "channellist/filewriter.h"

#include <windows.h>

#include <algorithm>

namespace {

// The attributes a replaced file keeps; ReplaceFileA keeps them as well, but
// setting them on the new file first makes that independent of the system.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Everything up to and including the last separator (or drive colon).
std::string FolderPrefixOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

bool WriteAll(HANDLE file, const std::string& content)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

// Writes the content, flushes and closes; false when any step failed.
bool WriteAndClose(HANDLE file, const std::string& content, bool truncate)
{
    bool ok = WriteAll(file, content);
    if (ok && truncate)
        ok = SetEndOfFile(file) != FALSE;
    if (ok)
        ok = FlushFileBuffers(file) != FALSE;
    return CloseHandle(file) != FALSE && ok;
}

// Creates and fills a new file next to the target.
bool WriteTemporary(const std::string& folderPrefix, const std::string& content, std::string& tempPath)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folderPrefix + "~kelvarro-" + std::to_string(GetCurrentProcessId()) + "-" +
                   std::to_string(++counter) + ".tmp";
        HANDLE file = CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            return false;
        }
        if (WriteAndClose(file, content, false))
            return true;
        DeleteFileA(tempPath.c_str());
        return false;
    }
    return false;
}

// Overwrites an existing file in place, sharing it with whoever holds it open.
bool OverwriteInPlace(const std::string& path, const std::string& content)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    return WriteAndClose(file, content, true);
}

// ReplaceFileA opens the target for reading, writing and deletion. A program
// that holds it open without sharing all of these makes it fail (and some
// implementations then leave a scratch file behind), so ask first.
bool CanBeSwapped(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool WriteFileReplacing(const std::string& path, const std::string& content)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
        return false;
    if (!exists) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            return false;
    }

    std::string tempPath;
    if (!WriteTemporary(FolderPrefixOf(path), content, tempPath))
        return false;

    bool ok;
    if (!exists) {
        ok = MoveFileExA(tempPath.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
    } else if (CanBeSwapped(path) &&
               // The new file carries the old one's attributes (hidden, system, archive...).
               SetFileAttributesA(tempPath.c_str(), (attributes & kKeptAttributes) != 0 ? (attributes & kKeptAttributes)
                                                                                   : FILE_ATTRIBUTE_NORMAL) &&
               ReplaceFileA(path.c_str(), tempPath.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                            nullptr)) {
        ok = true;
    } else if (!FileExists(path)) {
        // The swap removed the old file but could not rename the new one.
        ok = MoveFileExA(tempPath.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
    } else {
        // Typically another program holds the target open without sharing
        // delete access; write over it in place if it shares writing.
        ok = OverwriteInPlace(path, content);
    }
    if (FileExists(tempPath))
        DeleteFileA(tempPath.c_str());
    return ok;
}
