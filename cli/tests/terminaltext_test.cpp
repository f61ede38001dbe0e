// Text from outside on the console: what is shown for each control character.
#include <gtest/gtest.h>

#include "cli/terminaltext.h"

namespace {

TEST(TerminalText, ControlCharactersAreShownAsTheirCodes)
{
    struct sCase {
        const char* text;
        const char* utf8; // shown on a UTF-8 console
        const char* ansi; // shown in an ANSI code page
    };
    const sCase cases[] = {
        {"Kabel Net", "Kabel Net", "Kabel Net"},
        {"\x1B]0;owned\x07\x1B[2J", "\\x1B]0;owned\\x07\\x1B[2J", "\\x1B]0;owned\\x07\\x1B[2J"},
        {"a\nkelvarro-cli: forged", "a\\x0Akelvarro-cli: forged", "a\\x0Akelvarro-cli: forged"},
        {"a\r\n\x7F\x01", "a\\x0D\\x0A\\x7F\\x01", "a\\x0D\\x0A\\x7F\\x01"},
        {"tab\tkept", "tab\tkept", "tab\tkept"},
        // U+009B (CSI) and U+0085 in UTF-8; in 1252 the same bytes are "Â›" and "Â…".
        {"\xC2\x9B"
         "2J\xC2\x85",
         "\\x9B2J\\x85",
         "\xC2\x9B"
         "2J\xC2\x85"},
        // The C1 controls' bounds: U+0080 and U+009F are shown by their codes, U+00A0 is kept.
        {"\xC2\x80|\xC2\x9F|\xC2\xA0", "\\x80|\\x9F|\xC2\xA0", "\xC2\x80|\xC2\x9F|\xC2\xA0"},
        {"B\xC3\xB6rse \xE2\x82\xAC \xF0\x9F\x93\xBA", "B\xC3\xB6rse \xE2\x82\xAC \xF0\x9F\x93\xBA",
         "B\xC3\xB6rse \xE2\x82\xAC \xF0\x9F\x93\xBA"},
        // Bytes that are not UTF-8: a lone 0x9B is an escape to some terminals.
        {"B\xF6rse\x9B", "B\\xF6rse\\x9B", "B\xF6rse\x9B"},
        {"\xC0\x80 \xED\xA0\x80 \xE2\x82", "\\xC0\\x80 \\xED\\xA0\\x80 \\xE2\\x82", "\xC0\x80 \xED\xA0\x80 \xE2\x82"},
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(ShownText(c.text, true), c.utf8) << c.text;
        EXPECT_EQ(ShownText(c.text, false), c.ansi) << c.text;
    }
    // A message keeps its own line feeds and nothing else.
    EXPECT_TRUE(HoldsControlCharacter("a\xC2\x9F", true));
    EXPECT_FALSE(HoldsControlCharacter("a\xC2\xA0", true));
    EXPECT_EQ(ShownMessage("one\ntwo\x1B[2J\r", true), "one\ntwo\\x1B[2J\\x0D");
}

} // namespace
