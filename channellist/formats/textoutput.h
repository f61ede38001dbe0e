// Builds the text of an exported file in memory: 8-bit text as it stands,
// plain decimal numbers and CR LF line ends (LF alone for the files of Linux
// programs).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

class cTextOutput {
public:
    explicit cTextOutput(const char* lineEnd_ = "\r\n") : lineEnd(lineEnd_) {}

    cTextOutput& Text(const std::string& text)
    {
        content += text;
        return *this;
    }
    cTextOutput& Text(const char* text)
    {
        content += text;
        return *this;
    }
    cTextOutput& Char(char c)
    {
        content += c;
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
    cTextOutput& EndLine()
    {
        content += lineEnd;
        return *this;
    }

    const std::string& GetContent() const { return content; }
    std::size_t Size() const { return content.size(); }
    // Room for `bytes` in all, made at once.
    void Reserve(std::size_t bytes) { content.reserve(bytes); }
    // The text, moved out: a writer's result is not copied (a channel file
    // of a large scan is tens of megabytes).
    std::string TakeContent() { return std::move(content); }

private:
    const char* lineEnd;
    std::string content;
};
