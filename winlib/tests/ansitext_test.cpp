// Texts in the ANSI code page walked by character: single-byte code pages and
// the double-byte ones whose second bytes include the backslash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "winlib/ansitext.h"

#ifdef _WIN32
#include <windows.h>

#include "winlib/codepage.h"
#endif

namespace {

// The lead bytes Windows gives for its ANSI code pages (GetCPInfo).
const sAnsiCodePage singleByte{};                           // 1252 and every other single-byte one
const sAnsiCodePage japanese{{{0x81, 0x9F}, {0xE0, 0xFC}}}; // 932
const sAnsiCodePage simplifiedChinese{{{0x81, 0xFE}}};      // 936
const sAnsiCodePage korean{{{0x81, 0xFE}}};                 // 949
const sAnsiCodePage traditionalChinese{{{0x81, 0xFE}}};     // 950

// Characters whose second byte is the backslash.
const std::string so932 = "\x83\x5C";  // "ソ" in 932
const std::string yo932 = "\x97\x5C";  // "予" in 932
const std::string jou936 = "\x81\x5C"; // "乗" in 936
const std::string halfA932 = "\xB1";   // "ｱ", one byte in 932; a lead byte in 936

std::vector<uint8_t> Bytes(const sAnsiCodePage& codePage)
{
    std::vector<uint8_t> bytes;
    for (const sLeadByteRange& range : codePage.leadBytes) {
        bytes.push_back(range.first);
        bytes.push_back(range.last);
    }
    return bytes;
}

} // namespace

TEST(AnsiText, CodePageFromWindowsLeadByteField)
{
    const uint8_t cp932[12] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0, 0x11, 0x22};
    EXPECT_EQ(Bytes(AnsiCodePageFromLeadBytes(cp932, sizeof cp932)), Bytes(japanese)) << "ends at the zero pair";
    const uint8_t none[12] = {};
    EXPECT_TRUE(AnsiCodePageFromLeadBytes(none, sizeof none).leadBytes.empty());
    const uint8_t full[4] = {0x81, 0x82, 0x90, 0x91};
    EXPECT_EQ(Bytes(AnsiCodePageFromLeadBytes(full, sizeof full)), (std::vector<uint8_t>{0x81, 0x82, 0x90, 0x91}))
        << "or at the field's end";

    EXPECT_TRUE(japanese.IsLeadByte('\x81'));
    EXPECT_TRUE(japanese.IsLeadByte('\xFC'));
    EXPECT_FALSE(japanese.IsLeadByte('\xA0'));
    EXPECT_FALSE(japanese.IsLeadByte('\xB1'));
    EXPECT_FALSE(japanese.IsLeadByte('\xFD'));
    EXPECT_TRUE(simplifiedChinese.IsLeadByte('\xB1'));
    EXPECT_FALSE(singleByte.IsLeadByte('\x83'));
}

#ifdef _WIN32
TEST(AnsiText, WindowsGivesTheKnownLeadBytes)
{
    const struct {
        unsigned id;
        const sAnsiCodePage& codePage;
    } cases[] = {
        {932, japanese},           {936, simplifiedChinese}, {949, korean},
        {950, traditionalChinese}, {1252, singleByte},       {1251, singleByte},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bytes(winlib::AnsiCodePageOf(c.id)), Bytes(c.codePage)) << c.id;
    }
}

// The code page this process runs in is the one the test command set up for
// the Wine prefix (KELVARRO_EXPECTED_ACP): a world that fell back to another
// code page would make the tests run there prove nothing.
TEST(ActiveCodePage, IsTheOneTheTestWorldSetUp)
{
    const char* const expected = std::getenv("KELVARRO_EXPECTED_ACP");
    if (expected == nullptr) {
        GTEST_SKIP() << "KELVARRO_EXPECTED_ACP is not set: not run by the test command";
    }
    EXPECT_EQ(std::to_string(GetACP()), expected);
    EXPECT_EQ(Bytes(winlib::ActiveAnsiCodePage()), Bytes(winlib::AnsiCodePageOf(GetACP())));
}

// The walk by character agrees with Windows' own (CharNextA) in the code page
// this process runs in, over characters whose second byte is a backslash, a
// single-byte katakana and a lead byte at the end.
TEST(ActiveCodePage, CharactersAreTheOnesWindowsWalks)
{
    const std::string text = "C:\\" + so932 + yo932 + halfA932 + "\\a" + so932 + ".ini\\" + so932 + "\x83";
    const sAnsiCodePage active = winlib::ActiveAnsiCodePage();
    std::vector<std::size_t> ours;
    for (std::size_t at = 0; at < text.size(); at += CharacterSize(text, at, active)) {
        ours.push_back(at);
    }
    std::vector<std::size_t> windows;
    std::size_t lastSeparator = std::string::npos;
    for (const char* at = text.c_str(); *at != '\0'; at = CharNextA(at)) {
        windows.push_back(static_cast<std::size_t>(at - text.c_str()));
        if (*at == '\\') {
            lastSeparator = windows.back();
        }
    }
    EXPECT_EQ(ours, windows);
    EXPECT_EQ(FindLastCharacterOf(text, "\\", active), lastSeparator);
    if (GetACP() == 932) {
        EXPECT_EQ(ours.size(), 16u) << "the characters of the text in code page 932";
    }
}
#endif

TEST(AnsiText, CharacterSizes)
{
    const struct {
        std::string text;
        const sAnsiCodePage& codePage;
        std::vector<std::size_t> sizes;
    } cases[] = {
        {"a" + so932 + "b", singleByte, {1, 1, 1, 1}},
        {"a" + so932 + "b", japanese, {1, 2, 1}},
        {halfA932 + "\\", japanese, {1, 1}},
        {halfA932 + "\\", simplifiedChinese, {2}},
        {"a\x83", japanese, {1, 1}},                      // a lead byte at the end stands alone
        {std::string("\x83\0b", 3), japanese, {1, 1, 1}}, // and before a zero byte
        {"\x83\x83\x5C", japanese, {2, 1}},               // a lead byte as second byte is taken
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> sizes;
        for (std::size_t at = 0; at < c.text.size(); at += sizes.back()) {
            sizes.push_back(CharacterSize(c.text, at, c.codePage));
        }
        EXPECT_EQ(sizes, c.sizes) << c.text;
    }
}

TEST(AnsiText, PathsSplitOnlyAtSeparatorCharacters)
{
    using Parts = std::vector<std::string>;
    const struct {
        std::string path;
        const sAnsiCodePage& codePage;
        Parts parts;
    } cases[] = {
        {"a\\b/c", singleByte, {"a", "b", "c"}},
        {"\\a\\\\b\\", singleByte, {"", "a", "", "b", ""}},
        {"", singleByte, {""}},
        {".\\" + so932 + "a\\..", singleByte, {".", "\x83", "a", ".."}},
        {".\\" + so932 + "a\\..", japanese, {".", so932 + "a", ".."}},
        {so932 + yo932 + "\\x/" + so932, japanese, {so932 + yo932, "x", so932}},
        {halfA932 + "\\..", japanese, {halfA932, ".."}},
        {halfA932 + "\\..", simplifiedChinese, {halfA932 + "\\.."}},
        {jou936 + "\\" + jou936, simplifiedChinese, {jou936, jou936}},
        {jou936 + "\\" + jou936, singleByte, {"\x81", "", "\x81", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitPath(c.path, c.codePage), c.parts) << c.path;
    }
}

TEST(AnsiText, BaseNameOfAPath)
{
    const struct {
        std::string path;
        const sAnsiCodePage& codePage;
        std::string baseName;
    } cases[] = {
        {"C:\\Users\\u\\Desktop\\5999.ini", singleByte, "5999"},
        {"C:\\lists/my.list.ini", singleByte, "my.list"},
        {"C:\\lists\\noext", singleByte, "noext"},
        {"C:\\a.b\\noext", singleByte, "noext"},
        {"5999.ini", singleByte, "5999"},
        {"C:\\lists\\.ini", singleByte, ""},
        {"C:\\lists\\", singleByte, ""},
        {"C:\\" + so932 + ".ini", japanese, so932},
        {"C:\\" + so932 + ".ini", singleByte, ""},
        {"C:\\" + so932 + "a" + yo932 + "b.ini", japanese, so932 + "a" + yo932 + "b"},
        {"C:\\" + so932 + "\\" + so932 + ".x.ini", japanese, so932 + ".x"},
        {"C:\\" + jou936 + ".ini", simplifiedChinese, jou936},
        {"C:\\" + halfA932 + "\\a.ini", japanese, "a"},
        {"C:\\" + halfA932 + "\\a.ini", simplifiedChinese, halfA932 + "\\a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetBaseName(c.path, c.codePage), c.baseName) << c.path;
    }
}

TEST(AnsiText, CutsKeepWholeCharacters)
{
    const std::string mixed = "ab" + so932 + so932 + "c" + yo932; // 9 bytes, 6 characters in 932
    const struct {
        std::size_t bytes;
        const sAnsiCodePage& codePage;
        std::string leading;
        std::string trailing;
    } cases[] = {
        {0, japanese, "", ""},
        {3, japanese, "ab", "c" + yo932},
        {4, japanese, "ab" + so932, "c" + yo932},
        {5, japanese, "ab" + so932, so932 + "c" + yo932},
        {2, japanese, "ab", yo932},
        {1, japanese, "a", ""},
        {9, japanese, mixed, mixed},
        {20, japanese, mixed, mixed},
        {3, singleByte, "ab\x83", "c" + yo932},
        {4, singleByte, "ab" + so932, "\\c" + yo932},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingCharacters(mixed, c.bytes, c.codePage), c.leading) << c.bytes;
        EXPECT_EQ(TrailingCharacters(mixed, c.bytes, c.codePage), c.trailing) << c.bytes;
    }
    const std::string chinese = jou936 + "x" + jou936; // 5 bytes, 3 characters in 936
    EXPECT_EQ(LeadingCharacters(chinese, 2, simplifiedChinese), jou936);
    EXPECT_EQ(LeadingCharacters(chinese, 4, simplifiedChinese), jou936 + "x");
    EXPECT_EQ(TrailingCharacters(chinese, 4, simplifiedChinese), "x" + jou936);
    EXPECT_EQ(TrailingCharacters(chinese, 1, simplifiedChinese), "");
}
