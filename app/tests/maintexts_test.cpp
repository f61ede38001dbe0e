// Texts and file names of the main window.
#include <gtest/gtest.h>

#include <string>

#include "app/maintexts.h"

namespace {

// The lead bytes Windows gives for the ANSI code pages 1252, 932 and 936.
const sAnsiCodePage singleByte{};
// Each pair is the first and last byte of a range of lead bytes. The byte 0x83 used further down
// lies in the first range, so it takes the byte after it along.
const sAnsiCodePage japanese{{{0x81, 0x9F}, {0xE0, 0xFC}}};
const sAnsiCodePage simplifiedChinese{{{0x81, 0xFE}}};

} // namespace

// The header ends in one "\r" and each network's line brings another "\r" in front of it, so two
// networks give "\r\r" after the header, a single "\r" between the lines and none at the end. An
// empty list keeps just the header's own "\r".
TEST(MainTexts, SummaryListsEveryNetworkAfterAnEmptyLine)
{
    cChannelList list;
    list.AddChannel(1234, "Kabel Net", 3, 346000000, 4, 6900000, 8000000, "A", 1, false, false);
    list.AddChannel(-5, "X", 3, 354000000, 4, 6900000, 8000000, "B", 2, false, true);
    EXPECT_EQ(ImportSummary(list, singleByte),
              "2 Network(s) found (DVB-C)\r\r1234: Kabel Net, 1 channel(s) on 1 transponder(s)\r"
              "-5: X, 1 channel(s) on 1 transponder(s)");
    EXPECT_EQ(NetworkItemText(*list.GetNetwork(1)), "X (-5)");
    EXPECT_EQ(ImportSummary(cChannelList(), singleByte), "0 Network(s) found (Unknown)\r");
}

TEST(MainTexts, SummaryOfManyLongNamesIsNotCut)
{
    cChannelList list;
    // One character below the 200 at which a summary starts to cut names, so the 40 names stay
    // whole and make 40 * 199 = 7960 characters by themselves.
    const std::string longName(199, 'N');
    for (int id = 0; id < 40; ++id) {
        list.AddChannel(id, longName, 3, 346000000, 4, 6900000, 8000000, "S", id, false, false);
    }
    const std::string summary = ImportSummary(list, singleByte);
    EXPECT_GT(summary.size(), 40 * longName.size());
    EXPECT_NE(summary.find("39: " + longName + ", 1 channel(s) on 1 transponder(s)"), std::string::npos);
    // "1 transponder(s)" is 16 characters long, so this compares the very end of the text: the
    // last line is complete.
    EXPECT_EQ(summary.substr(summary.size() - 16), "1 transponder(s)");
}

TEST(MainTexts, SummaryCutsANameBeyond200Characters)
{
    // A hostile scan's name of 10,000 characters made a box far larger than the screen.
    cChannelList list;
    const std::string name200(200, 'A');
    list.AddChannel(1, name200, 3, 346000000, 4, 6900000, 8000000, "S", 1, false, false);
    // 201 characters, the shortest name that is cut: the "B" goes and "..." takes its place, while
    // the 200 of network 1 stay without dots.
    list.AddChannel(2, name200 + "B", 3, 346000000, 4, 6900000, 8000000, "S", 1, false, false);
    list.AddChannel(3, std::string(10000, 'C'), 3, 346000000, 4, 6900000, 8000000, "S", 1, false, false);
    EXPECT_EQ(ImportSummary(list, singleByte),
              "3 Network(s) found (DVB-C)\r\r1: " + name200 + ", 1 channel(s) on 1 transponder(s)\r2: " + name200 +
                  "..., 1 channel(s) on 1 transponder(s)\r3: " + std::string(200, 'C') +
                  "..., 1 channel(s) on 1 transponder(s)");
    // The limit belongs to the summary; the text for the network box carries the name at full
    // length.
    EXPECT_EQ(NetworkItemText(*list.GetNetwork(2)), std::string(10000, 'C') + " (3)");
}

TEST(MainTexts, DatedFileNameHasTheIdUnsignedAndTheDate)
{
    struct Case {
        std::string name;
        int32_t id;
        sLocalDate date;
        std::string expected;
    };
    // The date is given as day, month, year and comes out as year, month, day with zeros filled
    // in. The ID goes through 32 bits unsigned, so -5 becomes 4294967296 - 5 = 4294967291.
    const Case cases[] = {
        {"Kabel Net", 1234, {4, 10, 2010}, "Kabel Net_1234_20101004"},
        {"X", -5, {31, 12, 1999}, "X_4294967291_19991231"},
        {"a:b", 0, {1, 1, 2026}, "a:b_0_20260101"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DatedFileName(c.name, c.id, c.date), c.expected);
    }
}

TEST(MainTexts, MessagesUseSingleCarriageReturns)
{
    EXPECT_EQ(
        OverwriteQuestion("KABEL.TPL"),
        "Overwrite the currently active transponderlist (KABEL.TPL)?\r\rChoose \"No\" to use a different filename.");
    EXPECT_EQ(WriteFailedText("C:\\x\\y.reg"), "The file could not be written:\rC:\\x\\y.reg");
}

TEST(MainTexts, LongWordsAreShortenedInTheirMiddleForMessages)
{
    // Three different letters show which part of the name survives: the M in the middle must be
    // gone from a shortened word.
    const std::string name250 = std::string(100, 'A') + std::string(50, 'M') + std::string(100, 'Z');
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // A word of more than 60 characters keeps its first and last 30, and the dots come on top: 61
    // characters become 63. Punctuation counts as part of the word. In the question the word
    // begins with "(", which leaves room for 29 A, and ends in the six characters ".TPL)?", which
    // leaves room for 24 Z.
    const Case cases[] = {
        {"empty", "", ""},
        {"short words stay", "1234: Kabel Net, 25 channel(s)", "1234: Kabel Net, 25 channel(s)"},
        {"exactly the longest stays", std::string(60, 'x'), std::string(60, 'x')},
        {"one more is shortened", std::string(30, 'a') + "b" + std::string(30, 'c'),
         std::string(30, 'a') + "..." + std::string(30, 'c')},
        {"a long name in a summary line", "7: " + name250 + ", 1 channel(s)",
         "7: " + std::string(30, 'A') + "..." + std::string(29, 'Z') + ", 1 channel(s)"}, // the comma is in the word
        {"line breaks end words and stay", "x\r\r" + name250 + "\ry",
         "x\r\r" + std::string(30, 'A') + "..." + std::string(30, 'Z') + "\ry"},
        {"blanks around are kept", "  " + name250 + "  ",
         "  " + std::string(30, 'A') + "..." + std::string(30, 'Z') + "  "},
        {"a long list name in the question", OverwriteQuestion(name250 + ".TPL"),
         "Overwrite the currently active transponderlist (" + std::string(29, 'A') + "..." + std::string(24, 'Z') +
             ".TPL)?\r\rChoose \"No\" to use a different filename."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortenLongWords(c.text, singleByte), c.expected) << c.what;
    }
    // The limit can be given: with 4, two characters stay on either side of the dots.
    EXPECT_EQ(ShortenLongWords("abcdefgh", singleByte, 4), "ab...gh");
}

TEST(MainTexts, ShortenedTextsKeepWholeCharactersOfTheCodePage)
{
    // "ソ" (0x83 0x5C) in 932 and "乗" (0x81 0x5C) in 936: a cut between their
    // two bytes would leave a lead byte that takes the full stop after it.
    const std::string so = "\x83\x5C";
    const std::string jou = "\x81\x5C";
    std::string so31; // 62 bytes
    std::string jou31;
    for (int i = 0; i < 31; ++i) {
        so31 += so;
        jou31 += jou;
    }
    const std::string oddSo = "a" + so31; // 63 bytes: an odd number of bytes before each double-byte character
    const struct {
        const char* what;
        std::string text;
        // A reference, so the table rows name the constants above, which live longer than the
        // table.
        const sAnsiCodePage& codePage;
        std::string expected;
    } cases[] = {
        {"62 bytes in 932", so31, japanese, so31.substr(0, 30) + "..." + so31.substr(0, 30)},
        {"63 bytes in 932", oddSo, japanese, "a" + so31.substr(0, 28) + "..." + so31.substr(0, 30)},
        {"the same bytes in 1252", oddSo, singleByte, oddSo.substr(0, 30) + "..." + oddSo.substr(33)},
        {"in 936, with words around", "x " + jou31 + "a y", simplifiedChinese,
         "x " + jou31.substr(0, 30) + "..." + jou31.substr(0, 28) + "a y"},
        {"short words stay", so + " " + jou, japanese, so + " " + jou},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortenLongWords(c.text, c.codePage), c.expected) << c.what;
    }

    cChannelList list;
    // The name is 1 + 4 * 62 = 249 bytes. After the "a" its characters start at odd offsets, so
    // the 200th byte, at offset 199, is a lead byte and the cut moves back to 199 bytes.
    list.AddChannel(1, "a" + std::string(so31 + so31 + so31 + so31), 3, 346000000, 4, 6900000, 8000000, "S", 1, false,
                    false);
    const std::string name199 = "a" + (so31 + so31 + so31 + so31).substr(0, 198); // 199 bytes of whole characters
    EXPECT_EQ(ImportSummary(list, japanese),
              "1 Network(s) found (DVB-C)\r\r1: " + name199 + "..., 1 channel(s) on 1 transponder(s)");
    // Without lead bytes the same name is cut at exactly 200 bytes, and the last one kept is the
    // 0x83.
    EXPECT_EQ(ImportSummary(list, singleByte),
              "1 Network(s) found (DVB-C)\r\r1: " + name199 + "\x83" + "..., 1 channel(s) on 1 transponder(s)");
}
