// Lines, blanks, words and numbers of the readers.
#include "channellist/formats/textscan.h"

#include "channellist/formats/fieldtable.h"

// Cuts a file's bytes into lines and reads words and decimal numbers from them, without copying
// text. The cursor keeps a reference to the string and its lines are views into it, so the string
// must outlive both and stay unchanged. Skipping the byte order mark here keeps it out of the
// first line's text.
cLineCursor::cLineCursor(const std::string& bytes_) : bytes(bytes_)
{
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        position = 3;
        utf8 = true;
    }
}

bool cLineCursor::Next(std::string_view& line)
{
    // A last line without LF leaves the position one past the size, hence >=. "a\n" gives one
    // line, with no empty one after it.
    if (position >= bytes.size()) {
        return false;
    }
    std::size_t end = bytes.find('\n', position);
    if (end == std::string::npos) {
        end = bytes.size();
    }
    std::size_t textEnd = end;
    // The first test keeps an empty line from looking at a byte before its own start.
    if (textEnd > position && bytes[textEnd - 1] == '\r') {
        --textEnd;
    }
    line = std::string_view(bytes).substr(position, textEnd - position);
    position = end + 1;
    ++number;
    return true;
}

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::string_view();
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameWord(std::string_view text, std::string_view word)
{
    if (text.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        const char w = word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 'a' + 'A') : word[i];
        if (c != w) {
            return false;
        }
    }
    return true;
}

// Refuses empty text, a lone "-", a plus sign and inner blanks; with minimum 0 even "-0" is none,
// while "007" reads as 7.
std::optional<int64_t> NumberIn(std::string_view text, int64_t minimum, int64_t maximum)
{
    const bool negative = !text.empty() && text[0] == '-';
    if (text.size() == (negative ? 1u : 0u) || (negative && minimum >= 0)) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (std::size_t i = negative ? 1 : 0; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
        // Past every range read here, long before int64_t ends.
        if (value > kMaxNetworkId + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value < minimum || value > maximum) {
        return std::nullopt;
    }
    return value;
}
