// Paths and texts of the tests, the same in every lane.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// The Windows path under which Wine shows a Unix path: drive Z: is the Unix
// root, so "/x/y" becomes "Z:\x\y". A path that already has a drive letter is
// returned as it is.
std::string WindowsPathOf(const std::string& unixPath);

// The lines of a text; a line ends at LF, and a CR before the LF is dropped.
// A last line without LF counts; an empty text has no lines.
std::vector<std::string> LinesOf(const std::string& text);

} // namespace testsupport
