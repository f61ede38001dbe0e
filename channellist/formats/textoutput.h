// Builds the text of an exported file in memory: 8-bit text as it stands,
// plain decimal numbers and CR LF line ends (LF alone for the files of Linux
// programs).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

class cTextOutput {
public:
    explicit cTextOutput(const char* lineEnd_ = "\r\n") : lineEnd(lineEnd_), lineEndSize(std::strlen(lineEnd_)) {}

    cTextOutput& Text(const std::string& text) { return Append(text.data(), text.size()); }
    cTextOutput& Text(const char* text) { return Append(text, std::strlen(text)); }
    cTextOutput& Char(char c)
    {
        if (written == content.size()) {
            Grow(1);
        }
        content[written++] = c;
        return *this;
    }
    // A text that stands inside one line, such as a name: a CR or LF in it is
    // written as a blank, so that no text can end the line or start one of
    // its own (in a ".reg" file such a line would be imported as a key).
    cTextOutput& InLine(const std::string& text);
    // Two's complement, with a leading '-' when negative.
    cTextOutput& Signed(int32_t value);
    // The 32 bits read as unsigned (-1 prints as 4294967295).
    cTextOutput& Unsigned(uint32_t value);
    // Ends the current line; an empty line is just EndLine().
    cTextOutput& EndLine() { return Append(lineEnd, lineEndSize); }

    const std::string& GetContent()
    {
        content.resize(written);
        return content;
    }
    std::size_t Size() const { return written; }
    // The text written from `begin` (an earlier Size()) on.
    std::string WrittenSince(std::size_t begin) const { return content.substr(begin, written - begin); }
    const char* LineEnd() const { return lineEnd; }
    // Room for `bytes` in all, made at once.
    void Reserve(std::size_t bytes) { content.reserve(bytes); }
    // The text, moved out: a writer's result is not copied (a channel file
    // of a large scan is tens of megabytes).
    std::string TakeContent()
    {
        content.resize(written);
        written = 0;
        return std::move(content);
    }

private:
    // The text is `written` bytes of `content`, whose size runs a little
    // ahead: a file's text is millions of short pieces, and each is copied
    // in here without std::string's append (out of line, a check and a
    // terminator each time).
    cTextOutput& Append(const char* text, std::size_t count)
    {
        if (content.size() - written < count) {
            Grow(count);
        }
        std::memcpy(&content[0] + written, text, count);
        written += count;
        return *this;
    }
    // Room for `count` bytes more, a piece at a time (within the capacity
    // reserved no copy is made, and only the piece is filled).
    void Grow(std::size_t count) { content.resize(std::max(written + count, content.size() + kGrowth)); }
    static constexpr std::size_t kGrowth = 4096;

    const char* lineEnd;
    std::size_t lineEndSize;
    std::string content;
    std::size_t written = 0;
};
