// WriteFileReplacing for Windows: temporary file, then ReplaceFileA (which
// keeps the target's attributes and security) or MoveFileExA for a new file;
// the target is then read back through the same path. Where the swap cannot
// be made, or what the path shows afterwards is not the new content, the
// target is overwritten in place.
//
// Why the in-place road matters: CNO up to 1.2.7.0 keeps its active list under
// Program Files. The 32-bit program (no execution level in its manifest) writes
// there only through UAC file virtualisation, which is built for the plain
// open-and-write of an existing file: a new file (the temporary one) may be
// refused there, and a swap may land where reading the path does not look.
#include "channellist/filewriter.h"
#include "channellist/filewriter_win32.h"

#include "winlib/paths.h"

#include <algorithm>
#include <utility>

namespace {

// The attributes a replaced file keeps; ReplaceFileA keeps them as well, but
// setting them on the new file first makes that independent of the system.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// WriteFile takes at most this much at once here.
constexpr std::size_t kWriteChunk = 1u << 20;

winlib::KernelHandle CreateTemporaryFile(const std::string& path)
{
    return winlib::KernelHandle(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// ReplaceFileA opens the target for reading, writing and deletion. A program
// that holds it open without sharing all of these makes it fail (and some
// implementations then leave a scratch file behind), so ask first.
winlib::KernelHandle OpenForSwap(const std::string& path)
{
    return winlib::KernelHandle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool Swap(const std::string& target, const std::string& replacement)
{
    return ReplaceFileA(target.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr) != FALSE;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    winlib::KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return std::nullopt;
    }
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), buffer, sizeof(buffer), &got, nullptr)) {
            return std::nullopt;
        }
        if (got == 0) {
            return content;
        }
        content.append(buffer, got);
    }
}

winlib::KernelHandle OpenInPlace(const std::string& path)
{
    return winlib::KernelHandle(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool WriteInPlace(HANDLE file, const char* data, DWORD size, DWORD& written)
{
    return WriteFile(file, data, size, &written, nullptr) != FALSE;
}

sFileOutputCalls& CallsInForce()
{
    static sFileOutputCalls calls = DefaultFileOutputCalls();
    return calls;
}

// Everything up to and including the last separator (or drive colon).
std::string FolderPrefixOf(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

using WriteCall = std::function<bool(HANDLE, const char*, DWORD, DWORD&)>;

// Writes all of the content; false at the first write that fails or stalls.
bool WriteAll(HANDLE file, const std::string& content, const WriteCall& write)
{
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min(left, kWriteChunk));
        DWORD written = 0;
        if (!write(file, data, chunk, written) || written == 0 || written > chunk) {
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Writes the content, cuts the file there, flushes and closes; false when any
// step failed.
bool WriteAndClose(winlib::KernelHandle file, const std::string& content, const WriteCall& write)
{
    bool ok = WriteAll(file.Get(), content, write);
    ok = ok && SetEndOfFile(file.Get()) != FALSE;
    ok = ok && FlushFileBuffers(file.Get()) != FALSE;
    return file.Close() && ok;
}

// The new content in a file of its own next to the target; the file is
// removed with this object unless it was moved away.
class cTemporaryFile {
public:
    cTemporaryFile() = default;
    ~cTemporaryFile()
    {
        if (!path.empty() && winlib::FileExists(path)) {
            DeleteFileA(path.c_str());
        }
    }
    cTemporaryFile(const cTemporaryFile&) = delete;
    cTemporaryFile& operator=(const cTemporaryFile&) = delete;

    // Creates and fills the file; false when it cannot be created or written.
    bool Write(const std::string& folderPrefix, const std::string& content, const sFileOutputCalls& calls)
    {
        static unsigned counter = 0;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string candidate = folderPrefix + "~kelvarro-" + std::to_string(GetCurrentProcessId()) + "-" +
                                          std::to_string(++counter) + ".tmp";
            winlib::KernelHandle file = calls.createTemporary(candidate);
            if (!file) {
                const DWORD error = GetLastError();
                if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                    continue;
                }
                return false;
            }
            path = candidate;
            return WriteAndClose(std::move(file), content, WriteInPlace);
        }
        return false;
    }

    const std::string& Path() const { return path; }

private:
    std::string path;
};

// Puts the prepared temporary file in place of the existing target.
bool SwapIn(const std::string& target, DWORD targetAttributes, const cTemporaryFile& temporary,
            const sFileOutputCalls& calls)
{
    if (!calls.openForSwap(target)) {
        return false;
    }
    // The new file carries the old one's attributes (hidden, system, archive...).
    const DWORD kept = targetAttributes & kKeptAttributes;
    if (!SetFileAttributesA(temporary.Path().c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL)) {
        return false;
    }
    if (calls.swap(target, temporary.Path())) {
        return true;
    }
    // A swap that removed the old file but could not rename the new one.
    return !winlib::FileExists(target) &&
           MoveFileExA(temporary.Path().c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
}

// Overwrites an existing file in place, sharing it with whoever holds it open.
bool OverwriteInPlace(const std::string& path, const std::string& content, const sFileOutputCalls& calls)
{
    winlib::KernelHandle file = calls.openInPlace(path);
    if (!file) {
        return false;
    }
    return WriteAndClose(std::move(file), content, calls.writeInPlace);
}

bool ReadsBackAs(const std::string& path, const std::string& content, const sFileOutputCalls& calls)
{
    const std::optional<std::string> found = calls.readBack(path);
    return found.has_value() && *found == content;
}

} // namespace

sFileOutputCalls DefaultFileOutputCalls()
{
    return sFileOutputCalls{CreateTemporaryFile, OpenForSwap, Swap, ReadWholeFile, OpenInPlace, WriteInPlace};
}

sFileOutputCalls SetFileOutputCallsForTest(sFileOutputCalls calls)
{
    return std::exchange(CallsInForce(), std::move(calls));
}

bool WriteFileReplacing(const std::string& path, const std::string& content)
{
    const sFileOutputCalls& calls = CallsInForce();
    const DWORD attributes = GetFileAttributesA(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        return false;
    }
    if (!exists) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            return false;
        }
    }

    cTemporaryFile temporary;
    const bool prepared = temporary.Write(FolderPrefixOf(path), content, calls);
    bool placed = false;
    if (prepared) {
        placed = exists ? SwapIn(path, attributes, temporary, calls)
                        : MoveFileExA(temporary.Path().c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
    }
    // Trust what the path shows, not what the swap reported.
    if (placed && ReadsBackAs(path, content, calls)) {
        return true;
    }
    if (!exists && !placed) {
        return false; // nothing was there to write over
    }
    // The swap road failed, or the path does not show its result: write over
    // the target in place, as a virtualised file expects, and look again.
    return OverwriteInPlace(path, content, calls) && ReadsBackAs(path, content, calls);
}
