// The text conversions of a registry file and of the program's narrow texts:
// the registry holds UTF-16 text; the program's texts (the model's names)
// are narrow strings in the scan's ANSI code page on every system, as the
// registry's A-functions give them on Windows; the files for Linux programs
// and the messages on a Linux terminal are UTF-8.
#pragma once

#include <string>

#include "winlib/ansitext.h"

// Which ANSI code page the texts are in (and a "REGEDIT4" file is written
// in). 0 means the system's active ANSI code page on Windows and 1252
// (Western European) elsewhere; 65001 is UTF-8.
struct sTextCodec {
    unsigned ansiCodePage = 0;
};

// The code page elsewhere than on Windows when none is chosen.
constexpr unsigned kDefaultAnsiCodePage = 1252;

// Whether this system can convert the codec's code page.
bool CodePageAvailable(const sTextCodec& codec);

// The lead bytes of the codec's code page (none for a single-byte one), for
// the walks of winlib/ansitext.h.
sAnsiCodePage CodecLeadBytes(const sTextCodec& codec);

// `bytes` in the codec's ANSI code page as UTF-16. A byte sequence that the
// code page does not define reads as U+FFFD. False when the code page is not
// available on this system.
bool AnsiToUtf16(const sTextCodec& codec, const std::string& bytes, std::u16string& text);

// UTF-16 text as the program's narrow text in the codec's code page, every
// unit converted (terminators too). A character the code page cannot hold
// becomes what Windows' own conversion gives on Windows (the A-functions'
// text: '?' or a best fit), and '?' elsewhere.
std::string Utf16ToNarrow(const std::u16string& text, const sTextCodec& codec = sTextCodec{});

// UTF-16 as UTF-8, a lone surrogate as U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);

// Narrow text of the codec's code page as UTF-8, and back ('?' for what the
// code page cannot hold).
std::string NarrowToUtf8(const sTextCodec& codec, const std::string& text);
std::string Utf8ToNarrow(const sTextCodec& codec, const std::string& text);
