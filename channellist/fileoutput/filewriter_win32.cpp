// WriteFileReplacing for Windows: temporary file, then ReplaceFileA (which
// keeps the target's attributes and security) or MoveFileExA for a new file;
// the target is then read back through the same path. Where the swap cannot
// be made, or what the path shows afterwards is not the new content, the
// target is overwritten in place, its old bytes kept to be put back if that
// write fails.
//
// Why the in-place road matters: CNO up to 1.2.7.0 keeps its active list under
// Program Files. The 32-bit program (no execution level in its manifest) writes
// there only through UAC file virtualisation, which is built for the plain
// open-and-write of an existing file: a new file (the temporary one) may be
// refused there, and a swap may land where reading the path does not look.
#include "channellist/fileoutput/filewriter.h"
#include "channellist/fileoutput/filewriter_win32.h"
#include "channellist/fileoutput/inplacefile_win32.h"
#include "channellist/fileoutput/oldcopy_win32.h"
#include "channellist/fileoutput/removedonclose_win32.h"
#include "winlib/codepage.h"

#include <algorithm>
#include <utility>

namespace {

// The attributes a replaced file keeps; ReplaceFileA keeps them as well, but
// setting them on the new file first makes that independent of the system.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Scratch names are tried this many times before giving up.
constexpr int kScratchNameAttempts = 100;

// The longest scratch name: "~" and eleven base-36 digits.
constexpr std::size_t kLongestScratchName = 12;

// Read and delete access too: the batch of files reads it back through the
// handle and has it removed when it closes until it is moved into place.
winlib::KernelHandle CreateTemporaryFile(const std::string& path)
{
    return winlib::KernelHandle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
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

bool Swap(const std::string& target, const std::string& replacement, const std::string& backup)
{
    return ReplaceFileA(target.c_str(), replacement.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                        nullptr) != FALSE;
}

bool Move(const std::string& from, const std::string& to)
{
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    winlib::KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return std::nullopt;
    }
    return ReadRest(file.Get());
}

// Read access as well, so that the old bytes can be kept before writing.
winlib::KernelHandle OpenInPlace(const std::string& path)
{
    return winlib::KernelHandle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool CutInPlace(HANDLE file)
{
    return SetEndOfFile(file) != FALSE;
}

bool FlushInPlace(HANDLE file)
{
    return FlushFileBuffers(file) != FALSE;
}

sFileOutputCalls& CallsInForce()
{
    static sFileOutputCalls calls = DefaultFileOutputCalls();
    return calls;
}

bool PathPresent(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void DeleteIfPresent(const std::string& path)
{
    if (!path.empty() && PathPresent(path)) {
        DeleteFileA(path.c_str());
    }
}

// The new content in a file of its own next to the target. The file is
// removed with this object unless it was moved into place or kept. Until it
// is let go for the move, it stays open and marked to be removed when it
// closes, so that a kill or a crash of the program does not leave it behind.
class cTemporaryFile {
public:
    cTemporaryFile() = default;
    ~cTemporaryFile() { Discard(); }
    cTemporaryFile(const cTemporaryFile&) = delete;
    cTemporaryFile& operator=(const cTemporaryFile&) = delete;

    // Creates and fills the file; false (and no file) when it cannot be
    // created or written.
    bool Write(const std::string& folderPrefix, std::size_t targetNameLength, const std::string& content,
               const sFileOutputCalls& calls)
    {
        file = CreateScratchFile(folderPrefix, targetNameLength, calls, path);
        if (!file) {
            return false;
        }
        // Where the system refuses the mark, the file is removed by its name.
        marked = SetRemovedOnClose(file.Get(), true);
        bool written = WriteAll(file.Get(), content, WriteToFile);
        written = written && SetEndOfFile(file.Get()) != FALSE;
        written = written && FlushFileBuffers(file.Get()) != FALSE;
        if (!written) {
            Discard();
        }
        return written;
    }

    // Clears the mark and closes the file, as the last step before it is
    // renamed or swapped in; false (the file removed) when the mark stays.
    bool LetGo()
    {
        if (marked && !SetRemovedOnClose(file.Get(), false)) {
            Discard();
            return false;
        }
        marked = false;
        return file.Close();
    }

    // Removes the file now.
    void Discard()
    {
        const bool gone = marked && file;
        file.Close();
        marked = false;
        if (!gone) {
            DeleteIfPresent(path);
        }
        path.clear();
    }

    // Forgets the file without removing it: it was moved into place, or it
    // holds the only copy of the new content.
    void Keep() { path.clear(); }

    const std::string& Path() const { return path; }

private:
    winlib::KernelHandle file;
    bool marked = false;
    std::string path;
};

// A name next to the target at which nothing exists; empty when none was found.
std::string FreeScratchPath(const std::string& folderPrefix, std::size_t targetNameLength)
{
    for (int attempt = 0; attempt < kScratchNameAttempts; ++attempt) {
        const std::string candidate = folderPrefix + ScratchNameFor(targetNameLength, NextScratchNumber());
        if (GetFileAttributesA(candidate.c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetLastError() == ERROR_FILE_NOT_FOUND) {
            return candidate;
        }
    }
    return std::string();
}

enum class ePlacement {
    placed,    // the new file is at the target's path
    notPlaced, // the target's path holds what it held before (or nothing, for a new file)
    stranded,  // the target's path holds nothing; the new content (and the old, where the swap kept it)
               // stays in a scratch file next to it
};

// Puts the prepared temporary file in place of the existing target.
ePlacement SwapIn(const std::string& target, DWORD targetAttributes, cTemporaryFile& temporary,
                  const std::string& folderPrefix, std::size_t targetNameLength, const sFileOutputCalls& calls)
{
    if (!calls.openForSwap(target) || !temporary.LetGo()) {
        return ePlacement::notPlaced;
    }
    // The new file carries the old one's attributes (hidden, system, archive...).
    const DWORD kept = targetAttributes & kKeptAttributes;
    if (!SetFileAttributesA(temporary.Path().c_str(), kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL)) {
        return ePlacement::notPlaced;
    }
    // With a backup name, a swap that fails half-way keeps the old content
    // under a name that is known: ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 leaves it
    // under the backup name (without one, under a name of the system's choice).
    const std::string backup = FreeScratchPath(folderPrefix, targetNameLength);
    if (backup.empty()) {
        return ePlacement::notPlaced;
    }
    if (calls.swap(target, temporary.Path(), backup)) {
        temporary.Keep();
        DeleteIfPresent(backup);
        return ePlacement::placed;
    }
    // The swap failed. ERROR_UNABLE_TO_REMOVE_REPLACED and, with a backup
    // name, ERROR_UNABLE_TO_MOVE_REPLACEMENT leave both files under their own
    // names; ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 leaves no file at the target's
    // path, the old content under the backup name and the new one under the
    // temporary name (so does ERROR_UNABLE_TO_MOVE_REPLACEMENT, without a
    // backup). What is on the disk decides, not the code.
    if (PathPresent(target)) {
        if (PathPresent(temporary.Path())) {
            return ePlacement::notPlaced; // the target was not touched
        }
        temporary.Keep();
        return ePlacement::placed; // the new file got there after all
    }
    // Nothing at the target's path: the new content goes there, or else the old.
    if (calls.move(temporary.Path(), target)) {
        temporary.Keep();
        DeleteIfPresent(backup);
        return ePlacement::placed;
    }
    if (PathPresent(backup) && calls.move(backup, target)) {
        return ePlacement::notPlaced;
    }
    // Neither could be moved there: the temporary file holds the only copy of
    // the new content, and stays.
    temporary.Keep();
    return ePlacement::stranded;
}

ePlacement PlaceNewFile(const std::string& target, cTemporaryFile& temporary, const sFileOutputCalls& calls)
{
    if (!temporary.LetGo() || !calls.move(temporary.Path(), target)) {
        return ePlacement::notPlaced;
    }
    temporary.Keep();
    return ePlacement::placed;
}

// A file just written reads back as written, or cannot be opened for reading
// now (another program may hold it): only different content counts against it.
bool ReadBackAgrees(const std::string& path, const std::string& content, const sFileOutputCalls& calls)
{
    const std::optional<std::string> found = calls.readBack(path);
    return !found.has_value() || *found == content;
}

// Overwrites an existing file in place, sharing it with whoever holds it open.
// Its old bytes are kept first: when writing, ending or flushing the file
// fails, they are written back, so that it never holds part of each. A kill
// or a crash cannot write them back: a whole copy of them stays beside the
// file until the new bytes are whole and flushed, and without one the file
// is not written over.
bool OverwriteInPlace(const std::string& path, const std::string& folderPrefix, std::size_t nameLength,
                      const std::string& content, const sFileOutputCalls& calls)
{
    cInPlaceFile file(path);
    if (!file.Open(calls)) {
        return false;
    }
    cOldCopy copy(path, folderPrefix);
    const auto makeScratchFile = [&](std::string& scratch) {
        return CreateScratchFile(folderPrefix, nameLength, calls, scratch);
    };
    if (!copy.Keep(file.OldBytes(), makeScratchFile, calls.move)) {
        return false;
    }
    switch (file.Write(content, calls)) {
    case eInPlaceWrite::written: copy.RemoveAfterWrite(); return ReadBackAgrees(path, content, calls);
    case eInPlaceWrite::oldBytesBack: copy.RemoveIfMadeHere(); return false;
    case eInPlaceWrite::neither:
        // Unless the file still reads as before (nothing of it was written
        // over), the copy may be the only whole old file.
        if (ReadsBackAs(path, file.OldBytes(), calls)) {
            copy.RemoveIfMadeHere();
        }
        break;
    }
    return false;
}

} // namespace

unsigned long NextScratchNumber()
{
    static unsigned long counter = 0;
    return (static_cast<unsigned long>(GetCurrentProcessId()) << 16) + ++counter;
}

const sFileOutputCalls& FileOutputCallsInForce()
{
    return CallsInForce();
}

std::string ScratchNameFor(std::size_t targetNameLength, unsigned long number)
{
    const std::size_t length = std::min(targetNameLength, kLongestScratchName);
    if (length == 0) {
        return std::string();
    }
    const std::size_t digits = length == 1 ? 1 : length - 1;
    std::string name(digits, '0');
    for (std::size_t i = digits; i > 0; --i) {
        name[i - 1] = "0123456789abcdefghijklmnopqrstuvwxyz"[number % 36];
        number /= 36;
    }
    return length == 1 ? name : "~" + name;
}

winlib::KernelHandle CreateScratchFile(const std::string& folderPrefix, std::size_t targetNameLength,
                                       const sFileOutputCalls& calls, std::string& path)
{
    for (int attempt = 0; attempt < kScratchNameAttempts; ++attempt) {
        const std::string candidate = folderPrefix + ScratchNameFor(targetNameLength, NextScratchNumber());
        winlib::KernelHandle file = calls.createTemporary(candidate);
        if (file) {
            path = candidate;
            return file;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return winlib::KernelHandle();
        }
    }
    return winlib::KernelHandle();
}

std::size_t FileNameStart(const std::string& path, const sAnsiCodePage& codePage)
{
    const std::size_t lastSeparator = FindLastCharacterOf(path, "\\/:", codePage);
    return lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
}

sFileOutputCalls DefaultFileOutputCalls()
{
    return sFileOutputCalls{CreateTemporaryFile, OpenForSwap, Swap,       Move,        ReadWholeFile,
                            OpenInPlace,         WriteToFile, CutInPlace, FlushInPlace};
}

sFileOutputCalls SetFileOutputCallsForTest(sFileOutputCalls calls)
{
    return std::exchange(CallsInForce(), std::move(calls));
}

bool WriteFileReplacing(const std::string& path, const std::string& content)
{
    const sFileOutputCalls& calls = CallsInForce();
    const std::size_t nameStart = FileNameStart(path, winlib::ActiveAnsiCodePage());
    const std::string folderPrefix = path.substr(0, nameStart);
    const std::size_t nameLength = path.size() - nameStart;
    if (nameLength == 0) {
        return false; // a folder's path, not a file's
    }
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
    ePlacement placement = ePlacement::notPlaced;
    if (temporary.Write(folderPrefix, nameLength, content, calls)) {
        placement = exists ? SwapIn(path, attributes, temporary, folderPrefix, nameLength, calls)
                           : PlaceNewFile(path, temporary, calls);
    }
    if (placement == ePlacement::stranded) {
        return false;
    }
    if (placement == ePlacement::placed) {
        // Trust what the path shows, not what the swap reported.
        if (ReadBackAgrees(path, content, calls)) {
            RemoveLeftOldCopy(path);
            return true;
        }
    } else {
        // No file of ours stays next to the target while it is written in place.
        temporary.Discard();
        if (!exists) {
            return false; // nothing was there to write over
        }
    }
    // The swap road failed, or the path does not show its result: write over
    // the target in place, as a virtualised file expects, and look again.
    return OverwriteInPlace(path, folderPrefix, nameLength, content, calls);
}
