// The small text steps every reader and the format detection take: lines
// with their numbers, trimming, ASCII case-insensitive words and decimal
// numbers. Portable, and linked by the window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The lines of a file one at a time, without their line ends (LF or CR LF);
// a UTF-8 byte order mark before the first is passed over.
class cLineCursor {
public:
    explicit cLineCursor(const std::string& bytes);

    // The next line; false at the end.
    bool Next(std::string_view& line);
    int Number() const { return number; } // of the line Next gave, 1 = the first
    bool Utf8() const { return utf8; }    // the file began with a UTF-8 byte order mark
    // Where the next line begins, for a reader that takes a record over several lines.
    std::size_t& Position() { return position; }
    void CountLine() { ++number; }
    const std::string& Bytes() const { return bytes; }

private:
    const std::string& bytes;
    std::size_t position = 0;
    int number = 0;
    bool utf8 = false;
};

// The text without the blanks (spaces, tabs) around it.
std::string_view Trimmed(std::string_view text);

// Whether the text is the word, in any case of the ASCII letters.
bool SameWord(std::string_view text, std::string_view word);

// A decimal number ("-" allowed where minimum < 0) within [minimum, maximum];
// none otherwise.
std::optional<int64_t> NumberIn(std::string_view text, int64_t minimum, int64_t maximum);
