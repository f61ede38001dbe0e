// WriteFilesAllOrNothing for Windows, through the calls of the window's file
// output (sFileOutputCalls). Each file takes one of four roads:
// - new file: a temporary file next to it, moved to its name, which fails
//   where a file has appeared there since;
// - replaced file: a temporary file swapped in by ReplaceFileA, which keeps the
//   target's attributes and security and leaves the old file under a backup
//   name until the batch is done;
// - in place: a file with more than one hard link (a swap would split it from
//   its other names), or one that cannot be swapped but can be written (another
//   program holds it open without sharing its deletion, or we may write it but
//   not remove it), is written over through a handle that shares it, its old
//   bytes kept in memory to be written back. A swap refused at the last moment,
//   with both files still under their own names, takes this road too;
// - device: a character device ("NUL") takes the content as it comes.
// Every temporary file is written, flushed and read back, and every in-place
// file opened and its old bytes read and kept in a journal beside it, before
// anything is put in place. A temporary file is removed when its handle
// closes (so also when the process is killed) until just before it is moved;
// before that a note beside the target names it and the backup a swap leaves. Journals
// and notes are held open without sharing while the run lives; the next batch
// into the folder opens those that no run holds, puts a journal's old bytes
// back and removes the backup a note names, and then them. In-place
// files go first, as on POSIX systems, then the swaps and moves, then the
// devices; every target is read back through its path once placed. When any
// step fails, the files already placed get their old content back and the new
// ones are removed.
#include "channellist/fileoutput/filebatch.h"
#include "channellist/fileoutput/fileidentity.h"
#include "channellist/fileoutput/filewriter_win32.h"
#include "channellist/fileoutput/removedonclose_win32.h"
#include "channellist/fileoutput/journal.h"
#include "channellist/fileoutput/inplacefile_win32.h"
#include "winlib/codepage.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <utility>

namespace {

// Scratch names are tried this many times before giving up.
constexpr int kScratchNameAttempts = 100;

const char* const kReadsBackDifferent = "it reads back different from what was written";
const char* const kInterrupted = "the run was interrupted";

// Set from the console control handler's thread.
std::atomic<int> stopCode{0};
static_assert(std::atomic<int>::is_always_lock_free, "the stop request is set from a console control handler");

bool StopRequested()
{
    return stopCode.load(std::memory_order_relaxed) != 0;
}

// The system's words for an error code, without the line end.
std::string SystemErrorText(DWORD error)
{
    if (error == ERROR_SUCCESS) {
        return "the system gave no reason";
    }
    char* text = nullptr;
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 && text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr) {
        LocalFree(text);
    }
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' ')) {
        reason.pop_back();
    }
    return reason.empty() ? "system error " + std::to_string(error) : reason;
}

std::string LastErrorText()
{
    return SystemErrorText(GetLastError());
}

bool PathPresent(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A name ScratchNameFor makes: "~" and lower-case base-36 digits.
bool IsScratchName(const std::string& name)
{
    if (name.empty() || name.size() > 12 || name[0] != '~') {
        return false;
    }
    return std::all_of(name.begin() + 1, name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// Removes a scratch file open at `file` (with delete access): at once when it closes.
bool RemoveOpenFile(winlib::KernelHandle& file, const std::string& path)
{
    const bool marked = SetRemovedOnClose(file.Get(), true);
    file.Close();
    return marked || DeleteFileA(path.c_str()) != FALSE || GetLastError() == ERROR_FILE_NOT_FOUND;
}

// The first bytes of a file; the whole of it when `whole`.
std::optional<std::string> ReadStart(HANDLE file, bool whole)
{
    if (whole) {
        LARGE_INTEGER start{};
        return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != FALSE ? ReadRest(file) : std::nullopt;
    }
    char buffer[32];
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
        return std::nullopt;
    }
    return std::string(buffer, got);
}

const char* const kLeftBehind = "a run that was cut short";

// Puts the old bytes of a journal of a run that is gone back into its file,
// when it is still that file.
void RollBack(const std::string& folderPrefix, const std::string& path, winlib::KernelHandle& journalFile,
              const sFileOutputCalls& calls, std::vector<sFileBatchNote>& notes)
{
    const std::optional<std::string> bytes = ReadStart(journalFile.Get(), true);
    const std::optional<sJournal> journal = bytes ? ReadJournal(*bytes) : std::nullopt;
    if (!journal) {
        if (RemoveOpenFile(journalFile, path)) {
            notes.push_back(
                {path, std::string("removed: ") + kLeftBehind + " left it (a journal with nothing to put back)"});
        }
        return;
    }
    const std::string target = folderPrefix + journal->name;
    const std::optional<sFileIdentity> identity = IdentifyFile(target);
    if (!identity || !identity->name.empty() || identity->device != journal->device ||
        identity->file != journal->file) {
        if (RemoveOpenFile(journalFile, path)) {
            notes.push_back({path, std::string("removed: the journal of ") + kLeftBehind + "; its file " +
                                       journal->name + " is not there any more"});
        }
        return;
    }
    cInPlaceFile file(target);
    if (!file.Open(calls) || file.Write(journal->oldBytes, calls) != eInPlaceWrite::written) {
        notes.push_back({target, "its old content could not be put back from " + path + " (the journal of " +
                                     kLeftBehind + "): " + LastErrorText()});
        return;
    }
    notes.push_back({target, std::string("its old content was put back: the journal of ") + kLeftBehind + " held it"});
    RemoveOpenFile(journalFile, path);
}

// Takes what runs that are gone left in the folder: the scratch files that
// hold a journal or a backup's note and that no living run holds open.
void TakeLeftovers(const std::string& folderPrefix, const sFileOutputCalls& calls, std::vector<sFileBatchNote>& notes)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    const HANDLE find = FindFirstFileA((folderPrefix + "~*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IsScratchName(found.cFileName)) {
            names.push_back(found.cFileName);
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
    for (const std::string& name : names) {
        const std::string path = folderPrefix + name;
        // A living run holds its notes open without sharing them.
        winlib::KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        const std::optional<std::string> start = file ? ReadStart(file.Get(), false) : std::nullopt;
        if (!start) {
            continue;
        }
        if (LooksLikeJournal(*start)) {
            RollBack(folderPrefix, path, file, calls, notes);
            continue;
        }
        const std::optional<std::string> whole = ReadStart(file.Get(), true);
        const std::optional<std::vector<std::string>> named = whole ? ReadScratchNote(*whole) : std::nullopt;
        if (!named) {
            continue; // not ours
        }
        bool removed = true;
        for (const std::string& scratch : *named) {
            const std::string scratchPath = folderPrefix + scratch;
            if (!IsScratchName(scratch) || !PathPresent(scratchPath)) {
                continue;
            }
            if (DeleteFileA(scratchPath.c_str()) == FALSE) {
                notes.push_back({scratchPath, "cannot be removed: " + LastErrorText()});
                removed = false;
                continue;
            }
            notes.push_back({scratchPath, std::string("removed: ") + kLeftBehind + " left it"});
        }
        if (!removed) {
            continue;
        }
        RemoveOpenFile(file, path);
    }
}

// The number of names the open file has; one where the system cannot tell.
DWORD LinkCount(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information{};
    return GetFileInformationByHandle(file, &information) != FALSE ? information.nNumberOfLinks : 1;
}

// A character device opened for writing ("NUL", "CON"); no handle for
// anything else. What the path names is asked first without any access, so
// that no file is opened for writing here (UAC would make a copy of it).
winlib::KernelHandle OpenDevice(const std::string& path)
{
    const winlib::KernelHandle named(CreateFileA(path.c_str(), 0,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!named || GetFileType(named.Get()) != FILE_TYPE_CHAR) {
        return winlib::KernelHandle();
    }
    return winlib::KernelHandle(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

enum class eRoad { newFile, replace, inPlace, device };

// What a failed swap left at the target's path.
enum class eSwapOutcome {
    swapped,   // the new file, after all
    untouched, // the old file, and the new one still under the temporary name
    undone,    // the old file again, moved back from the backup name
    empty,     // nothing: neither file could be moved there
};

struct sPending {
    const sFileToWrite* file = nullptr;
    eRoad road = eRoad::newFile;
    std::string folderPrefix;
    std::size_t nameLength = 0;
    std::string temporary;               // newFile, replace: the new content until it is moved into place
    winlib::KernelHandle temporaryFile;  // the temporary file, open and to be removed when it closes
    std::string backup;                  // replace, once swapped: the old file
    std::optional<cInPlaceFile> inPlace; // inPlace: the target opened, its old bytes kept
    std::string journal;                 // inPlace: its old bytes beside it until the batch is done
    winlib::KernelHandle journalFile;
    std::string note; // newFile, replace, from just before the move: the names of its scratch files
    winlib::KernelHandle noteFile;
    winlib::KernelHandle device;
    bool placed = false;
};

class cWin32Batch {
public:
    explicit cWin32Batch(const std::vector<sFileToWrite>& files) : calls(FileOutputCallsInForce())
    {
        pending.resize(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            pending[i].file = &files[i];
        }
    }

    // A backup that holds the only old content of a target stays for the
    // user (its note goes), and so does the journal of a file whose old
    // bytes could not be put back: the next run tries again.
    ~cWin32Batch()
    {
        std::vector<sFileBatchNote> ignored;
        RemoveOwnFiles(ignored);
    }

    cWin32Batch(const cWin32Batch&) = delete;
    cWin32Batch& operator=(const cWin32Batch&) = delete;

    std::optional<sFileWriteFailure> Run(std::vector<sFileBatchNote>& notes)
    {
        std::optional<sFileWriteFailure> failure = Steps(notes);
        done = !failure;
        RemoveOwnFiles(notes);
        return failure;
    }

    std::optional<sFileWriteFailure> Steps(std::vector<sFileBatchNote>& notes)
    {
        std::set<std::string> folders;
        for (const sPending& p : pending) {
            const std::string& path = p.file->path;
            folders.insert(path.substr(0, FileNameStart(path, winlib::ActiveAnsiCodePage())));
        }
        for (const std::string& folder : folders) {
            TakeLeftovers(folder, calls, notes);
        }
        for (sPending& p : pending) {
            if (StopRequested()) {
                return sFileWriteFailure{p.file->path, kInterrupted, {}, true};
            }
            std::string reason;
            if (!Prepare(p, reason)) {
                return sFileWriteFailure{p.file->path, reason, {}, false};
            }
        }
        if (!pending.empty() && StopRequested()) {
            return sFileWriteFailure{pending.back().file->path, kInterrupted, {}, true};
        }
        // From here on the batch is one step: a request to stop waits for its end.
        for (const eRoad road : {eRoad::inPlace, eRoad::newFile, eRoad::device}) {
            for (sPending& p : pending) {
                const bool onThisRoad = p.road == road || (road == eRoad::newFile && p.road == eRoad::replace);
                std::string reason;
                if (onThisRoad && !Place(p, reason)) {
                    return Undone(p, reason);
                }
                // Trust what the path shows, not what the swap reported.
                if (onThisRoad && p.road != eRoad::device) {
                    const std::optional<std::string> found = calls.readBack(p.file->path);
                    if (found && *found != p.file->content) {
                        return Undone(p, kReadsBackDifferent);
                    }
                }
            }
        }
        return std::nullopt;
    }

    void RemoveOwnFiles(std::vector<sFileBatchNote>& notes)
    {
        for (sPending& p : pending) {
            p.temporaryFile.Close();
            Remove(p.temporary);
            if (done || !p.placed) {
                Remove(p.backup);
            }
            RemoveNote(p.noteFile, p.note, notes);
            if (done || p.road != eRoad::inPlace || !p.placed) {
                RemoveNote(p.journalFile, p.journal, notes);
            }
            p.journalFile.Close();
        }
    }

private:
    static void RemoveNote(winlib::KernelHandle& file, std::string& path, std::vector<sFileBatchNote>& notes)
    {
        if (!path.empty() && !RemoveOpenFile(file, path)) {
            notes.push_back({path, "a file of this run cannot be removed: " + LastErrorText()});
        }
        file.Close();
        path.clear();
    }

    // A scratch file of this run that tells the next run what to take back,
    // written and flushed; removed when it closes until it is whole. Open and
    // not shared, it tells every other run that this one lives.
    bool WriteNote(sPending& p, const std::string& text, winlib::KernelHandle& file, std::string& path,
                   std::string& reason)
    {
        for (int attempt = 0; attempt < kScratchNameAttempts; ++attempt) {
            const std::string candidate = p.folderPrefix + ScratchNameFor(p.nameLength, NextScratchNumber());
            if (IsTargetOfTheBatch(candidate) || candidate == p.backup) {
                continue;
            }
            file = calls.createTemporary(candidate);
            if (!file) {
                const DWORD error = GetLastError();
                if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                    continue;
                }
                reason = SystemErrorText(error);
                return false;
            }
            path = candidate;
            const bool removedOnClose = SetRemovedOnClose(file.Get(), true);
            if (!WriteAll(file.Get(), text, WriteToFile) || FlushFileBuffers(file.Get()) == FALSE ||
                (removedOnClose && !SetRemovedOnClose(file.Get(), false))) {
                reason = LastErrorText();
                return false;
            }
            return true;
        }
        reason = SystemErrorText(ERROR_FILE_EXISTS);
        return false;
    }

    static void Remove(std::string& path)
    {
        if (!path.empty()) {
            if (PathPresent(path)) {
                DeleteFileA(path.c_str());
            }
            path.clear();
        }
    }

    sFileWriteFailure Undone(const sPending& failed, const std::string& reason)
    {
        sFileWriteFailure failure{failed.file->path, reason, {}, false};
        for (auto p = pending.rbegin(); p != pending.rend(); ++p) {
            if (!p->placed) {
                continue;
            }
            bool restored = true;
            if (p->road == eRoad::replace) {
                restored = MoveFileExA(p->backup.c_str(), p->file->path.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
                if (restored) {
                    p->backup.clear();
                }
            } else if (p->road == eRoad::inPlace) {
                restored = p->inPlace->Restore(calls);
            } else if (p->road == eRoad::newFile) {
                restored = DeleteFileA(p->file->path.c_str()) != FALSE;
            }
            p->placed = !restored;
            if (!restored) {
                failure.notRestored.push_back(p->file->path);
            }
        }
        return failure;
    }

    bool Prepare(sPending& p, std::string& reason)
    {
        const std::string& path = p.file->path;
        const std::size_t nameStart = FileNameStart(path, winlib::ActiveAnsiCodePage());
        p.folderPrefix = path.substr(0, nameStart);
        p.nameLength = path.size() - nameStart;
        p.device = OpenDevice(path);
        if (p.device) {
            p.road = eRoad::device;
            return true;
        }
        const DWORD attributes = GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_NOT_FOUND || p.nameLength == 0) {
                reason = SystemErrorText(error);
                return false;
            }
            p.road = eRoad::newFile;
        } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || p.nameLength == 0 ||
                   (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            reason = SystemErrorText(ERROR_ACCESS_DENIED);
            return false;
        } else if (!p.file->replaceExisting) {
            reason = SystemErrorText(ERROR_FILE_EXISTS);
            return false;
        } else if (!SwapWouldDo(path)) {
            return OpenInPlace(p, reason);
        } else {
            p.road = eRoad::replace;
        }
        return WriteTemporary(p, reason);
    }

    // A swap keeps every name of the file and can be made: the file has one
    // name, and it can be opened as ReplaceFileA opens it.
    bool SwapWouldDo(const std::string& path) const
    {
        const winlib::KernelHandle swappable = calls.openForSwap(path);
        return swappable && LinkCount(swappable.Get()) <= 1;
    }

    // The target on the in-place road, opened and its old bytes kept; no
    // temporary file of it stays.
    bool OpenInPlace(sPending& p, std::string& reason)
    {
        p.temporaryFile.Close();
        Remove(p.temporary);
        Remove(p.backup);
        p.road = eRoad::inPlace;
        p.inPlace.emplace(p.file->path);
        if (!p.inPlace->Open(calls)) {
            reason = LastErrorText();
            return false;
        }
        const std::optional<sFileIdentity> identity = IdentifyFile(p.file->path);
        if (!identity || !identity->name.empty()) {
            reason = "its old content could not be kept in a journal: " + LastErrorText();
            return false;
        }
        const sJournal journal{identity->device, identity->file, p.file->path.substr(p.folderPrefix.size()),
                               p.inPlace->OldBytes()};
        if (!WriteNote(p, JournalText(journal), p.journalFile, p.journal, reason)) {
            reason = "its old content could not be kept in a journal: " + reason;
            return false;
        }
        return true;
    }

    bool WriteTemporary(sPending& p, std::string& reason)
    {
        for (int attempt = 0; attempt < kScratchNameAttempts; ++attempt) {
            const std::string candidate = p.folderPrefix + ScratchNameFor(p.nameLength, NextScratchNumber());
            if (IsTargetOfTheBatch(candidate)) {
                continue;
            }
            winlib::KernelHandle file = calls.createTemporary(candidate);
            if (!file) {
                const DWORD error = GetLastError();
                if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
                    continue;
                }
                reason = SystemErrorText(error);
                return false;
            }
            p.temporary = candidate;
            // Gone with the process, whatever ends it, until it is moved into place.
            const bool removedOnClose = SetRemovedOnClose(file.Get(), true);
            const bool written = WriteAll(file.Get(), p.file->content, WriteToFile) &&
                                 SetEndOfFile(file.Get()) != FALSE && FlushFileBuffers(file.Get()) != FALSE;
            if (!written) {
                reason = LastErrorText();
                return false;
            }
            // A file to be removed cannot be opened again: it is read back through its handle.
            LARGE_INTEGER start{};
            const std::optional<std::string> found =
                !removedOnClose
                    ? (file.Close() ? calls.readBack(p.temporary) : std::nullopt)
                    : (SetFilePointerEx(file.Get(), start, nullptr, FILE_BEGIN) != FALSE ? ReadRest(file.Get())
                                                                                         : std::nullopt);
            if (!found || *found != p.file->content) {
                reason = found ? kReadsBackDifferent : LastErrorText();
                return false;
            }
            p.temporaryFile = std::move(file);
            return true;
        }
        reason = SystemErrorText(ERROR_FILE_EXISTS);
        return false;
    }

    // The temporary file no longer removed when it closes, and closed, for
    // the move; false when it cannot be kept.
    static bool KeepTemporary(sPending& p)
    {
        if (!p.temporaryFile) {
            return true;
        }
        if (!SetRemovedOnClose(p.temporaryFile.Get(), false)) {
            const DWORD error = GetLastError();
            p.temporaryFile.Close();
            SetLastError(error);
            return false;
        }
        return p.temporaryFile.Close();
    }

    bool Place(sPending& p, std::string& reason)
    {
        const std::string& target = p.file->path;
        switch (p.road) {
        case eRoad::newFile:
            // No replacing: a file that appeared meanwhile stays.
            if (!WriteNote(p, ScratchNoteText({p.temporary.substr(p.folderPrefix.size())}), p.noteFile, p.note,
                           reason)) {
                return false;
            }
            if (!KeepTemporary(p) || !calls.move(p.temporary, target)) {
                reason = LastErrorText();
                return false;
            }
            p.temporary.clear();
            break;
        case eRoad::replace:
            if (!SwapIn(p, reason)) {
                return false;
            }
            break;
        case eRoad::inPlace:
            switch (p.inPlace->Write(p.file->content, calls)) {
            case eInPlaceWrite::written: break;
            case eInPlaceWrite::oldBytesBack: reason = LastErrorText(); return false;
            case eInPlaceWrite::neither:
                // Changed and not yet restored: undoing the batch tries once more.
                reason = LastErrorText();
                p.placed = true;
                return false;
            }
            break;
        case eRoad::device:
            if (!WriteAll(p.device.Get(), p.file->content, WriteToFile)) {
                reason = LastErrorText();
                return false;
            }
            break;
        }
        p.placed = true;
        return true;
    }

    // Swaps the temporary file in. Where the target cannot be swapped now
    // but was left as it was, it is written in place instead.
    bool SwapIn(sPending& p, std::string& reason)
    {
        const std::string& target = p.file->path;
        if (!calls.openForSwap(target)) {
            return OpenInPlace(p, reason) && Place(p, reason);
        }
        p.backup = FreeScratchPath(p);
        if (p.backup.empty()) {
            reason = SystemErrorText(ERROR_FILE_EXISTS);
            return false;
        }
        if (!WriteNote(
                p, ScratchNoteText({p.temporary.substr(p.folderPrefix.size()), p.backup.substr(p.folderPrefix.size())}),
                p.noteFile, p.note, reason)) {
            p.backup.clear();
            return false;
        }
        if (!KeepTemporary(p)) {
            reason = LastErrorText();
            return false;
        }
        if (!calls.swap(target, p.temporary, p.backup)) {
            const DWORD error = GetLastError();
            switch (RecoverFromFailedSwap(p)) {
            case eSwapOutcome::swapped: break;
            case eSwapOutcome::untouched: return OpenInPlace(p, reason) && Place(p, reason);
            case eSwapOutcome::undone:
            case eSwapOutcome::empty: reason = SystemErrorText(error); return false;
            }
        }
        p.temporary.clear();
        return true;
    }

    // After a failed swap, what is on the disk decides. ERROR_UNABLE_TO_REMOVE_REPLACED
    // (and a sharing violation) leave both files under their own names;
    // ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 leaves the old file under the backup
    // name, which is moved back.
    eSwapOutcome RecoverFromFailedSwap(sPending& p)
    {
        const std::string& target = p.file->path;
        if (PathPresent(target)) {
            return PathPresent(p.temporary) ? eSwapOutcome::untouched : eSwapOutcome::swapped;
        }
        if (PathPresent(p.backup) && calls.move(p.backup, target)) {
            p.backup.clear();
            return eSwapOutcome::undone;
        }
        return eSwapOutcome::empty;
    }

    // A one-letter target's scratch names are one letter too, and could be
    // the name of a new file the batch makes next.
    bool IsTargetOfTheBatch(const std::string& candidate) const
    {
        for (const sPending& p : pending) {
            if (lstrcmpiA(p.file->path.c_str(), candidate.c_str()) == 0) {
                return true;
            }
        }
        return false;
    }

    std::string FreeScratchPath(const sPending& p) const
    {
        for (int attempt = 0; attempt < kScratchNameAttempts; ++attempt) {
            const std::string candidate = p.folderPrefix + ScratchNameFor(p.nameLength, NextScratchNumber());
            if (!IsTargetOfTheBatch(candidate) && GetFileAttributesA(candidate.c_str()) == INVALID_FILE_ATTRIBUTES &&
                GetLastError() == ERROR_FILE_NOT_FOUND) {
                return candidate;
            }
        }
        return std::string();
    }

    const sFileOutputCalls& calls;
    std::vector<sPending> pending;
    bool done = false; // every file is in place
};

} // namespace

std::optional<sFileWriteFailure> WriteFilesAllOrNothing(const std::vector<sFileToWrite>& files,
                                                        std::vector<sFileBatchNote>& notes)
{
    return cWin32Batch(files).Run(notes);
}

std::optional<sFileWriteFailure> WriteFilesAllOrNothing(const std::vector<sFileToWrite>& files)
{
    std::vector<sFileBatchNote> notes;
    return cWin32Batch(files).Run(notes);
}

void RequestFileBatchStop(int code) noexcept
{
    int none = 0;
    stopCode.compare_exchange_strong(none, code, std::memory_order_relaxed);
}

int FileBatchStopRequested() noexcept
{
    return stopCode.load(std::memory_order_relaxed);
}

void ClearFileBatchStopForTest() noexcept
{
    stopCode.store(0, std::memory_order_relaxed);
}
