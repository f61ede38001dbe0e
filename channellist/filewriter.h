// Safe output of a whole file whose content is ready in memory.
#pragma once

#include <string>

// Writes the content to a temporary file in the target's folder and puts it in
// place of the target, so that a failure never leaves a half-written target.
// An existing target keeps its attributes (Windows) or mode (POSIX). Where the
// system refuses the replacement because another program holds the target
// open, the target is overwritten in place instead.
//
// Returns true only when the whole content was written and the file closed.
// A missing folder, a read-only target or a target locked against writing
// gives false, leaves the target as it was and leaves no temporary file.
bool WriteFileReplacing(const std::string& path, const std::string& content);
