// The tuning files read by the dvbv5 library's own reader: each file is
// converted with dvb-format-convert (Debian's dvb-tools) into the other
// format and back, and what comes back must be the scan's frequencies, symbol
// rates, modulations, bandwidths and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include "channellist/formats/detect.h"
#include "channellist/formats/dvbv5names.h"
#include "channellist/formats/kaffeinescanfile.h"
#include "channellist/formats/tuningfilereader.h"
#include "channellist/tests/testsupport.h"
#include "channellist/formats/tuningfilewriter.h"
#include "channellist/formats/vdr.h"
#include "channellist/formats/zap.h"

namespace {

// A fixed date handed to TuningFileText, so that what Write returns does not depend on the day the
// tests run.
const sLocalDate kDate{4, 10, 2010};

// One entry of a dvbv5 file: the name between the brackets and the keys.
struct sDvbv5Entry {
    // Everything between the first bracket and the last one of the line, so a name may itself hold
    // brackets.
    std::string name;
    // Values stay text, exactly as written after the " = "; a key that comes twice in one entry
    // keeps its last value.
    std::map<std::string, std::string> keys;
};

// Splits the text line by line into entries in file order, so a test can match entry i with
// transponder or channel i. It checks nothing: a line that is neither a heading nor a "key =
// value" pair is skipped.
std::vector<sDvbv5Entry> ParseDvbv5(const std::string& text)
{
    std::vector<sDvbv5Entry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[') {
            // The last bracket ends the name, not the first: "[a]b]" has it at index 4, so three
            // characters from index 1 are taken and the name is "a]b".
            entries.push_back({line.substr(1, line.rfind(']') - 1), {}});
            continue;
        }
        const std::size_t equals = line.find(" = ");
        // A pair before the first heading belongs to no entry and is dropped; without the check
        // back() would be called on an empty vector.
        if (equals != std::string::npos && !entries.empty()) {
            // For "\tFREQUENCY = 113000000" start is 1 and equals is 10: the key is the nine
            // characters between them and the value begins at 13, after the three characters of "
            // = ".
            const std::size_t start = line.find_first_not_of(" \t");
            entries.back().keys[line.substr(start, equals - start)] = line.substr(equals + 3);
        }
    }
    return entries;
}

// The lines of an initial-tuning file that are not comments.
std::vector<std::string> TuningLines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Only a '#' in the first column makes a comment; one further on, as in the name "Sixteen
        // # QAM", leaves the line in the result.
        if (!line.empty() && line[0] != '#') {
            result.push_back(line);
        }
    }
    return result;
}

// The common ground of the round trips: a derived fixture fills the list in its constructor, Write
// turns it into this program's text, Convert sends that through the library's tool, and the tests
// compare the result with the list, taken in the order of Streams() or Channels().
class DvbFormatConvert : public ::testing::Test {
protected:
    // Converts the text with dvb-format-convert and returns the result;
    // `system` names the delivery system for zap lines ("-s DVBT").
    std::string Convert(const std::string& text, const char* from, const char* to, const std::string& system = "")
    {
        // The prefixes "in." and "out." keep the two files apart even when both formats are the
        // same, as in the conversion from dvbv5 to dvbv5.
        const std::string in = folder.Write(std::string("in.") + from, text);
        const std::string out = folder.File(std::string("out.") + to);
        // The paths are quoted for the shell, while `system` goes in bare, so that "-s DVBT"
        // arrives as two arguments. Output and errors both go to the log, which is shown only when
        // the command fails.
        const std::string command = std::string("dvb-format-convert -I ") + from + " -O " + to + " " + system + " '" +
                                    in + "' '" + out + "' >'" + folder.File("log") + "' 2>&1";
        // An EXPECT and not an ASSERT, because a fatal assertion can only stand in a function that
        // returns void; after a failure the caller still gets a text to compare.
        EXPECT_EQ(std::system(command.c_str()), 0)
            << command << "\n"
            << ReadWholeFile(folder.File("log")).value_or("") << "(dvb-format-convert comes with dvb-tools: "
            << "scripts/install-deps.sh installs it)";
        // A missing output file becomes a text that holds no entry and no valid line, so the
        // caller's comparison fails too instead of running on nothing.
        return ReadWholeFile(out).value_or("<nothing written>");
    }

    // Writes the first network of the list with a default filter. The channels reported in leftOut
    // are not looked at here; a refusal comes back as the text "<refused>", which the comparisons
    // after it cannot match.
    std::string Write(const sTuningFormat& format)
    {
        cNetwork& network = *list.GetNetwork(0);
        std::vector<const cTransportStream*> leftOut;
        const auto text =
            TuningFileText(network, list.GetAirMode(), format,
                           {"Anysee viewer", "1.00", network.GetName(), network.GetNetworkId(), sAnsiCodePage{}}, kDate,
                           sChannelFilter(), leftOut);
        return text.value_or("<refused>");
    }

    // The scan's transponders by frequency, and its channels in the order
    // the channel file writes them.
    const std::vector<std::unique_ptr<cTransportStream>>& Streams()
    {
        // The sort works on the list itself and the result refers to the network's own vector, so
        // an index from one call means the same transponder in the next as long as nothing is
        // added to the list in between.
        list.GetNetwork(0)->SortTransportStreams(cNetwork::ByFrequency);
        return list.GetNetwork(0)->GetTransportStreams();
    }

    // The scan's channels in the order the channel files write them.
    std::vector<const cChannel*> Channels()
    {
        std::vector<const cChannel*> channels;
        for (const auto& stream : Streams()) {
            // Channels that share a transponder stay in the order the transponder holds them.
            for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
                channels.push_back(stream->GetChannel(i));
            }
        }
        return channels;
    }

    // This program's VDR lines equal those dvb-format-convert writes of its
    // dvbv5 channel file in every column the scan holds: the library's names
    // where this program's VDR name is the dvbv5 one, its parameter string
    // but for a bandwidth the dvbv5 file cannot hold, CA (the dvbv5 file has
    // none) as this program's marker.
    void ExpectVdrLinesOfTheLibrary()
    {
        const std::vector<std::string> theirs = TuningLines(Convert(Write(kDvbv5ChannelFormat), "dvbv5", "vdr"));
        const std::vector<std::string> ours =
            TuningLines(VdrChannelsText(*list.GetNetwork(0), list.GetAirMode(), sChannelFilter(), sAnsiCodePage{}));
        const std::vector<const cChannel*> channels = Channels();
        // This program's text has one line more, the group line of a colon and the network's name.
        // That is why channel i is compared as ours[i + 1] with theirs[i].
        ASSERT_EQ(ours.size(), channels.size() + 1);
        EXPECT_EQ(ours[0], ":" + list.GetNetwork(0)->GetName());
        ASSERT_EQ(theirs.size(), channels.size());
        const std::vector<std::string> dvbv5Names = Dvbv5ChannelNames(channels, sAnsiCodePage{});
        // Counts the names that were really compared, so that the test cannot pass with the name
        // check skipped for every channel.
        int namesCompared = 0;
        for (std::size_t i = 0; i < channels.size(); ++i) {
            SCOPED_TRACE(ours[i + 1] + "\n" + theirs[i]);
            std::vector<std::string> our = SplitColumns(ours[i + 1]);
            std::vector<std::string> their = SplitColumns(theirs[i]);
            // Both sides must have all 13 columns before columns 2 (parameters) and 8 (CA) are
            // indexed below.
            ASSERT_EQ(our.size(), 13u);
            ASSERT_EQ(their.size(), 13u);
            // The last comma separates the name from the number, since the name may contain commas
            // of its own.
            const std::size_t ourComma = our[0].rfind(','), theirComma = their[0].rfind(',');
            EXPECT_EQ(our[0].substr(ourComma + 1), their[0].substr(theirComma + 1)); // the number
            // Where VDR's name for the channel differs from the one in the dvbv5 file, the library
            // has only seen the latter, and the two name parts cannot be expected to agree; the
            // number has been checked already.
            if (VdrChannelName(*channels[i], sAnsiCodePage{}) == dvbv5Names[i]) {
                EXPECT_EQ(our[0].substr(0, ourComma), their[0].substr(0, theirComma));
                ++namesCompared;
            }
            if (list.GetAirMode() == kAirModeAntenna && AntennaBandwidth(BandwidthOf(*channels[i])) == 0) {
                // The dvbv5 file holds 6, 7 and 8 MHz only: the library writes B999 for the rest.
                EXPECT_EQ(their[2].compare(0, 4, "B999"), 0);
                // Takes off the four characters of "B999", so that the rest of the parameter
                // string can still be compared as a whole.
                their[2].erase(0, 4);
                // Ours carries the real bandwidth if VDR has a number for it: a number 5 makes the
                // prefix "B5", and two characters are checked and removed. Without a number the
                // prefix is empty, the check holds trivially and nothing is erased.
                const std::optional<int> number = VdrBandwidthNumber(BandwidthOf(*channels[i]));
                const std::string ourB = number ? "B" + std::to_string(*number) : "";
                EXPECT_EQ(our[2].compare(0, ourB.size(), ourB), 0);
                our[2].erase(0, ourB.size());
            }
            EXPECT_EQ(our[8], channels[i]->IsScrambled() ? "FFFF" : "0");
            EXPECT_EQ(their[8], "0");
            // The first and the ninth column have been judged on their own above; emptied on both
            // sides, they let one comparison of the vectors cover all the remaining columns.
            our[0] = their[0] = our[8] = their[8] = "";
            EXPECT_EQ(our, their);
        }
        EXPECT_GT(namesCompared, 0);
    }

    // This program's zap lines are the library's of its dvbv5 channel file
    // (an antenna bandwidth the dvbv5 file cannot hold: BANDWIDTH_AUTO
    // there), and the library reads every one of them back.
    void ExpectZapLinesOfTheLibrary(const char* system)
    {
        const std::string zap =
            ZapChannelsText(*list.GetNetwork(0), list.GetAirMode(), sChannelFilter(), sAnsiCodePage{});
        std::string expected = Convert(Write(kDvbv5ChannelFormat), "dvbv5", "zap", std::string("-s ") + system);
        const std::vector<const cChannel*> channels = Channels();
        // Puts the scan's bandwidths into the library's lines, going through the channels in file
        // order and replacing the first BANDWIDTH_AUTO still left. A channel that keeps that word
        // must therefore come after those that replace it, or a later replacement would land in
        // its line; a new entry in the antenna fixture has to respect this.
        for (const cChannel* channel : channels) {
            const std::string name = ZapBandwidthName(BandwidthOf(*channel));
            if (list.GetAirMode() == kAirModeAntenna && AntennaBandwidth(BandwidthOf(*channel)) == 0 &&
                name != "BANDWIDTH_AUTO") {
                const std::size_t at = expected.find("BANDWIDTH_AUTO");
                ASSERT_NE(at, std::string::npos);
                // 14 is the length of "BANDWIDTH_AUTO"; the new name may be shorter or longer.
                expected.replace(at, 14, name);
            }
        }
        EXPECT_EQ(zap, expected);

        // The way back starts from this program's own lines. The delivery system is given again,
        // since a zap line does not name it.
        const std::vector<sDvbv5Entry> back = ParseDvbv5(Convert(zap, "zap", "dvbv5", std::string("-s ") + system));
        ASSERT_EQ(back.size(), channels.size());
        const std::vector<std::string> names = Dvbv5ChannelNames(channels, sAnsiCodePage{});
        for (std::size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].name, names[i]);
            // at() throws when the key is missing, which fails the test, whereas operator[] would
            // quietly add an empty value.
            EXPECT_EQ(back[i].keys.at("FREQUENCY"), std::to_string(channels[i]->GetFrequency()));
            if (list.GetAirMode() == kAirModeCable) {
                EXPECT_EQ(back[i].keys.at("MODULATION"), Dvbv5ModulationName(StreamOf(*channels[i]).GetModulation()));
                EXPECT_EQ(back[i].keys.at("SYMBOL_RATE"), std::to_string(StreamOf(*channels[i]).GetSymbolRate()));
            } else {
                // The scan's bandwidth itself is expected here, not what AntennaBandwidth makes of
                // it: the zap line has carried it, so 5000000 must come back as "5000000".
                EXPECT_EQ(back[i].keys.at("BANDWIDTH_HZ"), std::to_string(BandwidthOf(*channels[i])));
            }
        }
    }

    // Finds a channel's transponder by frequency alone, to get at the modulation, symbol rate and
    // bandwidth. This is enough as long as a fixture uses a frequency with one set of tuning
    // values only, as both do: the two cable channels at 450 MHz share theirs.
    const cTransportStream& StreamOf(const cChannel& channel)
    {
        for (const auto& stream : Streams()) {
            if (stream->GetFrequency() == channel.GetFrequency()) {
                return *stream;
            }
        }
        // There is no transponder to refer to for a channel that is not of this list, so the
        // function ends in an exception rather than a return.
        throw std::logic_error("no transponder");
    }
    int32_t BandwidthOf(const cChannel& channel) { return StreamOf(channel).GetBandwidth(); }

    // Keeps empty columns, so that positions stay fixed: "a::b" gives "a", "" and "b". What
    // follows the last colon is a column even when empty, and a line without a colon is one
    // column.
    static std::vector<std::string> SplitColumns(const std::string& line)
    {
        std::vector<std::string> columns;
        std::size_t start = 0;
        for (std::size_t end; (end = line.find(':', start)) != std::string::npos; start = end + 1) {
            columns.push_back(line.substr(start, end - start));
        }
        columns.push_back(line.substr(start));
        return columns;
    }

    // Each Convert reads its result back into a string before it returns, so later calls may reuse
    // the same file names here.
    cTempFolder folder;
    // Empty until a derived constructor adds channels. The helpers dereference network 0 without a
    // check, so at least one channel must be there before they are called.
    cChannelList list;
};

class CableRoundTrip : public DvbFormatConvert {
protected:
    // Every modulation code the scan may hold, two symbol rates, and names
    // with the characters the formats treat specially.
    CableRoundTrip()
    {
        // Nine channels on eight frequencies, 450 MHz being used by the first and the eighth. The
        // table is not in frequency order, so a test must take its expectations from Streams() or
        // Channels(), never from the position of a row here.
        const std::tuple<int32_t, uint8_t, int32_t, const char*, bool> channels[] = {
            {450000000, 6, 6900000, "Das Erste HD", false},
            {330000000, 2, 6875000, "Sixteen # QAM", false},
            {338000000, 3, 6900000, "Thirty-two", true},
            {346000000, 4, 6900000, "[Sixty-four]", false},
            {354000000, 5, 6111000, "a]b", true},
            {362000000, 0, 6900000, "No code", false},
            {370000000, 9, 6900000, "Code 9 ; x = y", true},
            {450000000, 6, 6900000, "  Spaces  ", false},
            {378000000, 6, 6900000, "caf\xe9", false},
        };
        int32_t number = 1;
        for (const auto& [frequency, modulation, symbolRate, name, radio] : channels) {
            // The same id and name in every call keep all channels in the one network the helpers
            // look at. The numbers run from 1 to 9 in table order, and the id 1234 is what the
            // channel file test expects as NETWORK_ID.
            list.AddChannel(1234, "Kabel", 3, frequency, modulation, symbolRate, 8000000, name, number++, false, radio);
        }
    }
};

// The initial-tuning spelling of what the scan holds.
std::string CableLine(const cTransportStream& stream)
{
    // The second row of the cable table gives "C 330000000 6875000 NONE " and then the name of
    // modulation code 2; NONE stands where the line has its inner code rate.
    return "C " + std::to_string(stream.GetFrequency()) + " " + std::to_string(stream.GetSymbolRate()) + " NONE " +
           InitialTuningModulationName(stream.GetModulation());
}

// Checks each half of the trip on its own: first the library's reading of this program's scan
// file, as exact lines, then the library's own lines turned back into dvbv5. A failure thus shows
// in which direction a value was lost.
TEST_F(CableRoundTrip, ScanFileToInitialTuningAndBack)
{
    const std::string channelFormat = Convert(Write(kDvbv5ScanFormat), "dvbv5", "channel");
    const std::vector<std::string> lines = TuningLines(channelFormat);
    // The counts must agree before the loop indexes both sides with the same i.
    ASSERT_EQ(lines.size(), Streams().size()) << channelFormat;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], CableLine(*Streams()[i]));
    }

    const std::vector<sDvbv5Entry> back = ParseDvbv5(Convert(channelFormat, "channel", "dvbv5"));
    ASSERT_EQ(back.size(), Streams().size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        const cTransportStream& stream = *Streams()[i];
        EXPECT_EQ(back[i].keys.at("DELIVERY_SYSTEM"), "DVBC/ANNEX_A");
        EXPECT_EQ(back[i].keys.at("FREQUENCY"), std::to_string(stream.GetFrequency()));
        EXPECT_EQ(back[i].keys.at("SYMBOL_RATE"), std::to_string(stream.GetSymbolRate()));
        EXPECT_EQ(back[i].keys.at("MODULATION"), Dvbv5ModulationName(stream.GetModulation()));
    }
}

// Here the library reads this program's initial-tuning text directly, where the test above had it
// read the lines it wrote itself.
TEST_F(CableRoundTrip, InitialTuningFileToScanFile)
{
    const std::vector<sDvbv5Entry> read = ParseDvbv5(Convert(Write(kInitialTuningFormat), "channel", "dvbv5"));
    ASSERT_EQ(read.size(), Streams().size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const cTransportStream& stream = *Streams()[i];
        EXPECT_EQ(read[i].keys.at("FREQUENCY"), std::to_string(stream.GetFrequency()));
        EXPECT_EQ(read[i].keys.at("SYMBOL_RATE"), std::to_string(stream.GetSymbolRate()));
        EXPECT_EQ(read[i].keys.at("MODULATION"), Dvbv5ModulationName(stream.GetModulation()));
        // The NONE of the tuning line must arrive as a value of its own, not be dropped or taken
        // for AUTO.
        EXPECT_EQ(read[i].keys.at("INNER_FEC"), "NONE");
    }
}

// Converting from dvbv5 to dvbv5 makes the library parse the channel file and write it anew, so a
// name or key it misreads comes out changed.
TEST_F(CableRoundTrip, ChannelFileReadAndWrittenByTheLibrary)
{
    const std::vector<sDvbv5Entry> read = ParseDvbv5(Convert(Write(kDvbv5ChannelFormat), "dvbv5", "dvbv5"));
    std::vector<const cChannel*> channels;
    for (const auto& stream : Streams()) {
        for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
            channels.push_back(stream->GetChannel(i));
        }
    }
    ASSERT_EQ(read.size(), channels.size());
    const std::vector<std::string> names = Dvbv5ChannelNames(channels, sAnsiCodePage{});
    for (std::size_t i = 0; i < read.size(); ++i) {
        const cChannel& channel = *channels[i];
        EXPECT_EQ(read[i].name, names[i]);
        EXPECT_EQ(read[i].keys.at("FREQUENCY"), std::to_string(channel.GetFrequency()));
        // The channel number given in the fixture, which does not follow the order of the file:
        // the two channels at 450 MHz have the numbers 1 and 8.
        EXPECT_EQ(read[i].keys.at("VCHANNEL"), std::to_string(channel.GetChannelNumber()));
        EXPECT_EQ(read[i].keys.at("NETWORK_ID"), "1234");
    }
    // The channel file's tuning keys are those of the scan file.
    const std::vector<std::string> lines = TuningLines(Convert(Write(kDvbv5ChannelFormat), "dvbv5", "channel"));
    ASSERT_EQ(lines.size(), channels.size());
    // Runs on across the transponders, because the channel file repeats the tuning for each
    // channel: the two channels at 450 MHz yield the same line twice.
    std::size_t line = 0;
    for (const auto& stream : Streams()) {
        for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
            EXPECT_EQ(lines[line++], CableLine(*stream));
        }
    }
}

// Five channels, each on a frequency of its own, that differ in bandwidth: three that a dvbv5 file
// can hold (8, 7 and 6 MHz), one that it cannot (5 MHz) and one with none at all. The last two
// lead into the special cases of the VDR and zap comparisons.
class AntennaRoundTrip : public DvbFormatConvert {
protected:
    AntennaRoundTrip()
    {
        const std::tuple<int32_t, int32_t, const char*> channels[] = {
            {474000000, 8000000, "Erstes"},  {482000000, 7000000, "Zweites"}, {490000000, 6000000, "Drittes"},
            {498000000, 5000000, "Viertes"}, {506000000, 0, "Ohne"},
        };
        int32_t number = 1;
        for (const auto& [frequency, bandwidth, name] : channels) {
            // Every channel gets modulation code 4 and symbol rate 0. Neither is expected back:
            // the antenna tests look for QAM/AUTO whatever the code says.
            list.AddChannel(8468, "Antenne", 0, frequency, 4, 0, bandwidth, name, number++, false, false);
        }
    }
};

TEST_F(AntennaRoundTrip, EveryFormatGivesTheScansFrequenciesAndBandwidths)
{
    for (const sTuningFormat* format : {&kDvbv5ScanFormat, &kDvbv5ChannelFormat, &kInitialTuningFormat}) {
        SCOPED_TRACE(format->name);
        // The tool calls the initial-tuning format "channel" and both dvbv5 files "dvbv5".
        // Comparing addresses is enough, as the loop runs over pointers to these very constants.
        const char* from = format == &kInitialTuningFormat ? "channel" : "dvbv5";
        const std::vector<sDvbv5Entry> read = ParseDvbv5(Convert(Write(*format), from, "dvbv5"));
        ASSERT_EQ(read.size(), Streams().size());
        for (std::size_t i = 0; i < read.size(); ++i) {
            const cTransportStream& stream = *Streams()[i];
            EXPECT_EQ(read[i].keys.at("DELIVERY_SYSTEM"), "DVBT");
            EXPECT_EQ(read[i].keys.at("FREQUENCY"), std::to_string(stream.GetFrequency()));
            // What the file can hold of the bandwidth, not the scan's value: for 5000000
            // AntennaBandwidth gives 0, and "0" is expected.
            EXPECT_EQ(read[i].keys.at("BANDWIDTH_HZ"), std::to_string(AntennaBandwidth(stream.GetBandwidth())));
            EXPECT_EQ(read[i].keys.at("MODULATION"), "QAM/AUTO");
            if (format == &kDvbv5ChannelFormat) {
                // Each antenna transponder carries one channel, so entry i is the channel of
                // transponder i.
                EXPECT_EQ(read[i].name, stream.GetChannel(0)->GetName());
            }
        }
    }
}

// Two ways to the same lines: the scan file converted by the library, and the initial-tuning file
// written here. They must agree word for word, bandwidth names and the automatic values included.
TEST_F(AntennaRoundTrip, ScanFileAndInitialTuningLinesAgree)
{
    const std::vector<std::string> fromScan = TuningLines(Convert(Write(kDvbv5ScanFormat), "dvbv5", "channel"));
    const std::vector<std::string> written = TuningLines(Write(kInitialTuningFormat));
    ASSERT_EQ(fromScan.size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(fromScan[i], written[i]);
    }
}

TEST_F(CableRoundTrip, VdrLinesAreTheLibrarysOfTheChannelFile)
{
    ExpectVdrLinesOfTheLibrary();
}

TEST_F(CableRoundTrip, ZapLinesAreTheLibrarysOfTheChannelFileAndReadByIt)
{
    // The name must fit the fixture's delivery system, as it is passed to the tool both when it
    // writes the zap lines and when it reads them.
    ExpectZapLinesOfTheLibrary("DVBC/ANNEX_A");
}

TEST_F(AntennaRoundTrip, VdrLinesAreTheLibrarysOfTheChannelFile)
{
    ExpectVdrLinesOfTheLibrary();
}

TEST_F(AntennaRoundTrip, ZapLinesAreTheLibrarysOfTheChannelFileAndReadByIt)
{
    ExpectZapLinesOfTheLibrary("DVBT");
}

} // namespace

// The files the dvbv5 library's converter writes from the project's dvbv5
// files, and the example files Debian's vdr and kaffeine packages ship
// (scripts/debian-samples.sh unpacks them), are told by their content.
TEST(GuessFormatOfRealFiles, WhatOtherProgramsWrite)
{
    cTempFolder folder;
    const struct {
        const char* input;
        const char* options;
        const char* format;
    } conversions[] = {
        {"cable-channels.conf", "-O ZAP -s DVBC/ANNEX_A", "zap"},
        {"antenna-channels.conf", "-O ZAP -s DVBT", "zap"},
        {"cable-channels.conf", "-O VDR", "vdr"},
        {"antenna-channels.conf", "-O VDR", "vdr"},
        {"cable-scan.conf", "-O CHANNEL", "channels"},
    };
    for (const auto& conversion : conversions) {
        const std::string out = folder.File("converted");
        const std::string command = std::string("dvb-format-convert -I DVBV5 ") + conversion.options + " '" +
                                    TESTDATA_DIR + "/" + conversion.input + "' '" + out + "' >/dev/null 2>&1";
        // Must stop the test: the output path is the same in every round, and after a failed
        // command the text of the round before could be judged in its place.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string text = ReadWholeFile(out).value_or("");
        // The second argument tells GuessFormat that the text is the whole file and not only its
        // head.
        EXPECT_EQ(GuessFormat(text, true).format, conversion.format) << command << "\n" << text;
    }
    const std::string samples = KELVARRO_DEBIAN_SAMPLES;
    const struct {
        const char* path;
        const char* format;
    } shipped[] = {
        {"/vdr/usr/share/vdr/channels.conf-examples/channels.conf.cable", "vdr"},
        {"/vdr/usr/share/vdr/channels.conf-examples/channels.conf.terr", "vdr"},
        {"/vdr/usr/share/vdr/channels.conf-examples/channels.conf.sat", "vdr"},
        {"/kaffeine/usr/share/kaffeine/scanfile.dvb", "kaffeine"},
    };
    for (const auto& file : shipped) {
        const std::optional<std::string> text = ReadWholeFile(samples + file.path);
        ASSERT_TRUE(text) << samples + file.path << " (scripts/debian-samples.sh unpacks it)";
        // Judged as a reader of large files would do it, from the first kFormatGuessHeadBytes
        // only; for a longer file the second argument is false, as the text may then break off in
        // the middle of a line.
        EXPECT_EQ(GuessFormat(text->substr(0, kFormatGuessHeadBytes), text->size() <= kFormatGuessHeadBytes).format,
                  file.format)
            << file.path;
    }
}

namespace {

// What a reader made of a text, copied into plain values that can be compared after the list they
// came from is gone.
struct sRead {
    bool ok = false;
    sReadMessage error;
    std::vector<sReadMessage> warnings;
    std::vector<std::tuple<int32_t, int, int32_t, int32_t>> transponders; // with a channel; sorted
    unsigned channels = 0;
};

// Runs any of the readers with default options on a fresh list and gathers the transponders of all
// its networks, so the result does not depend on how a format divides its channels into networks.
sRead ReadWith(FormatReader reader, const std::string& text)
{
    cChannelList list;
    sRead read;
    read.ok = reader(text, sReadOptions(), list, read.warnings, read.error);
    for (unsigned n = 0; n < list.GetNetworkCount(); ++n) {
        for (const auto& stream : list.GetNetwork(n)->GetTransportStreams()) {
            read.transponders.emplace_back(stream->GetFrequency(), stream->GetModulation(), stream->GetSymbolRate(),
                                           stream->GetBandwidth());
        }
    }
    std::sort(read.transponders.begin(), read.transponders.end());
    // unique drops only equal neighbours, so it needs the sort before it; the sorted order is also
    // what std::includes requires of both sides later.
    read.transponders.erase(std::unique(read.transponders.begin(), read.transponders.end()), read.transponders.end());
    read.channels = list.GetChannelCount();
    return read;
}

} // namespace

// What dvb-format-convert writes as VDR and zap lines of dvbv5 files (the
// project's and the community's, with their real code rates and guard
// intervals) is read as the dvbv5 reader reads the dvbv5 file itself:
// transponders of the dvbv5 file, a channel for each line.
TEST(RealFilesRead, TheLibrarysVdrAndZapLinesOfDvbv5Files)
{
    cTempFolder folder;
    const struct {
        std::string path;
        const char* system; // for the zap lines; nullptr: the library cannot write them of this file
    } files[] = {
        {TESTDATA_DIR "/cable-channels.conf", "DVBC/ANNEX_A"}, {TESTDATA_DIR "/antenna-channels.conf", "DVBT"},
        {"/usr/share/dvb/dvb-c/nl-Ziggo", "DVBC/ANNEX_A"},     {"/usr/share/dvb/dvb-c/ch-Rega-Sense", nullptr},
        {"/usr/share/dvb/dvb-t/es-Sevilla", "DVBT"},           {"/usr/share/dvb/dvb-t/fi-Ahtari", nullptr},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        const std::optional<std::string> dvbv5 = ReadWholeFile(file.path);
        ASSERT_TRUE(dvbv5) << "(dtv-scan-tables comes with dvb-tools: scripts/install-deps.sh installs it)";
        const sRead expected = ReadWith(ReadDvbv5File, *dvbv5);
        ASSERT_TRUE(expected.ok);
        // VDR lines are tried for every file; the zap conversion joins them only where a delivery
        // system is given.
        std::vector<std::pair<std::string, FormatReader>> conversions = {{"-O VDR", ReadVdrFile}};
        if (file.system != nullptr) {
            conversions.emplace_back(std::string("-O ZAP -s ") + file.system, ReadZapFile);
        }
        for (const auto& [options, reader] : conversions) {
            SCOPED_TRACE(options);
            const std::string out = folder.File("converted");
            const std::string command =
                "dvb-format-convert -I DVBV5 " + options + " '" + file.path + "' '" + out + "' >/dev/null 2>&1";
            // Stops here on failure, since the file left by the previous conversion has the same
            // name and would be read instead.
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
            const std::string text = ReadWholeFile(out).value_or("");
            const sRead read = ReadWith(reader, text);
            ASSERT_TRUE(read.ok) << read.error.line << ": " << read.error.text << "\n" << text;
            // The message is evaluated only when the check fails, so warnings[0] is never touched
            // on an empty vector.
            EXPECT_TRUE(read.warnings.empty()) << read.warnings[0].text;
            // The library writes the named entries alone (not the scan file's [CHANNEL]s).
            EXPECT_FALSE(read.transponders.empty());
            // A subset and not equality: a transponder of the dvbv5 file without a named entry is
            // missing from the library's lines, but none may appear that the dvbv5 file does not
            // have.
            EXPECT_TRUE(std::includes(expected.transponders.begin(), expected.transponders.end(),
                                      read.transponders.begin(), read.transponders.end()))
                << text;
            // Each line ends in a newline and must have become one channel, so none was skipped or
            // merged without notice.
            EXPECT_EQ(read.channels, static_cast<unsigned>(std::count(text.begin(), text.end(), '\n')));
        }
    }
}

// VDR's own example files as Debian's vdr package ships them: the cable and
// antenna ones read whole, the satellite one left out line by line in
// warnings of one kind, so that a program can count them.
TEST(RealFilesRead, VdrsExampleFiles)
{
    const std::string folder = std::string(KELVARRO_DEBIAN_SAMPLES) + "/vdr/usr/share/vdr/channels.conf-examples/";
    for (const char* name : {"channels.conf.cable", "channels.conf.terr", "channels.conf.sat"}) {
        SCOPED_TRACE(name);
        const std::optional<std::string> text = ReadWholeFile(folder + name);
        ASSERT_TRUE(text) << "(scripts/debian-samples.sh unpacks it)";
        std::size_t channelLines = 0;
        for (const std::string& line : TuningLines(*text)) {
            // Lines that begin with a colon are group headings, not channels. TuningLines has
            // dropped the empty lines, so line[0] exists.
            channelLines += line[0] != ':' ? 1 : 0;
        }
        cChannelList list;
        std::vector<sReadMessage> warnings;
        sReadMessage error;
        ASSERT_TRUE(ReadVdrFile(*text, sReadOptions(), list, warnings, error)) << error.line << ": " << error.text;
        if (std::string(name) == "channels.conf.sat") {
            EXPECT_EQ(list.GetNetworkCount(), 0u);
            // One warning for each channel line, so nothing is left out silently, and the reader
            // still succeeds though the list stays empty.
            ASSERT_EQ(warnings.size(), channelLines);
            for (const sReadMessage& warning : warnings) {
                EXPECT_EQ(warning.kind, "channels of source S19.2E") << warning.line << ": " << warning.text;
            }
            continue;
        }
        EXPECT_TRUE(warnings.empty()) << warnings[0].line << ": " << warnings[0].text;
        EXPECT_EQ(list.GetChannelCount(), channelLines);
        EXPECT_EQ(list.GetAirMode(), std::string(name) == "channels.conf.cable" ? kAirModeCable : kAirModeAntenna);
    }
    // The first cable line, "Das Erste:410:M64:C:6900:101:102:104:0:28106:0:0:0", in MHz.
    cChannelList cable;
    std::vector<sReadMessage> warnings;
    sReadMessage error;
    ASSERT_TRUE(ReadVdrFile(ReadWholeFile(folder + "channels.conf.cable").value_or(""), sReadOptions(), cable, warnings,
                            error));
    const cChannel& first = *cable.GetChannels().front();
    EXPECT_EQ(first.GetName(), "Das Erste");
    // The column says 410 and the list holds Hz, hence 410000000. The line's video PID of 101
    // makes it no radio channel, and its CA of 0 means it is not scrambled.
    EXPECT_EQ(first.GetFrequency(), 410000000);
    EXPECT_FALSE(first.IsRadio());
    EXPECT_FALSE(first.IsScrambled());
}

// Kaffeine's own scan file, as Debian's kaffeine package ships it: its cable
// sections (the first is one) are the networks, each with the transponders of
// the collection's file of its name; every other section is left out.
TEST(KaffeineScanFileOfDebian, EveryCableSectionIsANetworkOfItsTransponders)
{
    const std::string path = std::string(KELVARRO_DEBIAN_SAMPLES) + "/kaffeine/usr/share/kaffeine/scanfile.dvb";
    const std::optional<std::string> text = ReadWholeFile(path);
    ASSERT_TRUE(text) << path << " (scripts/debian-samples.sh unpacks it)";
    std::size_t cableSections = 0, otherSections = 0;
    {
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);) {
            // Counts the headings straight from the text, so the expected numbers do not come from
            // the reader under test. rfind with position 0 matches at the start of the line only.
            cableSections += line.rfind("[dvb-c/", 0) == 0;
            // [date] is in neither count: it is no network, and no warning is expected for it.
            otherSections += line.rfind("[", 0) == 0 && line.rfind("[dvb-c/", 0) != 0 && line != "[date]";
        }
    }
    cChannelList list;
    std::vector<sReadMessage> warnings;
    sReadMessage error;
    ASSERT_TRUE(ReadKaffeineScanFile(*text, sReadOptions(), list, warnings, error)) << error.line << ": " << error.text;
    EXPECT_EQ(list.GetAirMode(), kAirModeCable);
    ASSERT_EQ(list.GetNetworkCount(), cableSections);
    EXPECT_EQ(warnings.size(), otherSections);
    EXPECT_EQ(list.GetNetwork(0)->GetName(), "CNI");
    // The frequencies of a network, as a text to compare.
    const auto frequencies = [](const cNetwork& network) {
        std::vector<int32_t> all;
        for (const auto& stream : network.GetTransportStreams()) {
            all.push_back(stream->GetFrequency());
        }
        // The two files may list the same frequencies in different order; sorted and joined, they
        // compare as sets of lines would, and a failure prints both lists in full.
        std::sort(all.begin(), all.end());
        std::string joined;
        for (const int32_t frequency : all) {
            joined += std::to_string(frequency) + " ";
        }
        return joined;
    };
    int compared = 0;
    for (unsigned n = 0; n < list.GetNetworkCount(); ++n) {
        const cNetwork& network = *list.GetNetwork(n);
        // Ids are given in the order of the sections, beginning at 1.
        EXPECT_EQ(network.GetNetworkId(), int32_t(n + 1));
        EXPECT_GT(network.GetTransportStreamCount(), 0u) << network.GetName();
        // The collection's older lines of the same name, where the installed collection has them.
        for (const char* country : {"at", "be", "ch", "de", "dk", "es", "fi", "fr", "lu", "nl", "no", "se"}) {
            std::string file = network.GetName();
            // A file name has underscores where the section's name has spaces: "A B" is looked for
            // as "at-A_B", then "be-A_B" and so on through the countries.
            std::replace(file.begin(), file.end(), ' ', '_');
            const std::optional<std::string> legacy =
                ReadWholeFile(std::string("/usr/share/dvb/dvb-legacy/dvb-c/") + country + "-" + file);
            // Not every network has such a file, and the section does not tell its country here,
            // so a file that is missing only means trying the next one.
            if (!legacy) {
                continue;
            }
            cChannelList collection;
            std::vector<sReadMessage> ignored;
            ASSERT_TRUE(ReadInitialTuningFile(*legacy, sReadOptions(), collection, ignored, error));
            EXPECT_EQ(frequencies(network), frequencies(*collection.GetNetwork(0))) << network.GetName();
            ++compared;
            // A network is compared once, with the first country that has a file of its name.
            break;
        }
    }
    // Missing files are skipped without a failure, so this bound keeps the test from passing where
    // the collection is absent or the names no longer match.
    EXPECT_GT(compared, 30);
}
