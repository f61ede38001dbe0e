// Texts and file names of the main window.
#include <gtest/gtest.h>

#include <string>

#include "app/maintexts.h"

TEST(MainTexts, SummaryListsEveryNetworkAfterAnEmptyLine)
{
    cChannelList list;
    list.AddChannel(1234, "Kabel Net", 3, 346000000, 4, 6900000, 8000000, "A", 1, false, false);
    list.AddChannel(-5, "X", 3, 354000000, 4, 6900000, 8000000, "B", 2, false, true);
    EXPECT_EQ(ImportSummary(list), "2 Network(s) found (DVB-C)\r\r1234: Kabel Net, 1 channel(s) on 1 transponder(s)\r"
                                   "-5: X, 1 channel(s) on 1 transponder(s)");
    EXPECT_EQ(NetworkItemText(*list.GetNetwork(1)), "X (-5)");
    EXPECT_EQ(ImportSummary(cChannelList()), "0 Network(s) found (Unknown)\r");
}

TEST(MainTexts, SummaryOfManyLongNamesIsNotCut)
{
    cChannelList list;
    const std::string longName(199, 'N');
    for (int id = 0; id < 40; ++id) {
        list.AddChannel(id, longName, 3, 346000000, 4, 6900000, 8000000, "S", id, false, false);
    }
    const std::string summary = ImportSummary(list);
    EXPECT_GT(summary.size(), 40 * longName.size());
    EXPECT_NE(summary.find("39: " + longName + ", 1 channel(s) on 1 transponder(s)"), std::string::npos);
    EXPECT_EQ(summary.substr(summary.size() - 16), "1 transponder(s)");
}

TEST(MainTexts, SummaryCutsANameBeyond200Characters)
{
    // A hostile scan's name of 10,000 characters made a box far larger than the screen.
    cChannelList list;
    const std::string name200(200, 'A');
    list.AddChannel(1, name200, 3, 346000000, 4, 6900000, 8000000, "S", 1, false, false);
    list.AddChannel(2, name200 + "B", 3, 346000000, 4, 6900000, 8000000, "S", 1, false, false);
    list.AddChannel(3, std::string(10000, 'C'), 3, 346000000, 4, 6900000, 8000000, "S", 1, false, false);
    EXPECT_EQ(ImportSummary(list), "3 Network(s) found (DVB-C)\r\r1: " + name200 +
                                       ", 1 channel(s) on 1 transponder(s)\r2: " + name200 +
                                       "..., 1 channel(s) on 1 transponder(s)\r3: " + std::string(200, 'C') +
                                       "..., 1 channel(s) on 1 transponder(s)");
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
