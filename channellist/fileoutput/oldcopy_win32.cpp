#include "channellist/fileoutput/oldcopy_win32.h"

#include "channellist/fileoutput/inplacefile_win32.h"
#include "channellist/fileoutput/removedonclose_win32.h"

namespace {

// Keeps the calling thread's last error across clean-up calls.
class cLastErrorKept {
public:
    cLastErrorKept() : error(GetLastError()) {}
    ~cLastErrorKept() { SetLastError(error); }
    cLastErrorKept(const cLastErrorKept&) = delete;
    cLastErrorKept& operator=(const cLastErrorKept&) = delete;

private:
    DWORD error;
};

// Writes `bytes` into a new scratch file and flushes it; its path, or empty
// (and no file) when it cannot be made whole.
std::string WriteFlushedScratchFile(const std::string& bytes, const ScratchFileMaker& makeScratchFile)
{
    std::string path;
    winlib::KernelHandle file = makeScratchFile(path);
    if (!file) {
        return std::string();
    }
    // Marked to be removed when it closes while it is written, so that a kill
    // then leaves no scratch file; the mark goes once the copy is whole.
    const bool marked = SetRemovedOnClose(file.Get(), true);
    bool whole = WriteAll(file.Get(), bytes, WriteToFile) && SetEndOfFile(file.Get()) != FALSE &&
                 FlushFileBuffers(file.Get()) != FALSE && (!marked || SetRemovedOnClose(file.Get(), false));
    whole = file.Close() && whole;
    if (!whole) {
        const cLastErrorKept error;
        DeleteFileA(path.c_str());
        return std::string();
    }
    return path;
}

// Asks the file system to write the folder's entries out. MoveFileExA's
// MOVEFILE_WRITE_THROUGH promises that only for a move between volumes; NTFS
// also flushes a folder opened for writing. Where the folder cannot be opened
// so (a protected folder, a file system that refuses), the move's own
// write-through is all that Windows offers.
void FlushFolder(const std::string& folderPrefix)
{
    const std::string folder = folderPrefix.empty() ? std::string(".") : folderPrefix;
    const winlib::KernelHandle handle(CreateFileA(folder.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle) {
        FlushFileBuffers(handle.Get());
    }
}

void DeleteIfPresent(const std::string& path)
{
    const cLastErrorKept error;
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        DeleteFileA(path.c_str());
    }
}

} // namespace

const char* const kOldCopySuffix = ".kelvarro-old";

std::string OldCopyPath(const std::string& path)
{
    return path + kOldCopySuffix;
}

cOldCopy::cOldCopy(const std::string& target, const std::string& folderPrefix_)
    : path(OldCopyPath(target)),
      folderPrefix(folderPrefix_)
{}

bool cOldCopy::Keep(const std::string& old, const ScratchFileMaker& makeScratchFile, const FileMover& move)
{
    if (path.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // Left by an earlier write; a folder of that name is no copy.
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            SetLastError(ERROR_ALREADY_EXISTS);
            return false;
        }
        return true;
    }
    if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;
    }
    const std::string scratch = WriteFlushedScratchFile(old, makeScratchFile);
    if (scratch.empty()) {
        return false;
    }
    // The copy's name only ever shows a whole copy.
    if (!move(scratch, path)) {
        const cLastErrorKept error;
        DeleteFileA(scratch.c_str());
        return false;
    }
    FlushFolder(folderPrefix);
    madeHere = true;
    return true;
}

void cOldCopy::RemoveAfterWrite()
{
    DeleteIfPresent(path);
}

void cOldCopy::RemoveIfMadeHere()
{
    if (madeHere) {
        DeleteIfPresent(path);
    }
}

void RemoveLeftOldCopy(const std::string& target)
{
    DeleteIfPresent(OldCopyPath(target));
}
