/*
 * Pure string work without file or system access: one function maps a Unix path into Wine's Z:
 * drive, the others cut a log text into lines and parse those lines. LinesOf comes first in that
 * path, since the two parsers each expect one line without its line end.
 */
#include "testing/support/paths.h"

#include <algorithm>

namespace testsupport {

std::string WindowsPathOf(const std::string& unixPath)
{
    if (unixPath.size() >= 2 && unixPath[1] == ':') {
        return unixPath;
    }
    std::string path = "Z:" + unixPath;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        // Steps over the LF. For a last line without LF, end is text.size(), so start passes the
        // size and the loop ends.
        start = end + 1;
    }
    return lines;
}

std::optional<sCnoStartLine> CnoStartLineOf(const std::string& line)
{
    // Taken from the right because the fields in front may hold bars themselves:
    // "start|a|b|C:\x|120" gives "start|a|b|C:\x" and 120. In "start|5" the only bar is at index
    // 5, below 6, so it is no start line.
    const std::size_t bar = line.rfind('|');
    if (line.compare(0, 6, "start|") != 0 || bar < 6 || bar + 1 == line.size() ||
        line.find_first_not_of("0123456789", bar + 1) != std::string::npos) {
        return std::nullopt;
    }
    return sCnoStartLine{line.substr(0, bar), static_cast<uint32_t>(std::stoul(line.substr(bar + 1)))};
}

std::optional<sCnoEndLine> CnoEndLineOf(const std::string& line)
{
    const std::size_t bar = line.find('|', 4);
    const auto isNumber = [](const std::string& text) {
        // Eighteen digits always fit a long long, so the conversions below cannot throw.
        return !text.empty() && text.size() <= 18 && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (line.compare(0, 4, "end|") != 0 || bar == std::string::npos) {
        return std::nullopt;
    }
    const std::string tick = line.substr(4, bar - 4);
    const std::string systemMs = line.substr(bar + 1);
    if (!isNumber(tick) || tick.size() > 10 || !isNumber(systemMs)) {
        return std::nullopt;
    }
    return sCnoEndLine{static_cast<uint32_t>(std::stoull(tick)), std::stoll(systemMs)};
}

} // namespace testsupport
