// The lines of a registry export, read from a byte source as they come and
// decoded to UTF-16, without ever holding more than one line.
#pragma once

#include "channellist/bytesource.h"
#include "channellist/viewer/textcodec.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// No line of an export of the Viewer's keys comes near this many bytes; a
// longer one ends the reading there, so that memory stays bounded whatever
// the input (a device of zeros, a file of one endless line).
constexpr std::size_t kMaxRegFileLineBytes = std::size_t(1) << 20;

// How the file's text is written.
enum class eRegFileEncoding {
    kUtf16,          // UTF-16LE, as regedit writes "Version 5.00" (with a byte order mark; also taken without one)
    kUtf16BigEndian, // UTF-16BE, with or without its byte order mark
    kUtf8,           // UTF-8 with its byte order mark
    kCodePage,       // single bytes (or double-byte characters) of the ANSI code page
    // No byte order mark: UTF-8 as long as every line with bytes above 127 is
    // valid UTF-8, the code page once a line is not while none before it held
    // such bytes.
    kUtf8OrCodePage,
};

class cRegFileLines {
public:
    cRegFileLines(cByteSource& source, const sTextCodec& codec);

    // The next line, without its end (CR LF, LF or CR), valid until the next
    // call. False at the end of the input and when reading stops at a fault
    // (Failed()).
    bool Next(std::u16string_view& line);
    // The number of the line last read (1 = the first).
    int LineNumber() const { return lineNumber; }
    // Whether the line last read ended with a line end (only the file's last
    // line can lack one).
    bool LineEnded() const { return lineEnded; }
    // After the header: a "REGEDIT4" file without a byte order mark is in the
    // code page whatever bytes it holds.
    void TakeCodePage();

    bool Failed() const { return !failureText.empty(); }
    int FailureLine() const { return failureLine; }
    const std::string& FailureText() const { return failureText; }
    // At the end of the input: half a UTF-16 character was left over.
    bool EndsInsideCharacter() const { return oddByte; }

    eRegFileEncoding Encoding() const { return encoding; }
    // Whether a line held text beyond ASCII that was read as UTF-8.
    bool ReadUtf8Text() const { return firstUtf8Line != 0; }

private:
    bool Fail(int line, const std::string& text);
    // More bytes in the piece from `position`; false at the end or on a fault.
    bool Refill();
    bool Start();
    bool Decode();

    cByteSource& source;
    sTextCodec codec;
    eRegFileEncoding encoding = eRegFileEncoding::kUtf8OrCodePage;
    bool started = false;
    bool atEnd = false;
    bool oddByte = false;
    // A piece of input, its bytes [position, filled) not yet read; held as
    // UTF-16 units, so that a line in this machine's byte order is taken
    // from it as it is.
    std::vector<char16_t> units;
    char* Bytes() { return reinterpret_cast<char*>(units.data()); }
    std::size_t position = 0;
    std::size_t filled = 0;
    std::string raw; // the single-byte line being read
    // A line that does not lie whole in the piece in this machine's byte
    // order (split by a refill, big-endian, single bytes), put together here.
    std::u16string joined;
    bool afterCarriageReturn = false;
    // Four UTF-16 line feeds, and carriage returns, as eight bytes of the
    // file read into a word (0 until the encoding is known).
    uint64_t lineFeeds = 0;
    uint64_t carriageReturns = 0;
    int lineNumber = 0;
    bool lineEnded = true;
    int firstUtf8Line = 0;
    int failureLine = 0;
    std::string failureText;
};

// Why a file in the code page cannot be read.
std::string CodePageMissingText(const sTextCodec& codec);
