// Kaffeine's scan file: the sections of a network, and a merge into a file
// that keeps every byte but the date and the section it replaces.
#include <gtest/gtest.h>

#include <memory>

#include "channellist/formats/kaffeinescanfile.h"
#include "testsupport.h"

namespace {

// The fields run day, month, year: {4, 10, 2010} shows up in the merged files as 2010-10-04. A
// fixed day keeps the expected texts independent of the clock.
const sLocalDate kDay{4, 10, 2010};

// The networks are reached by index, not by id: 0 is the example and 1 is Regio, which is added
// last although its id 77 is below 1234. Another network added in between would shift the indices
// that Sections() relies on.
class KaffeineScanFile : public ::testing::Test {
protected:
    KaffeineScanFile()
    {
        AddExampleChannels(list);
        // An untunable transponder is left out, as in the other tuning files.
        AddCableChannel(list, 1234, 0, 9, "Nowhere");
        // Modulation code 6 is written as QAM256, while the example's transponders come out as
        // QAM64, so a section that took its values from the wrong network would show.
        list.AddChannel(77, "Regio", 3, 410000000, 6, 6875000, 8000000, "R", 1, false, false);
    }

    // The sections point into the fixture's list and are valid only as long as it is. Their order
    // here is the order in the text.
    std::vector<sKaffeineSection> Sections()
    {
        return {{"dvb-c/xx-Example", list.GetNetwork(0)}, {"dvb-c/xx-Regio", list.GetNetwork(1)}};
    }

    cChannelList list;
};

TEST_F(KaffeineScanFile, SectionsOfInitialTuningLines)
{
    // Mode 3 gives cable lines: frequency, symbol rate, NONE, modulation. The transponder at
    // frequency 0 has no line, so the example keeps just 362 and 370 MHz.
    EXPECT_EQ(KaffeineSectionsText(Sections(), 3), "[dvb-c/xx-Example]\n"
                                                   "C 362000000 6900000 NONE QAM64\n"
                                                   "C 370000000 6900000 NONE QAM64\n"
                                                   "[dvb-c/xx-Regio]\n"
                                                   "C 410000000 6875000 NONE QAM256\n");
    // The section name does not choose the line format, the mode does: 0 turns the same network
    // into T lines, which have no symbol rate and leave all but the bandwidth and the last field
    // at AUTO.
    EXPECT_EQ(KaffeineSectionsText({{"dvb-t/xx-Example", list.GetNetwork(0)}}, 0),
              "[dvb-t/xx-Example]\nT 362000000 8MHz AUTO AUTO AUTO AUTO AUTO NONE\n"
              "T 370000000 8MHz AUTO AUTO AUTO AUTO AUTO NONE\n");
    // The result itself tests false, which is different from an empty text. Callers have to check
    // it before dereferencing.
    EXPECT_FALSE(KaffeineSectionsText(Sections(), 1)); // satellite: no such section
}

TEST_F(KaffeineScanFile, MergeKeepsEveryOtherByte)
{
    // These texts use LF only. In the CR LF case the merged file has CR LF inside the new sections
    // too, so the merge adapts them to the file it is given.
    const std::string example = "[dvb-c/xx-Example]\nC 362000000 6900000 NONE QAM64\nC 370000000 6900000 NONE QAM64\n";
    const std::string regio = "[dvb-c/xx-Regio]\nC 410000000 6875000 NONE QAM256\n";
    struct sCase {
        const char* what;
        std::string old;
        std::string merged;
    };
    // A section whose header is found is replaced where it stands, and the rest are appended in
    // the order passed. In the CR LF case Regio is found, so it stays first and the example
    // follows, although the example is passed first. A replaced section reaches to its last line
    // that is not blank: "# note" goes with it, the two blank lines after it stay. Of the date
    // line only the date changes, so "date = " and a trailing blank survive.
    const sCase cases[] = {
        {"no file yet", "", "[date]\n2010-10-04\n" + example + regio},
        {"sections added at the end", "[date]\ndate=2016-11-28\n[dvb-c/at-Innsbruck]\nC 113000000 6900000 NONE QAM64\n",
         "[date]\ndate=2010-10-04\n[dvb-c/at-Innsbruck]\nC 113000000 6900000 NONE QAM64\n" + example + regio},
        {"a section replaced in place, blank lines and the others kept",
         "[date]\ndate=2016-11-28\n\n[dvb-c/xx-Example]\nC 1 2 NONE QAM16\n# note\n\n\n[dvb-t/de-Berlin]\n"
         "T 474000000 8MHz 2/3 NONE QAM64 8k 1/8 NONE\n",
         "[date]\ndate=2010-10-04\n\n" + example +
             "\n\n[dvb-t/de-Berlin]\nT 474000000 8MHz 2/3 NONE QAM64 8k 1/8 NONE\n" + regio},
        {"a bare date and CR LF line ends", "[date]\r\n2016-11-28\r\n[dvb-c/xx-Regio]\r\nC 1 2 NONE QAM16\r\n",
         "[date]\r\n2010-10-04\r\n[dvb-c/xx-Regio]\r\nC 410000000 6875000 NONE QAM256\r\n[dvb-c/xx-Example]\r\n"
         "C 362000000 6900000 NONE QAM64\r\nC 370000000 6900000 NONE QAM64\r\n"},
        {"no [date] section, no line end at the end", "[dvb-c/xx-Regio]\nC 1 2 NONE QAM16",
         "[date]\n2010-10-04\n[dvb-c/xx-Regio]\nC 410000000 6875000 NONE QAM256\n" + example},
        {"an empty [date] section", "[date]\n\n[x]\n", "[date]\n2010-10-04\n\n[x]\n" + example + regio},
        {"blanks around the date kept", "[date]\ndate = 2016-11-28 \n",
         "[date]\ndate = 2010-10-04 \n" + example + regio},
        // Sections whose names differ only in case are other sections.
        {"names compared exactly", "[date]\ndate=2016-11-28\n[DVB-C/XX-EXAMPLE]\nC 1 2 NONE QAM16\n",
         "[date]\ndate=2010-10-04\n[DVB-C/XX-EXAMPLE]\nC 1 2 NONE QAM16\n" + example + regio},
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(MergedKaffeineScanFile(c.old, {example, regio}, kDay), c.merged) << c.what;
    }
    // The replaced section is the file's last line and nothing comes after it:
    // the file keeps ending without a line end.
    const sCase lastLine[] = {
        {"its last entry", "[date]\n2016-11-28\n[dvb-c/xx-Regio]\nC 1 2 NONE QAM16",
         "[date]\n2010-10-04\n[dvb-c/xx-Regio]\nC 410000000 6875000 NONE QAM256"},
        {"its header alone", "[date]\r\n2016-11-28\r\n[dvb-c/xx-Regio]",
         "[date]\r\n2010-10-04\r\n[dvb-c/xx-Regio]\r\nC 410000000 6875000 NONE QAM256"},
        {"a line end kept", "[dvb-c/xx-Regio]\nC 1 2 NONE QAM16\n",
         "[date]\n2010-10-04\n[dvb-c/xx-Regio]\nC 410000000 6875000 NONE QAM256\n"},
    };
    // Only Regio is passed, so nothing is appended behind it and the end of the old file decides
    // the end of the new one. In the table above, the same old text without a line end gains one,
    // because the example follows.
    for (const sCase& c : lastLine) {
        EXPECT_EQ(MergedKaffeineScanFile(c.old, {regio}, kDay), c.merged) << c.what;
    }
}

} // namespace

namespace {

// Warnings can accompany a successful read, while error is looked at only when read is false.
struct sRead {
    bool read = false;
    cChannelList list;
    std::vector<sReadMessage> warnings;
    sReadMessage error;
};

// Pointers from the list's GetNetwork() stay usable only while the caller holds the returned
// object.
std::unique_ptr<sRead> Read(const std::string& text)
{
    auto result = std::make_unique<sRead>();
    result->read = ReadKaffeineScanFile(text, sReadOptions(), result->list, result->warnings, result->error);
    return result;
}

// "<id> <name>: <frequency>/<symbol rate>/<modulation code> ...", network by network.
std::string Networks(const cChannelList& list)
{
    // Each stream puts a space before itself, so a network without streams would end at its colon.
    // The modulation is the numeric code: 6 for QAM256, 4 for QAM64.
    std::string text;
    for (unsigned n = 0; n < list.GetNetworkCount(); ++n) {
        const cNetwork& network = *list.GetNetwork(n);
        text += std::to_string(network.GetNetworkId()) + " " + network.GetName() + ":";
        for (const auto& stream : network.GetTransportStreams()) {
            text += " " + std::to_string(stream->GetFrequency()) + "/" + std::to_string(stream->GetSymbolRate()) + "/" +
                    std::to_string(stream->GetModulation());
        }
        text += "\n";
    }
    return text;
}

} // namespace

// The first network section, dvb-c, settles the kind, and sections of other kinds are skipped with
// a warning. Ids are counted from 1 in file order. Names lose the country prefix and underscores
// become spaces: "de-Kabel_BW" gives "Kabel BW".
TEST(KaffeineScanFileReader, EverySectionOfTheFirstKindIsANetworkInTheFilesOrder)
{
    const auto result = Read("# made by hand\n"
                             "[date]\n2022-03-11\n"
                             "[dvb-c/at-CNI]\n"
                             "C 330000000 6900000 NONE QAM256\n"
                             "\n"
                             "C 338000000 6875000 NONE QAM64 # a comment\n"
                             "[dvb-t/de-Berlin]\n"
                             "T 506000000 8MHz 2/3 NONE QAM16 8k 1/4 NONE\n"
                             "[dvb-s/Astra-19.2E]\n"
                             "S 12187500 H 27500000 3/4\n"
                             "[dvb-c/de-Kabel_BW]\r\n"
                             "C 114000000 6900000 NONE QAM256\r\n");
    ASSERT_TRUE(result->read) << result->error.line << ": " << result->error.text;
    EXPECT_EQ(Networks(result->list), "1 CNI: 330000000/6900000/6 338000000/6875000/4\n"
                                      "2 Kabel BW: 114000000/6900000/6\n");
    ASSERT_EQ(result->warnings.size(), 2u);
    EXPECT_EQ(result->warnings[0].line, 8);
    EXPECT_EQ(result->warnings[0].kind, "antenna (dvb-t) sections");
    EXPECT_EQ(result->warnings[1].line, 10);
    EXPECT_EQ(result->warnings[1].kind, "satellite (dvb-s) sections");
}

// The same rule with the kinds swapped: here the cable section is the one skipped. T lines have no
// symbol rate, so it reads as 0.
TEST(KaffeineScanFileReader, AnAntennaFileGivesAntennaNetworks)
{
    const auto result = Read("[dvb-t/de-Berlin]\nT 506000000 8MHz 2/3 NONE QAM16 8k 1/4 NONE\n"
                             "[dvb-c/at-CNI]\nC 330000000 6900000 NONE QAM256\n");
    ASSERT_TRUE(result->read);
    EXPECT_EQ(result->list.GetAirMode(), kAirModeAntenna);
    EXPECT_EQ(Networks(result->list),
              "1 Berlin: 506000000/0/" +
                  std::to_string(result->list.GetNetwork(0)->GetTransportStreams().front()->GetModulation()) + "\n");
    ASSERT_EQ(result->warnings.size(), 1u);
    EXPECT_EQ(result->warnings[0].kind, "cable (dvb-c) sections");
}

TEST(KaffeineScanFileReader, WhatCannotBeReadNamesTheFilesLine)
{
    struct {
        const char* text;
        int line;
    } const cases[] = {
        {"[date]\n2022-03-11\n[dvb-c/at-CNI]\nC 330000000 6900000 NONE QAM256\nC 99999999999 6900000 NONE QAM256\n", 5},
        {"C 330000000 6900000 NONE QAM256\n[dvb-c/at-CNI]\n", 1},
        {"[dvb-c/at-CNI]\n\n\nC 330000000\n", 4},
    };
    for (const auto& c : cases) {
        const auto result = Read(c.text);
        EXPECT_FALSE(result->read) << c.text;
        EXPECT_EQ(result->error.line, c.line) << c.text << result->error.text;
        EXPECT_EQ(result->list.GetNetworkCount(), 0u);
    }
}

// The sections this program writes read back as the networks they came from.
TEST_F(KaffeineScanFile, SectionsWrittenReadBackAsTheirNetworks)
{
    // Both sections go in as one text. The merge into an empty file puts [date] in front, so the
    // reader has to get past that as well.
    const std::string file = MergedKaffeineScanFile("", {*KaffeineSectionsText(Sections(), 3)}, kDay);
    const auto result = Read(file);
    ASSERT_TRUE(result->read) << result->error.text;
    // The file holds no network ids, so Regio's 77 comes back as 2, and the "xx-" prefix is gone
    // from the names.
    EXPECT_EQ(Networks(result->list), "1 Example: 362000000/6900000/4 370000000/6900000/4\n"
                                      "2 Regio: 410000000/6875000/6\n");
    // The full section names are given again because the networks read back no longer carry the
    // prefix.
    std::vector<sKaffeineSection> again = {{"dvb-c/xx-Example", result->list.GetNetwork(0)},
                                           {"dvb-c/xx-Regio", result->list.GetNetwork(1)}};
    // The mode comes from the list just read, so this also shows that it was recognised as cable.
    // With the same day, the second file must match the first byte for byte.
    EXPECT_EQ(MergedKaffeineScanFile("", {*KaffeineSectionsText(again, result->list.GetAirMode())}, kDay), file);
}
