// Safe output of a whole file whose content is ready in memory.
#pragma once

#include <string>

// Writes the content to a temporary file in the target's folder and puts it in
// place of the target, so that the target's path holds the new content whole
// or the old content whole (nothing, for a target that did not exist), never a
// mix; the exceptions are named below. An existing target keeps its attributes
// (Windows) or mode (POSIX).
//
// Windows: the temporary file's name is never longer than the target's, so it
// fits wherever the target's path does. Where an existing target cannot be
// swapped (no new file may be made in its folder, another program holds it
// open, the swap fails), the temporary file is removed and the target is
// overwritten in place, every step checked: its old bytes are kept first and,
// when writing, ending (refused for a file another program has mapped) or
// flushing the file fails, written back and read back. Before the first byte
// is written over, a whole and flushed copy of the old bytes is put beside it
// under the target's name and ".kelvarro-old" (oldcopy_win32.h), for a kill or
// a crash in the middle; it goes once the new bytes are whole and flushed, or
// the old ones whole again. Where no such copy can be made, the target is not
// written over (false). A copy that such a write left stays until the next
// whole write of that path, and is kept as it is while that one runs. A swap
// that fails half-way (the target already removed or renamed) puts the new
// file at the target's path, or else the old one back. After either road the target is
// read back through the same path; a swap whose result the path does not show
// (a file virtualised by UAC) is followed by the in-place overwrite, and a file
// that cannot be opened for reading counts as written.
//
// Returns true only when the whole content was written and the file closed
// (on Windows: and does not read back different). A missing folder, a read-only
// target or a target locked against writing gives false, leaves the target as
// it was and leaves no temporary file.
//
// Exceptions, all reported with false: after a swap that failed half-way where
// neither file can be moved to the target's path, the path holds nothing and
// the new content (and the old, where the swap kept it) stays next to it under
// a scratch name (ScratchNameFor, filewriter_win32.h); old bytes that cannot be
// written back leave the file as the failed write left it, and the copy of
// them beside it; content that reads back different after the in-place
// overwrite stays as it reads.
bool WriteFileReplacing(const std::string& path, const std::string& content);
