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
        start = end + 1;
    }
    return lines;
}

std::optional<sCnoStartLine> CnoStartLineOf(const std::string& line)
{
    const std::size_t bar = line.rfind('|');
    if (line.compare(0, 6, "start|") != 0 || bar < 6 || bar + 1 == line.size() ||
        line.find_first_not_of("0123456789", bar + 1) != std::string::npos) {
        return std::nullopt;
    }
    return sCnoStartLine{line.substr(0, bar), static_cast<uint32_t>(std::stoul(line.substr(bar + 1)))};
}

} // namespace testsupport
