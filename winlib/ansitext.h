// Texts in the system's ANSI code page, walked by character.
//
// In the double-byte code pages of East Asian Windows (932, 936, 949, 950) a
// lead byte and the byte after it make one character, and that second byte
// may be any of 0x40 to 0xFE: the backslash 0x5C among them ("ソ" is 0x83 0x5C
// in code page 932). So a path is split, and a name cut, only between
// characters, never at a byte. A lead byte takes the byte after it whatever it
// is, as Windows reads the text (CharNextA, and CreateFileA when it turns a
// path into Unicode); a lead byte at the end of the text or before a zero byte
// stands alone.
//
// Pure: the caller hands in the code page's lead bytes (the program reads the
// active code page once, winlib/codepage.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sLeadByteRange {
    uint8_t first;
    uint8_t last;
};

// The lead bytes of an ANSI code page; none for a single-byte one.
struct sAnsiCodePage {
    std::vector<sLeadByteRange> leadBytes;

    bool IsLeadByte(char c) const;
};

// The code page of the LeadByte field of Windows' CPINFO: pairs of first and
// last lead byte, ended by a pair of zeros or by the field's end.
sAnsiCodePage AnsiCodePageFromLeadBytes(const uint8_t* leadBytes, std::size_t size);

// Bytes of the character that starts at `at` (below text.size()): 2 for a
// lead byte followed by a byte other than zero, else 1.
std::size_t CharacterSize(const std::string& text, std::size_t at, const sAnsiCodePage& codePage);

// Where the first (from `from`, a character's start) or the last character
// that is one of `characters` (single-byte characters) starts; npos for none.
std::size_t FindFirstCharacterOf(const std::string& text, const char* characters, const sAnsiCodePage& codePage,
                                 std::size_t from = 0);
std::size_t FindLastCharacterOf(const std::string& text, const char* characters, const sAnsiCodePage& codePage);

// The parts of a path between its separators ("\" and, as Windows takes it
// too, "/"), empty parts included: "a\\b/" gives "a", "", "b", "".
std::vector<std::string> SplitPath(const std::string& path, const sAnsiCodePage& codePage);

// The last part of the path (after its last "\" or "/") without the extension
// from the part's last full stop on.
std::string GetBaseName(const std::string& path, const sAnsiCodePage& codePage);

// The text's start, and its end, of whole characters that take at most
// `bytes` bytes; a double-byte character that would not fit whole is left out.
std::string LeadingCharacters(const std::string& text, std::size_t bytes, const sAnsiCodePage& codePage);
std::string TrailingCharacters(const std::string& text, std::size_t bytes, const sAnsiCodePage& codePage);

// True when `text` is `word`, ASCII letters compared without regard to case
// (every other byte as it is: no code page folds them alike).
bool EqualsIgnoringCase(const std::string& text, const char* word);
