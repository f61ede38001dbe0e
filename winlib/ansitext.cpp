#include "winlib/ansitext.h"

#include <cstring>

bool sAnsiCodePage::IsLeadByte(char c) const
{
    // Plain char may be signed; 0x83 would then be negative and lie below every range.
    const auto byte = static_cast<uint8_t>(c);
    for (const sLeadByteRange& range : leadBytes) {
        if (byte >= range.first && byte <= range.last) {
            return true;
        }
    }
    return false;
}

sAnsiCodePage AnsiCodePageFromLeadBytes(const uint8_t* leadBytes, std::size_t size)
{
    sAnsiCodePage codePage;
    // Needing i + 1 below `size` keeps the pair inside the field even when no zeros end it. For 81
    // 9F E0 FC 00 00 this gives the ranges 81 to 9F and E0 to FC, then stops.
    for (std::size_t i = 0; i + 1 < size && (leadBytes[i] != 0 || leadBytes[i + 1] != 0); i += 2) {
        codePage.leadBytes.push_back({leadBytes[i], leadBytes[i + 1]});
    }
    return codePage;
}

std::size_t CharacterSize(const std::string& text, std::size_t at, const sAnsiCodePage& codePage)
{
    // The bounds check must come before the byte is read. With 83 as a lead byte, 83 5C gives 2,
    // while 83 at the end or before a zero byte gives 1.
    return at + 1 < text.size() && text[at + 1] != '\0' && codePage.IsLeadByte(text[at]) ? 2 : 1;
}

namespace {

bool IsOneOf(const std::string& text, std::size_t at, std::size_t size, const char* characters)
{
    // strchr also finds the terminating zero of `characters`, so a zero byte in the text would
    // match without the check for it. The size check keeps double-byte characters out.
    return size == 1 && text[at] != '\0' && std::strchr(characters, text[at]) != nullptr;
}

} // namespace

std::size_t FindFirstCharacterOf(const std::string& text, const char* characters, const sAnsiCodePage& codePage,
                                 std::size_t from)
{
    for (std::size_t at = from; at < text.size();) {
        const std::size_t size = CharacterSize(text, at, codePage);
        if (IsOneOf(text, at, size, characters)) {
            return at;
        }
        // Steps over both bytes of 83 5C in code page 932, so that this 5C is never compared with
        // a backslash.
        at += size;
    }
    return std::string::npos;
}

std::size_t FindLastCharacterOf(const std::string& text, const char* characters, const sAnsiCodePage& codePage)
{
    // A double-byte text cannot be read backwards: where its characters start
    // is known only from its start.
    std::size_t last = std::string::npos;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = CharacterSize(text, at, codePage);
        if (IsOneOf(text, at, size, characters)) {
            last = at;
        }
        at += size;
    }
    return last;
}

std::vector<std::string> SplitPath(const std::string& path, const sAnsiCodePage& codePage)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = FindFirstCharacterOf(path, "\\/", codePage, start);
        if (end == std::string::npos) {
            // After a trailing separator `start` equals the size of the path; substr allows that
            // and gives the empty last part. For an empty path the result is one empty part.
            parts.push_back(path.substr(start));
            return parts;
        }
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
}

std::string GetBaseName(const std::string& path, const sAnsiCodePage& codePage)
{
    const std::size_t separator = FindLastCharacterOf(path, "\\/", codePage);
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    // Searched in the name only, so a full stop in a folder's name does not count. "a.tar.gz"
    // gives "a.tar", and ".x" gives an empty name.
    const std::size_t dot = FindLastCharacterOf(name, ".", codePage);
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

std::string LeadingCharacters(const std::string& text, std::size_t bytes, const sAnsiCodePage& codePage)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t size = CharacterSize(text, end, codePage);
        // With two double-byte characters and a limit of 3, the first takes 2 bytes and the second
        // would reach 4, so 2 bytes are returned.
        if (end + size > bytes) {
            break;
        }
        end += size;
    }
    return text.substr(0, end);
}

std::string TrailingCharacters(const std::string& text, std::size_t bytes, const sAnsiCodePage& codePage)
{
    // Also keeps the unsigned subtraction below from wrapping.
    if (text.size() <= bytes) {
        return text;
    }
    // The first character that starts at or after the byte where the tail may start.
    const std::size_t earliest = text.size() - bytes;
    std::size_t start = 0;
    while (start < earliest) {
        // The walk can step one byte past `earliest`, which makes the tail shorter, never longer.
        // With two double-byte characters and a limit of 3, `earliest` is 1 and `start` goes from
        // 0 to 2, leaving 2 bytes.
        start += CharacterSize(text, start, codePage);
    }
    return text.substr(start);
}

bool EqualsIgnoringCase(const std::string& text, const char* word)
{
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    std::size_t i = 0;
    for (; i < text.size() && word[i] != '\0'; ++i) {
        if (upper(text[i]) != upper(word[i])) {
            return false;
        }
    }
    return i == text.size() && word[i] == '\0';
}
