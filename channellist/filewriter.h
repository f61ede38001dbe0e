// Safe output of a whole file whose content is ready in memory.
#pragma once

#include <string>

// Writes the content to a temporary file in the target's folder and puts it in
// place of the target, so that a failure never leaves a half-written target.
// An existing target keeps its attributes (Windows) or mode (POSIX).
//
// Windows: where an existing target cannot be swapped (no new file may be
// made in its folder, another program holds it open, the swap fails), it is
// overwritten in place instead, every write checked. After either road the
// target is read back through the same path; a swap whose result the path does
// not show (a file virtualised by UAC) is followed by the in-place overwrite.
//
// Returns true only when the whole content was written and the file closed
// (on Windows: and reads back as written). A missing folder, a read-only
// target or a target locked against writing gives false, leaves the target as
// it was and leaves no temporary file.
bool WriteFileReplacing(const std::string& path, const std::string& content);
