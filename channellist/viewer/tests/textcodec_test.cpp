// The narrow text of the program in the ANSI code pages it takes: UTF-16
// (a registry export's text) to the code page, the code page to UTF-8 (the
// tuning files, a Linux terminal) and back, and the lead bytes.
#include "channellist/viewer/textcodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, Utf16ToTheCodePagesAnsiText)
{
    // The 1250 row spells its 'd' as \x64, since a plain d after \xF3 would be read as part of the
    // hex escape. The lone surrogate 0xD800 is appended as a char16_t because a literal cannot
    // name it, and the last row gives its length so that the NUL inside is kept.
    const struct {
        unsigned codePage;
        std::u16string text;
        std::string narrow;
        bool elsewhereOnly; // what the code page lacks: '?' elsewhere, Windows' best fit on Windows
    } cases[] = {
        {1252, u"B\u00F6rse \u20AC", "B\xF6rse \x80", false},
        {1250, u"\u0141\u00F3d\u017A", "\xA3\xF3\x64\x9F", false},
        {1251, u"\u0410\u0431", "\xC0\xE1", false},
        {1253, u"\u0391\u03C9", "\xC1\xF9", false},
        {1254, u"\u011F\u0130", "\xF0\xDD", false},
        {1257, u"\u0101\u0161", "\xE2\xF0", false},
        {932, u"\u30BD\u65E5", "\x83\x5C\x93\xFA", false},
        {936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4", false},
        {949, u"\uD55C", "\xC7\xD1", false},
        {950, u"\u4E2D\u6587", "\xA4\xA4\xA4\xE5", false},
        {65001, u"B\u00F6rse", "B\xC3\xB6rse", false},
        {1252, u"a\u4E2Db", "a?b", true},
        {1251, u"\u00F6", "?", true},
        {1252, u"x\U0001F600y", "x?y", true},
        {1252, std::u16string(u"x") + char16_t(0xD800) + u"y", "x?y", true},
        {1252, std::u16string(u"a\0b", 3), std::string("a\0b", 3), false},
    };
    for (const auto& c : cases) {
#ifdef _WIN32
        if (c.elsewhereOnly) {
            continue;
        }
#endif
        // A surrogate pair counts as one character, so U+1F600 between x and y has to give one
        // '?', not two.
        EXPECT_EQ(Utf16ToNarrow(c.text, sTextCodec{c.codePage}), c.narrow) << c.codePage << " " << c.narrow;
    }
}

TEST(TextCodec, NarrowTextToUtf8AndBack)
{
    // Each row is run in both directions, so it may hold only text that survives the round trip,
    // such as 0xF6 to 0xC3 0xB6 and back.
    const struct {
        unsigned codePage;
        std::string narrow;
        std::string utf8;
    } cases[] = {
        {1252, "B\xF6rse", "B\xC3\xB6rse"},      {1252, "plain", "plain"},
        {1251, "\xC0\xE1", "\xD0\x90\xD0\xB1"},  {932, "\x83\x5C", "\xE3\x82\xBD"},
        {65001, "B\xC3\xB6rse", "B\xC3\xB6rse"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NarrowToUtf8(sTextCodec{c.codePage}, c.narrow), c.utf8) << c.codePage;
        EXPECT_EQ(Utf8ToNarrow(sTextCodec{c.codePage}, c.utf8), c.narrow) << c.codePage;
    }
#ifndef _WIN32
    // U+0410 has no place in page 1252. Its two UTF-8 bytes make one character and so one '?'.
    EXPECT_EQ(Utf8ToNarrow(sTextCodec{1252}, "\xD0\x90"), "?");
#endif
}

TEST(TextCodec, CodePagesAndTheirLeadBytes)
{
    for (const unsigned codePage : {1250u, 1251u, 1252u, 1253u, 1254u, 1257u, 932u, 936u, 949u, 950u}) {
        EXPECT_TRUE(CodePageAvailable(sTextCodec{codePage})) << codePage;
    }
    EXPECT_FALSE(CodePageAvailable(sTextCodec{59999}));
    EXPECT_TRUE(CodecLeadBytes(sTextCodec{1252}).leadBytes.empty());
    const sAnsiCodePage japanese = CodecLeadBytes(sTextCodec{932});
    // These characters are negative where char is signed, so the lookup has to compare them as
    // unsigned bytes.
    EXPECT_TRUE(japanese.IsLeadByte('\x81') && japanese.IsLeadByte('\x9F') && japanese.IsLeadByte('\xE0'));
    // 0x5C is a second byte in page 932, as in 0x83 0x5C above, and must not start a character.
    EXPECT_FALSE(japanese.IsLeadByte('\xA0') || japanese.IsLeadByte('\x5C'));
    for (const unsigned codePage : {936u, 949u, 950u}) {
        const sAnsiCodePage wide = CodecLeadBytes(sTextCodec{codePage});
        // Both ends of the lead byte range are checked here, and the bytes just outside it next.
        EXPECT_TRUE(wide.IsLeadByte('\x81') && wide.IsLeadByte('\xFE')) << codePage;
        EXPECT_FALSE(wide.IsLeadByte('\x80') || wide.IsLeadByte('\xFF')) << codePage;
    }
}

} // namespace

// The single-byte code pages take a shortcut to UTF-8, byte by byte through
// a table: it gives what the conversion through UTF-16 gives, for every byte
// beside ASCII and in a text of several.
TEST(TextCodec, NarrowToUtf8ByteByByteAsThroughUtf16)
{
    for (const unsigned codePage : {1250u, 1251u, 1252u, 1253u, 1254u, 1256u, 1257u, 874u}) {
        const sTextCodec codec{codePage};
        if (!CodePageAvailable(codec)) {
            continue;
        }
        std::string all;
        for (unsigned byte = 0x80; byte < 0x100; ++byte) {
            const std::string text = std::string("a") + static_cast<char>(byte) + "b";
            all += text;
            std::u16string wide;
            ASSERT_TRUE(AnsiToUtf16(codec, text, wide));
            EXPECT_EQ(NarrowToUtf8(codec, text), Utf16ToUtf8(wide)) << codePage << " " << byte;
        }
        std::u16string wide;
        ASSERT_TRUE(AnsiToUtf16(codec, all, wide));
        EXPECT_EQ(NarrowToUtf8(codec, all), Utf16ToUtf8(wide)) << codePage;
    }
}
