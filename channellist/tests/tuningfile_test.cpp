// The tuning files of Linux DVB programs: golden files of a small cable and a
// small antenna scan, the spelling tables, the channel names, the transponders
// left out and the copy of a scan without them.
#include <gtest/gtest.h>

#include <tuple>

#include "channellist/formats/dvbv5names.h"
#include "channellist/formats/antennanames.h"
#include "channellist/tests/testsupport.h"
#include "channellist/formats/tunablecopy.h"
#include "channellist/formats/tuningfilewriter.h"

namespace {

// The date is handed in here rather than read from the clock, so the tests of this file need no
// cFixedDate, and a golden file compares equal on whatever day they run.
const sLocalDate kDate{4, 10, 2010};
const sListDescription kExample{"Anysee viewer", "1.00", "Example", 1234, sAnsiCodePage{}};

// The example network and, below its frequencies, a transponder of unknown
// modulation with a name that holds the dvbv5 reader's ']' and '#', and an
// untunable transponder at 0 Hz.
void AddCableScan(cChannelList& list)
{
    AddExampleChannels(list);
    // Modulation code 0 is one of those without a name of its own, so it is written as automatic.
    // The rate and the frequency are valid, which keeps this transponder in the files. The channel
    // is encrypted, and the filter test below counts on that.
    list.AddChannel(1234, "Example", 3, 306000000, 0, 6875000, 8000000, "[Delta] # 1", 9, true, false);
    // Everything but the frequency is that of a good cable transponder, so 0 Hz is the sole reason
    // it is left out.
    list.AddChannel(1234, "Example", 3, 0, 4, 6900000, 8000000, "Nowhere", 10, false, false);
}

// Three antenna transponders of 8, 7 and 5 MHz, the last written as automatic.
void AddAntennaScan(cChannelList& list)
{
    // The symbol rate is 0 in all three, as an antenna transponder needs none to be tunable. They
    // are added neither by frequency nor by channel number, so the golden files also pin down the
    // order of the entries.
    list.AddChannel(8468, "Antenne", 0, 714000000, 0, 0, 7000000, "Radio Eins", 20, false, true);
    list.AddChannel(8468, "Antenne", 0, 522000000, 0, 0, 8000000, "Erstes", 1, false, false);
    list.AddChannel(8468, "Antenne", 0, 538000000, 0, 0, 5000000, "Zweites", 2, false, false);
}

// Writes the first network of the list, which must exist, as GetNetwork(0) is dereferenced
// unchecked. The pointers in leftOut refer to transponders of the list, so a caller reads them
// while its list still lives.
std::string Write(cChannelList& list, const sTuningFormat& format, std::vector<const cTransportStream*>& leftOut,
                  const sChannelFilter& filter = sChannelFilter())
{
    // The name and number of the network are taken from the list itself, so the description fits
    // any scan a test builds. The empty code page has no lead bytes: each byte counts as one
    // character.
    const sListDescription description{"Anysee viewer", "1.00", list.GetNetwork(0)->GetName(),
                                       list.GetNetwork(0)->GetNetworkId(), sAnsiCodePage{}};
    const auto text =
        TuningFileText(*list.GetNetwork(0), list.GetAirMode(), format, description, kDate, filter, leftOut);
    // A refused scan yields no text. The marker in its place equals no tuning file, so an
    // unexpected refusal shows up as a readable mismatch instead of an access to an empty
    // optional.
    return text.value_or("<refused>");
}

// The parameter is a format and the golden file it must produce. The format travels as a pointer,
// so the test uses the very object the program defines.
class CableTuningFiles : public ::testing::TestWithParam<std::tuple<const sTuningFormat*, const char*>> {};

TEST_P(CableTuningFiles, MatchGoldenFileAndLeaveOutTheTransponderAtZeroHertz)
{
    cChannelList list;
    AddCableScan(list);
    std::vector<const cTransportStream*> leftOut;
    EXPECT_EQ(Write(list, *std::get<0>(GetParam()), leftOut), ReadGolden(std::get<1>(GetParam())));
    // ASSERT ends the test here when the count is wrong; with EXPECT the next line would index an
    // empty vector.
    ASSERT_EQ(leftOut.size(), 1u);
    EXPECT_EQ(leftOut[0]->GetFrequency(), 0);
}

INSTANTIATE_TEST_SUITE_P(Formats, CableTuningFiles,
                         ::testing::Values(std::make_tuple(&kDvbv5ScanFormat, "cable-scan.conf"),
                                           std::make_tuple(&kDvbv5ChannelFormat, "cable-channels.conf"),
                                           std::make_tuple(&kInitialTuningFormat, "cable-initial.conf")));

// A fixture of its own is needed because every TEST_P of a suite runs with every parameter of that
// suite: in a shared one the cable scan would also be compared with the antenna golden files.
class AntennaTuningFiles : public ::testing::TestWithParam<std::tuple<const sTuningFormat*, const char*>> {};

TEST_P(AntennaTuningFiles, MatchGoldenFile)
{
    cChannelList list;
    AddAntennaScan(list);
    std::vector<const cTransportStream*> leftOut;
    EXPECT_EQ(Write(list, *std::get<0>(GetParam()), leftOut), ReadGolden(std::get<1>(GetParam())));
    EXPECT_TRUE(leftOut.empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, AntennaTuningFiles,
                         ::testing::Values(std::make_tuple(&kDvbv5ScanFormat, "antenna-scan.conf"),
                                           std::make_tuple(&kDvbv5ChannelFormat, "antenna-channels.conf"),
                                           std::make_tuple(&kInitialTuningFormat, "antenna-initial.conf")));

// A DVB-T transponder of every parameter named and a DVB-T2 one of the same
// frequency with its PLP: each entry in the words of its format, the DVB-T2
// one with its STREAM_ID and its PLP last on the "T2" line.
TEST(TuningFiles, AntennaParametersAndTheDeliverySystemInEachFormatsWords)
{
    cChannelList list;
    // None is a value of its own, distinct from a field left alone: the low code rate and the
    // hierarchy set to None come out as NONE below.
    sAntennaParameters dvbT;
    dvbT.codeRateHigh = eCodeRate::Rate3_4;
    dvbT.codeRateLow = eCodeRate::None;
    dvbT.modulation = eAntennaModulation::Qam64;
    dvbT.transmissionMode = eTransmissionMode::Mode8K;
    dvbT.guardInterval = eGuardInterval::Guard1_16;
    dvbT.hierarchy = eHierarchy::None;
    // The low code rate and the hierarchy keep their defaults here and come out as AUTO.
    sAntennaParameters dvbT2;
    dvbT2.system = eAntennaSystem::DvbT2;
    dvbT2.codeRateHigh = eCodeRate::Rate3_5;
    dvbT2.modulation = eAntennaModulation::Qam256;
    dvbT2.transmissionMode = eTransmissionMode::Mode32K;
    dvbT2.guardInterval = eGuardInterval::Guard19_256;
    // The largest 32-bit unsigned value: a writer that passed it through a signed integer would
    // print -1.
    dvbT2.streamId = 4294967295u;
    list.AddTransponder(1, "Antenne", 0, 177500000, 0, 0, 7000000, dvbT);
    list.AddTransponder(1, "Antenne", 0, 177500000, 0, 0, 7000000, dvbT2);
    // Both transponders share network, frequency and bandwidth, so this makes sure the list has
    // not merged them into one before their entries are compared.
    ASSERT_EQ(list.GetNetwork(0)->GetTransportStreamCount(), 2u);
    std::vector<const cTransportStream*> leftOut;
    // The entries after the header's comments and its empty line.
    const auto body = [](const std::string& text) { return text.substr(text.find("\n\n") + 2); };
    // STREAM_ID stands in the second entry only; the DVB-T entry gets no such key at all, not one
    // with an automatic value.
    EXPECT_EQ(body(Write(list, kDvbv5ScanFormat, leftOut)),
              "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBT\n\tFREQUENCY = 177500000\n\tBANDWIDTH_HZ = 7000000\n"
              "\tCODE_RATE_HP = 3/4\n\tCODE_RATE_LP = NONE\n\tMODULATION = QAM/64\n\tTRANSMISSION_MODE = 8K\n"
              "\tGUARD_INTERVAL = 1/16\n\tHIERARCHY = NONE\n\tINVERSION = AUTO\n\n"
              "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBT2\n\tFREQUENCY = 177500000\n\tBANDWIDTH_HZ = 7000000\n"
              "\tCODE_RATE_HP = 3/5\n\tCODE_RATE_LP = AUTO\n\tMODULATION = QAM/256\n\tTRANSMISSION_MODE = 32K\n"
              "\tGUARD_INTERVAL = 19/256\n\tHIERARCHY = AUTO\n\tSTREAM_ID = 4294967295\n\tINVERSION = AUTO\n\n");
    // The same values in other units and spelling: 7000000 Hz becomes 7MHz, 8K becomes 8k and
    // QAM/64 becomes QAM64. Position alone tells the fields apart, so an unset one still needs its
    // AUTO.
    EXPECT_EQ(body(Write(list, kInitialTuningFormat, leftOut)),
              "T 177500000 7MHz 3/4 NONE QAM64 8k 1/16 NONE\n"
              "T2 177500000 7MHz 3/5 AUTO QAM256 32k 19/256 AUTO 4294967295\n");
    EXPECT_TRUE(leftOut.empty());
}

// A channel file writes each transponder's tuning keys once and copies them
// for its other channels: every entry still holds the keys of its own
// transponder, also where transponders in a row differ in one setting only,
// and in a file written after another.
TEST(TuningFiles, EveryChannelEntryHoldsItsOwnTranspondersKeys)
{
    sAntennaParameters guard;
    guard.guardInterval = eGuardInterval::Guard1_8;
    sAntennaParameters otherGuard = guard;
    otherGuard.guardInterval = eGuardInterval::Guard1_16;
    sAntennaParameters second = guard;
    second.system = eAntennaSystem::DvbT2;
    // One transponder and the pieces of text that must stand in the entry of each of its channels.
    struct sTransponder {
        uint8_t modulation;
        int32_t symbolRate;
        int32_t bandwidth;
        sAntennaParameters antenna;
        std::vector<std::string> lines; // that its channels' entries hold
    };
    const struct {
        const char* what;
        uint8_t airMode;
        std::vector<sTransponder> transponders;
    } kCases[] = {
        {"cable: modulation, then symbol rate",
         3,
         {{4, 6900000, 8000000, {}, {"\tMODULATION = QAM/64\n", "\tSYMBOL_RATE = 6900000\n"}},
          {5, 6900000, 8000000, {}, {"\tMODULATION = QAM/128\n", "\tSYMBOL_RATE = 6900000\n"}},
          {5, 6875000, 8000000, {}, {"\tMODULATION = QAM/128\n", "\tSYMBOL_RATE = 6875000\n"}}}},
        {"antenna: guard interval, system, bandwidth",
         0,
         {{0, 0, 8000000, guard, {"= DVBT\n", "\tGUARD_INTERVAL = 1/8\n", "\tBANDWIDTH_HZ = 8000000\n"}},
          {0, 0, 8000000, otherGuard, {"= DVBT\n", "\tGUARD_INTERVAL = 1/16\n", "\tBANDWIDTH_HZ = 8000000\n"}},
          {0, 0, 8000000, second, {"= DVBT2\n", "\tGUARD_INTERVAL = 1/8\n", "\tBANDWIDTH_HZ = 8000000\n"}},
          {0, 0, 7000000, second, {"= DVBT2\n", "\tGUARD_INTERVAL = 1/8\n", "\tBANDWIDTH_HZ = 7000000\n"}}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        cChannelList list;
        // Runs on across the transponders, so that each name is unique in the file and the number
        // alone leads back to the transponder. After the loop it is one more than the last channel
        // number.
        int32_t number = 1;
        for (const sTransponder& t : c.transponders) {
            cTransportStream* stream =
                list.AddTransponder(1, "Net", c.airMode, 362000000, t.modulation, t.symbolRate, t.bandwidth, t.antenna);
            // Two channels each: the first entry makes the writer spell out the keys, the second
            // shows that the repeated ones belong to the same transponder.
            for (int i = 0; i < 2; ++i, ++number) {
                list.AddChannelTo(1, *stream, "TV " + std::to_string(number), number, false, false);
            }
        }
        // All transponders of a case sit on 362 MHz. Were two of them merged, the channel numbers
        // would no longer lead to the right row.
        ASSERT_EQ(list.GetNetwork(0)->GetTransportStreamCount(), c.transponders.size());
        std::vector<const cTransportStream*> leftOut;
        // The second run would reveal keys kept from the last transponder of the first file.
        for (int run = 0; run < 2; ++run) {
            const std::string channels = Write(list, kDvbv5ChannelFormat, leftOut);
            for (int32_t n = 1; n < number; ++n) {
                // The closing bracket and the line end belong to the search, so that a name is not
                // found as the beginning of a longer one.
                const std::size_t at = channels.find("[TV " + std::to_string(n) + "]\n");
                ASSERT_NE(at, std::string::npos) << channels;
                // The entry is cut at its empty line; otherwise a line of a later entry could
                // satisfy the check. For an entry without one, the length exceeds the rest and
                // substr stops at the end of the text.
                const std::string entry = channels.substr(at, channels.find("\n\n", at) - at);
                // Two channels per transponder: numbers 1 and 2 give index 0, 3 and 4 give 1, 7
                // and 8 give 3.
                for (const std::string& line : c.transponders[static_cast<std::size_t>(n - 1) / 2].lines) {
                    // The expected pieces end with a line feed, so "= DVBT" is not found in "=
                    // DVBT2", nor a value in a longer one that starts alike.
                    EXPECT_NE(entry.find(line), std::string::npos) << "channel " << n << " lacks " << line << entry;
                }
            }
        }
    }
}

TEST(TuningFiles, ChannelFileTakesOnlyTheChannelsTheFilterAccepts)
{
    cChannelList list;
    AddCableScan(list);
    std::vector<const cTransportStream*> leftOut;
    sChannelFilter freeTv;
    freeTv.radio = false;
    freeTv.freeToAirOnly = true;
    const std::string text = Write(list, kDvbv5ChannelFormat, leftOut, freeTv);
    EXPECT_NE(text.find("[Alpha]\n"), std::string::npos);
    EXPECT_EQ(text.find("[Beta]"), std::string::npos);  // encrypted
    EXPECT_EQ(text.find("[Gamma]"), std::string::npos); // radio
    // Searched without brackets, because those of the name are written as parentheses: the heading
    // would be "[(Delta) # 1]", and a search for "[Delta]" would pass even if the channel were
    // there.
    EXPECT_EQ(text.find("Delta"), std::string::npos);   // encrypted
}

TEST(TuningFiles, ScansOfNeitherCableNorAntennaAreRefused)
{
    // The loop variable is an int so that a failure prints the number; a uint8_t would be streamed
    // as a character.
    for (const int airMode : {1, 2, 4}) {
        cChannelList list;
        // Frequency and symbol rate are those of a tunable cable transponder, so the air mode
        // alone causes the refusal.
        list.AddChannel(1, "N", static_cast<uint8_t>(airMode), 362000000, 4, 6900000, 8000000, "A", 1, false, false);
        std::vector<const cTransportStream*> leftOut;
        EXPECT_EQ(Write(list, kDvbv5ScanFormat, leftOut), "<refused>") << airMode;
    }
}

TEST(TuningFiles, UntunableTransponders)
{
    struct sCase {
        int32_t frequency;
        int32_t symbolRate;
        int8_t airMode;
        bool tunable;
    };
    const sCase cases[] = {
        {362000000, 6900000, kAirModeCable, true},
        {0, 6900000, kAirModeCable, false},
        {-8, 6900000, kAirModeCable, false},
        {362000000, 0, kAirModeCable, false},
        {362000000, -1, kAirModeCable, false},
        {474000000, 0, kAirModeAntenna, true},
        {0, 0, kAirModeAntenna, false},
        {INT32_MIN, 6900000, kAirModeAntenna, false},
    };
    // Cable needs a frequency and a symbol rate above zero, antenna only the frequency: a rate of
    // 0 fails at 362 MHz on cable but passes at 474 MHz on antenna.
    for (const sCase& c : cases) {
        const cTransportStream stream(c.frequency, 4, c.symbolRate, 8000000);
        EXPECT_EQ(IsTunable(stream, c.airMode), c.tunable) << c.frequency << " " << c.symbolRate;
    }
}

TEST(TuningFiles, SpellingOfModulationAndBandwidth)
{
    // The index is the modulation code: 2 to 6 stand for 16 to 256 QAM, while 0, 1 and 7 have no
    // name and fall back to automatic.
    const char* const dvbv5[] = {"QAM/AUTO", "QAM/AUTO", "QAM/16",  "QAM/32",
                                 "QAM/64",   "QAM/128",  "QAM/256", "QAM/AUTO"};
    const char* const initial[] = {"AUTO", "AUTO", "QAM16", "QAM32", "QAM64", "QAM128", "QAM256", "AUTO"};
    for (uint8_t code = 0; code < 8; ++code) {
        EXPECT_STREQ(Dvbv5ModulationName(code), dvbv5[code]);
        EXPECT_STREQ(InitialTuningModulationName(code), initial[code]);
    }
    // A code far beyond the table must give the fallback too, not a read past its end.
    EXPECT_STREQ(Dvbv5ModulationName(255), "QAM/AUTO");
    EXPECT_EQ(AntennaBandwidth(6000000), 6000000);
    EXPECT_EQ(AntennaBandwidth(8000000), 8000000);
    // The argument is in hertz, so 8 is no bandwidth of 8 MHz. The result 0 stands for a width
    // that cannot be named.
    EXPECT_EQ(AntennaBandwidth(8), 0);
    EXPECT_EQ(AntennaBandwidth(-7000000), 0);
}

// Names as a channel file writes them, one channel at a time: what the
// dvbv5 reader or GLib's key-file parser would cut, drop or refuse.
TEST(Dvbv5ChannelNames, EachNameReadsBackAsWritten)
{
    const struct {
        // A std::string and not a char pointer, as one name holds a zero byte; its length of 9 is
        // given so that the text does not end there.
        std::string name;
        // Goes into the substitute for an empty name, in MHz rounded to two places: 474166667
        // gives 474.17 and 306005000 gives 306.01.
        int32_t frequency;
        // Follows the '#' of a substitute name and of a bare "channel", also when it is zero or
        // negative.
        int32_t number;
        // Line breaks and tabs become one space each, so CR LF leaves two; other control
        // characters vanish, and blanks at the ends are trimmed. Trimming comes before the test
        // for the word "channel", as " channel " shows. That word alone, in any case, is the
        // heading of a scan entry and so gets a number; "Channel 5" stays.
        std::string written;
    } cases[] = {
        {"Das Erste HD", 330000000, 1, "Das Erste HD"},
        {"a]b[c]", 330000000, 1, "a)b(c)"},
        {"one\r\ntwo\nthree\tfour", 330000000, 1, "one  two three four"},
        {std::string("z\0y\x01\x1b[2J\x7f", 9), 330000000, 1, "zy(2J"},
        {"  Arte  ", 330000000, 1, "Arte"},
        {" \t\r\n", 330000000, 1, "330.00MHz#1"},
        {"", 113000000, 7, "113.00MHz#7"},
        {"", 474166667, -3, "474.17MHz#-3"},
        {"", 306005000, 0, "306.01MHz#0"},
        {"CHANNEL", 330000000, 12, "CHANNEL #12"},
        {" channel ", 330000000, 4, "channel #4"},
        {"cHaNnEl", 330000000, 4, "cHaNnEl #4"},
        {"Channel 5", 330000000, 4, "Channel 5"},
        {"My Channel", 330000000, 4, "My Channel"},
        {"Sixteen # QAM ; x = y", 330000000, 4, "Sixteen # QAM ; x = y"},
        {"News: 20:15", 330000000, 4, "News. 20.15"},
        {"caf\xc3\xa9 \xc2\x85", 330000000, 4, "caf\xc3\xa9 \xc2\x85"},
    };
    for (const auto& c : cases) {
        cChannelList list;
        list.AddChannel(1, "N", 3, c.frequency, 6, 6900000, 8000000, c.name, c.number, false, false);
        EXPECT_EQ(Dvbv5ChannelName(*list.GetNetwork(0)->GetTransportStream(0)->GetChannel(0), sAnsiCodePage{}),
                  c.written)
            << c.name;
    }
}

// In a double-byte code page the second byte of a character may be '[' or
// ']' (0x83 0x5B and 0x83 0x5D are katakana in 932): only characters of one
// byte are written otherwise, and only their letters compared without case.
TEST(Dvbv5ChannelNames, DoubleByteCharactersStayWhole)
{
    const sAnsiCodePage japanese{{{0x81, 0x9F}, {0xE0, 0xFC}}}; // 932
    cChannelList list;
    // The second bytes 0x61 and 0x41 are 'a' and 'A' when read alone. A comparison by bytes would
    // take the second name for a duplicate of the third, but only the fourth repeats a name and
    // gets " (2)".
    for (const char* name : {"\x83\x5B[\x83\x5D]: \x83\x41", "\x83\x61", "\x83\x41", "\x83\x41"}) {
        // One frequency and the same settings for all names put the channels into a single
        // transponder, the one read below.
        list.AddChannel(1, "N", 3, 330000000, 6, 6900000, 8000000, name, 2, false, false);
    }
    const cTransportStream& stream = *list.GetNetwork(0)->GetTransportStream(0);
    std::vector<const cChannel*> channels;
    for (unsigned i = 0; i < stream.GetChannelCount(); ++i) {
        channels.push_back(stream.GetChannel(i));
    }
    const std::vector<std::string> written = {"\x83\x5B(\x83\x5D). \x83\x41", "\x83\x61", "\x83\x41", "\x83\x41 (2)"};
    EXPECT_EQ(Dvbv5ChannelNames(channels, japanese), written);
    // Read by single bytes, the same names would lose their katakana.
    EXPECT_NE(Dvbv5ChannelNames(channels, sAnsiCodePage{})[0], written[0]);
}

// Entries of one name, compared without regard to case, are numbered in
// file order; a number never takes the name another channel has.
TEST(Dvbv5ChannelNames, EntriesOfOneNameAreToldApart)
{
    const std::vector<std::string> names = {"ZDF", "Arte", "zdf", "ZDF (2)", "ZDF", "", "", "Channel", "CHANNEL #3"};
    // "zdf" repeats "ZDF", but "ZDF (2)" is the fourth channel's own name, so it becomes "zdf (3)"
    // and the next "ZDF" becomes "ZDF (4)". Substitutes take part as well: the bare "Channel"
    // turns into "Channel #3", and the last name, equal to it but for case, has to give way.
    const std::vector<std::string> written = {"ZDF",           "Arte",        "zdf (3)",         "ZDF (2)",
                                              "ZDF (4)",       "330.00MHz#3", "330.00MHz#3 (2)", "Channel #3",
                                              "CHANNEL #3 (2)"};
    cChannelList list;
    for (const std::string& name : names) {
        list.AddChannel(1, "N", 3, 330000000, 6, 6900000, 8000000, name, 3, false, false);
    }
    std::vector<const cChannel*> channels;
    const cTransportStream& stream = *list.GetNetwork(0)->GetTransportStream(0);
    for (unsigned i = 0; i < stream.GetChannelCount(); ++i) {
        channels.push_back(stream.GetChannel(i));
    }
    EXPECT_EQ(Dvbv5ChannelNames(channels, sAnsiCodePage{}), written);
}

TEST(TunableCopy, LeavesOutUntunableTranspondersAndKeepsEveryOrder)
{
    cChannelList scan;
    AddCableChannel(scan, 7, 378000000, 5, "Late");
    AddCableChannel(scan, 1234, 362000000, 2, "Beta");
    // The name "Seven" is given with this channel only, which is not copied itself; the copy must
    // still carry it.
    scan.AddChannel(7, "Seven", 3, 0, 4, 6900000, 8000000, "Zero Hz", 1, false, false);
    scan.AddChannel(1234, "", 3, 370000000, 5, 0, 8000000, "No rate", 3, false, true);
    AddCableChannel(scan, 1234, 362000000, 1, "Alpha");
    scan.AddChannel(99, "Gone", 3, -5, 4, 6900000, 8000000, "Negative", 4, false, false);

    cChannelList copy;
    // The result describes the transponders by value, with network, settings and number of
    // channels lost, in the order of the scan.
    const std::vector<sLeftOutTransponder> leftOut = CopyTunableChannels(scan, copy);
    ASSERT_EQ(leftOut.size(), 3u);
    EXPECT_EQ(std::make_tuple(leftOut[0].networkId, leftOut[0].frequency, leftOut[0].channelCount),
              std::make_tuple(7, 0, 1u));
    EXPECT_EQ(std::make_tuple(leftOut[1].networkId, leftOut[1].symbolRate), std::make_tuple(1234, 0));
    EXPECT_EQ(leftOut[2].networkId, 99);

    EXPECT_EQ(copy.GetAirMode(), 3);
    ASSERT_EQ(copy.GetNetworkCount(), 2u); // network 99 had no tunable transponder
    EXPECT_EQ(copy.GetNetwork(0)->GetNetworkId(), 7);
    EXPECT_EQ(copy.GetNetwork(0)->GetName(), "Seven");
    EXPECT_EQ(copy.GetNetwork(1)->GetNetworkId(), 1234);
    EXPECT_EQ(copy.GetNetwork(1)->GetTransportStreamCount(), 1u);
    ASSERT_EQ(copy.GetChannelCount(), 3u);
    // The channels keep the order in which the scan got them, not that of their numbers: 5, 2, 1.
    EXPECT_EQ(copy.GetChannels()[0]->GetName(), "Late");
    EXPECT_EQ(copy.GetChannels()[1]->GetName(), "Beta");
    EXPECT_EQ(copy.GetChannels()[2]->GetName(), "Alpha");
    const cTransportStream& stream = *copy.GetNetwork(1)->GetTransportStream(0);
    // Beta, number 2, came first; the lowest number has to follow when Alpha, number 1, joins the
    // same transponder.
    EXPECT_EQ(stream.GetLowestChannelNumber(), 1);
    EXPECT_EQ(stream.GetModulation(), 4);
    EXPECT_EQ(stream.GetSymbolRate(), 6900000);
}

TEST(TunableCopy, UnknownAirModeStaysUnknown)
{
    cChannelList scan;
    // 255 goes in as an unsigned byte and reads back as -1 from the signed air mode. The copy has
    // to hand on this value unchanged, and an unknown air mode is no reason to leave out a
    // transponder.
    scan.AddChannel(1, "N", 255, 362000000, 4, 6900000, 8000000, "A", 1, false, false);
    cChannelList copy;
    EXPECT_TRUE(CopyTunableChannels(scan, copy).empty());
    EXPECT_EQ(copy.GetAirMode(), -1);
    EXPECT_EQ(copy.GetChannelCount(), 1u);
}

} // namespace
