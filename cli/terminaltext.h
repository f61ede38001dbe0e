// Text from outside the program (names from the scan, paths and words from the
// command line) as the console may show it: no such text may move the cursor,
// retitle or clear the terminal, or start a line of a message.
#pragma once

#include <string>

// How the console reads bytes: the ANSI code page on Windows, where 0x80 to
// 0x9F are printable characters (1252), UTF-8 elsewhere.
#ifdef _WIN32
constexpr bool kConsoleIsUtf8 = false;
#else
constexpr bool kConsoleIsUtf8 = true;
#endif

// The text with every control character shown as \xNN: the bytes below 32
// except tab, 127 and, where the console reads UTF-8, U+0080 to U+009F (shown
// by their code, "\x9B") and every byte that is not part of a UTF-8 character
// (some terminals take a lone 0x9B for an escape).
std::string ShownText(const std::string& text, bool utf8 = kConsoleIsUtf8);

// The same for a whole message whose line feeds are the program's own.
std::string ShownMessage(const std::string& text, bool utf8 = kConsoleIsUtf8);

// True for a text holding a control character: a byte below 32 except tab,
// 127 and, where `utf8`, U+0080 to U+009F. (Bytes that are not UTF-8 are no
// control characters: a file may be named in another encoding.)
bool HoldsControlCharacter(const std::string& text, bool utf8 = kConsoleIsUtf8);

// Whether the text is UTF-8 throughout (no stray, cut, overlong or surrogate
// sequence).
bool IsUtf8(const std::string& text);
