// Telling a file's format from its first bytes: the Viewer's registry export,
// the lists the program writes (CNO's .TPL, FireDTV's .reg, DVBLogic's .ini,
// the .csv), and the Linux DVB files (dvbv5, initial-tuning lines, Kaffeine's
// scan file, VDR's and the zap programs' channels.conf). Also what a file that
// is none of them seems to be (empty, an image, a program), for a message.
// Only the head is looked at: a few KiB tell every one of these formats.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// How much of a file the guess looks at.
constexpr std::size_t kFormatGuessHeadBytes = 16 * 1024;

// The encoding the head's bytes show.
enum class eHeadEncoding {
    Bytes,   // ASCII, UTF-8 or an ANSI code page
    Utf16LE, // with or without its byte order mark
    Utf16BE, // with or without its byte order mark
};

struct sFormatGuess {
    // The format's name as the command line names it ("tpl", "vdr", "viewer"
    // for the Viewer's registry export, ...); empty when the head is of no
    // format the program knows.
    std::string format;
    // What the file is or seems to be, to follow "FILE is": "a VDR
    // channels.conf", "an empty file", "a PNG image", "a registry export of
    // other keys", "a text file of no known format".
    std::string what;
    eHeadEncoding encoding = eHeadEncoding::Bytes;
    // False for files that are not text (a NUL byte, control bytes, a known
    // binary signature).
    bool text = true;
};

// The guess for a file whose first bytes are `head`. `wholeFile` says the head
// is the whole file; otherwise its last line may be cut and is not looked at.
sFormatGuess GuessFormat(std::string_view head, bool wholeFile);

// What a file of that format is, as GuessFormat says it ("a CNO transponder
// list (.TPL)"); empty for a name it does not know.
std::string FormatWhat(const std::string& format);

// Where bytes show a file is no text: the offset of its first NUL or other
// control character that no text file holds (tab, line ends, form feed and
// Ctrl-Z are text); none for text. GuessFormat's `text` is this, on the
// head's characters.
std::optional<std::size_t> NotTextAt(std::string_view bytes);
