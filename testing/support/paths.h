// Paths and texts of the tests, the same in every lane.
#pragma once

#include <cstdint>
#include <optional>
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

// A start line of the stand-in CNO's log, "start|<command line>|<current
// directory>|<tick count>": the line without its last field, and the tick
// count. None for any other line.
struct sCnoStartLine {
    std::string withoutTick;
    uint32_t tick = 0;
};
std::optional<sCnoStartLine> CnoStartLineOf(const std::string& line);

// An end line of that log, "end|<tick count>|<system time in ms>", written as
// the stand-in answered the request to end: that moment on both clocks (the
// system time as GetProcessTimes counts it). None for any other line.
struct sCnoEndLine {
    uint32_t tick = 0;
    long long systemMs = 0;
};
std::optional<sCnoEndLine> CnoEndLineOf(const std::string& line);

} // namespace testsupport
