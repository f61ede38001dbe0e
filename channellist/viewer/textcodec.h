// The text conversions of a registry file: the registry holds UTF-16 text;
// the program's texts are narrow strings, as the registry's A-functions give
// them on Windows (the active ANSI code page) and UTF-8 elsewhere.
#pragma once

#include <string>

// Which code page a "REGEDIT4" file is written in. 0 means the system's
// active ANSI code page on Windows and 1252 (Western European) elsewhere.
struct sTextCodec {
    unsigned ansiCodePage = 0;
};

// `bytes` in the codec's ANSI code page as UTF-16. A byte sequence that the
// code page does not define reads as U+FFFD. False when the code page is not
// available on this system.
bool AnsiToUtf16(const sTextCodec& codec, const std::string& bytes, std::u16string& text);

// UTF-16 text as the program's narrow text, every unit converted (terminators
// too): on Windows in the active ANSI code page, characters it lacks as '?'
// (what the A-functions give); elsewhere UTF-8, a lone surrogate as U+FFFD.
std::string Utf16ToNarrow(const std::u16string& text);
