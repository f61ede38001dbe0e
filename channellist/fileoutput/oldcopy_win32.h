// The copy of a file's old bytes that stays beside it while the window's file
// output writes over it in place (a list that CNO holds open and maps cannot
// be swapped for a new file). A kill, a crash or a power cut while the file is
// written leaves it part new, part old; the copy, whole and flushed before the
// first byte is written, is then there for the user, under the file's own name
// followed by kOldCopySuffix ("KABEL.TPL.kelvarro-old"). The next whole write
// over that file removes it.
#pragma once

#include "winlib/handles.h"

#include <functional>
#include <string>

// What follows the file's name in the copy's name. It names the program and
// says that the copy holds the old file, and it does not end in ".TPL": CNO
// reads every *.TPL in its folder, and Windows matches such a pattern against
// a file's 8.3 name too, whose extension here is "KEL".
extern const char* const kOldCopySuffix;

// The copy's path for the file at `path`.
std::string OldCopyPath(const std::string& path);

// Makes a new scratch file beside the file, its path into `path`; no handle
// when none can be made.
using ScratchFileMaker = std::function<winlib::KernelHandle(std::string& path)>;
// Gives a file a name at which nothing is (MoveFileExA, no replacing).
using FileMover = std::function<bool(const std::string& from, const std::string& to)>;

// The copy for one in-place write of the file at `target`, whose folder's
// path (with its separator; empty for the current folder) is `folderPrefix`.
class cOldCopy {
public:
    cOldCopy(const std::string& target, const std::string& folderPrefix);

    // Sees to it that a whole copy of the old bytes is beside the file before
    // it is written over. A copy that an earlier write left (it was ended
    // before it could remove it) is kept as it is: it is whole, while the file
    // may hold the mix that write left. Otherwise `old` goes into a scratch
    // file, which is written whole, flushed and only then moved to the copy's
    // name, after which the folder is flushed. False, and no file of its own
    // left, when no whole copy could be made: the file must then not be
    // written over.
    bool Keep(const std::string& old, const ScratchFileMaker& makeScratchFile, const FileMover& move);

    // The new bytes are whole and flushed: the copy goes, also one left by an
    // earlier write. The last error stays as it was.
    void RemoveAfterWrite();

    // The old bytes are whole again: the copy goes if this write made it (one
    // left by an earlier write stays for the user). The last error stays as it was.
    void RemoveIfMadeHere();

private:
    std::string path;
    std::string folderPrefix;
    bool madeHere = false;
};

// After a whole write of the file at `target` by a road that needs no copy
// (a swap, a new file): removes a copy that an earlier in-place write left.
// The last error stays as it was.
void RemoveLeftOldCopy(const std::string& target);
