// What kelvarro-cli makes of a tuning file's name, its warnings and its bytes.
#include <gtest/gtest.h>

#include "channellist/formats/vdr.h"
#include "cli/tuninginput.h"

namespace {

// The table pins what is cut from a name and what stays: the folder, a country prefix such as
// "de-" and endings such as ".initial" go and underscores become spaces, while the dots in
// "Astra-19.2E" and "Kabel.Net.2" start no ending.
TEST(TuningInput, NetworkNamesAfterTheFile)
{
    const struct {
        const char* path;
        const char* name; // empty: the file names no network
    } cases[] = {
        {"/usr/share/dvb/dvb-c/de-Kabel_BW", "Kabel BW"},
        {"cable-riviere.initial", "cable-riviere"},
        {"tables/dvb-c/fr-Cable_Riviere.conf", "Cable Riviere"},
        {"/usr/share/dvb/dvb-s/Astra-19.2E", "Astra-19.2E"}, // a position, no extension
        {"Kabel.Net.2", "Kabel.Net.2"},
        {".hidden", ".hidden"},
        {"channels.conf", ""},
        {"/home/me/.local/share/kaffeine/scanfile.dvb", ""},
        {"~/.config/dvb_channel.conf", ""},
        {"CHANNELS.CONF", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NetworkNameOfFile(c.path, sAnsiCodePage{}), c.name) << c.path;
    }
    EXPECT_EQ(NetworkNameOfId(1001), "Network 1001");
    EXPECT_EQ(TuningFileSource("dvbv5 file", "/usr/share/dvb/dvb-c/de-Kabel_BW", sAnsiCodePage{}),
              "dvbv5 file de-Kabel_BW");
    EXPECT_EQ(TuningFileSource("initial-tuning file", "a/cable-riviere.initial", sAnsiCodePage{}),
              "initial-tuning file cable-riviere.initial");
    // "-" stands for standard input, so no file name follows the kind.
    EXPECT_EQ(TuningFileSource("dvbv5 file", "-", sAnsiCodePage{}), "dvbv5 file on standard input");
}

TEST(TuningInput, WarningsAreCountedByKind)
{
    std::vector<sTuningReadMessage> warnings;
    // The step of 6 from 3 stops at 207, since 213 is past 211: 35 warnings, and the text must end
    // at 207, not 211.
    for (int line = 3; line <= 211; line += 6) {
        warnings.push_back({line, "the entry [CHANNEL] is left out: ATSC", "ATSC entries"});
    }
    warnings.push_back(
        {300, "the entry [X] names no DELIVERY_SYSTEM and is left out", "entries without DELIVERY_SYSTEM"});
    // The kind met once keeps its own text and line, and the kinds stay in the order they first
    // appeared.
    EXPECT_EQ(CountedWarnings(warnings), (std::vector<std::string>{
                                             ": 35 ATSC entries left out (lines 3 to 207)",
                                             ", line 300: the entry [X] names no DELIVERY_SYSTEM and is left out",
                                         }));
    // Never more lines than asked for: the kinds beyond are counted together.
    for (int kind = 0; kind < 6; ++kind) {
        warnings.push_back({400 + kind, "left out", "lines of kind S" + std::to_string(kind)});
        warnings.push_back({500 + kind, "left out", "lines of kind S" + std::to_string(kind)});
    }
    // With a limit of 4, three kinds get a line each and S1 to S5 share the fourth: 5 kinds of 2
    // warnings, 10 entries.
    const std::vector<std::string> lines = CountedWarnings(warnings, 4);
    // ASSERT, not EXPECT: the checks below index the vector and must not run on a shorter one.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], ": 2 lines of kind S0 left out (lines 400 to 500)");
    EXPECT_EQ(lines[3], ": 10 more entries of 5 other kinds left out");
    EXPECT_TRUE(CountedWarnings({}).empty());
}

// VDR's satellite lines, as its example file has them, told in one line of
// the terminal; such a file holds no channel to export.
TEST(TuningInput, VdrSatelliteLinesAreCounted)
{
    std::string text = ":ARD und ZDF\n";
    for (int i = 0; i < 30; ++i) {
        text +=
            "Das Erste:11837:hC34M2S0:S19.2E:27500:101=2:102=deu@3:104:0:" + std::to_string(28106 + i) + ":1:1101:0\n";
    }
    cChannelList list;
    std::vector<sTuningReadMessage> warnings;
    sTuningReadMessage error;
    // The read succeeds although no channel is kept; the warnings alone tell why the list is
    // empty.
    ASSERT_TRUE(ReadVdrFile(text, sTuningReadOptions(), list, warnings, error));
    EXPECT_EQ(list.GetNetworkCount(), 0u);
    EXPECT_EQ(CountedWarnings(warnings),
              (std::vector<std::string>{": 30 channels of source S19.2E left out (lines 2 to 31)"}));
}

} // namespace
