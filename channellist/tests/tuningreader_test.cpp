// The readers of dvbv5 and initial-tuning files: what each entry becomes in
// the model, the entries left out with a warning, the faults that stop a
// read with the line they lie in, and the network name of a collection file.
#include <gtest/gtest.h>

#include "channellist/formats/antennanames.h"
#include "channellist/formats/csvwriter.h"
#include "channellist/tests/testsupport.h"
#include "channellist/formats/transponderlistwriter.h"
#include "channellist/formats/tunablecopy.h"
#include "channellist/formats/tuningfilereader.h"
#include "channellist/formats/tuningfilewriter.h"
#include "channellist/formats/vdr.h"
#include "channellist/formats/zap.h"

namespace {

using Reader = bool (*)(const std::string&, const sTuningReadOptions&, cChannelList&, std::vector<sTuningReadMessage>&,
                        sTuningReadMessage&);

// A read's model in one text: the air mode, each network with its name and
// every transport stream (frequency, modulation, symbol rate, bandwidth) with
// its channels (number, name, R for radio, E for encrypted), in the model's order. An antenna
// transponder's parameters follow in braces where one is not automatic.
std::string AntennaText(const sAntennaParameters& antenna)
{
    // An antenna transponder with default parameters adds nothing, so a DVB-T entry that gives
    // just a frequency reads "522000000/0/0/0", as a cable stream reads without braces. The system
    // is part of the comparison: a DVB-T2 entry with everything automatic differs from the default
    // and prints "{DVBT2 AUTO AUTO QAM/AUTO AUTO AUTO AUTO 0}".
    if (antenna == sAntennaParameters()) {
        return "";
    }
    // The dvbv5 spelling is used whichever reader filled the model. A VDR "C34", a zap "FEC_2_3"
    // and a tuning line's "QAM16" thus come out as 3/4, 2/3 and QAM/16, and the tables of all four
    // readers can be compared by eye.
    std::string text = std::string("{") + AntennaSystemName(antenna.system, eSpelling::Dvbv5);
    // The order here is the order of the words in every expected text: high and low priority code
    // rate, modulation, transmission mode, guard interval, hierarchy. A change to it breaks each
    // expectation that has braces.
    for (eValue value : {eValue::CodeRateHigh, eValue::CodeRateLow, eValue::AntennaModulation, eValue::TransmissionMode,
                         eValue::GuardInterval, eValue::Hierarchy}) {
        text += std::string(" ") + AntennaWord(antenna, value, eSpelling::Dvbv5);
    }
    // The stream id closes the group even when it is 0. A T2 tuning line without a PLP shows
    // 4294967295 here, while a dvbv5 entry without STREAM_ID shows 0.
    return text + " " + std::to_string(antenna.streamId) + "}";
}

// Flattens the model so that one string comparison covers the air mode, the grouping, the order
// and the values together. A list without networks yields the source name alone, which is why
// "Unknown" is the whole expectation for an empty file and for a failed read.
std::string Describe(const cChannelList& list)
{
    std::string text = std::string(list.GetSourceName());
    for (unsigned n = 0; n < list.GetNetworkCount(); ++n) {
        const cNetwork& network = *list.GetNetwork(n);
        // The id is printed as the model holds it, which is signed: NETWORK_ID = 4294967295
        // appears as -1.
        text += " | " + std::to_string(network.GetNetworkId()) + " '" + network.GetName() + "'";
        for (const auto& stream : network.GetTransportStreams()) {
            // Frequency, symbol rate and bandwidth are in Hz or symbols per second, whatever unit
            // the file used. The modulation is the model's code, for example 4 for QAM/64, 6 for
            // QAM/256 and 0 for unknown. Antenna streams show 0 for both modulation and symbol
            // rate, since their modulation stands in the braces.
            text += " " + std::to_string(stream->GetFrequency()) + "/" + std::to_string(stream->GetModulation()) + "/" +
                    std::to_string(stream->GetSymbolRate()) + "/" + std::to_string(stream->GetBandwidth()) +
                    AntennaText(stream->GetAntennaParameters());
            // The model's order need not be the file's: in the VDR table Alpha, numbered 7, stands
            // before Beta, numbered 2, yet the expected text is "(2 Beta) (7 Alpha)".
            for (unsigned c = 0; c < stream->GetChannelCount(); ++c) {
                const cChannel& channel = *stream->GetChannel(c);
                // Each conditional needs its own parentheses: + binds tighter than ?:, so without
                // them the text built so far would become part of the condition.
                text += " (" + std::to_string(channel.GetChannelNumber()) + " " + channel.GetName() +
                        (channel.IsRadio() ? " R" : "") + (channel.IsScrambled() ? " E" : "") + ")";
            }
        }
    }
    return text;
}

// What one read left behind, in a form that can be compared. The error has a meaning only when ok
// is false; the model is filled in either case.
struct sReadResult {
    bool ok = false;
    std::string model;
    std::string warnings; // "line: text" each, separated by "; "
    sTuningReadMessage error;
};

// Runs one reader on a text and gathers everything it reports. All four readers share one
// signature, so the same helper serves every suite here and the options default to none set.
sReadResult Read(Reader reader, const std::string& text, const sTuningReadOptions& options = sTuningReadOptions())
{
    // A fresh list for each call: nothing of an earlier read can reach the model that is compared,
    // and an untouched list describes itself as "Unknown".
    cChannelList list;
    std::vector<sTuningReadMessage> warnings;
    sReadResult result;
    result.ok = reader(text, options, list, warnings, result.error);
    // Described even when the read failed. The fault tests depend on this to see that no network
    // or air mode stayed in the list.
    result.model = Describe(list);
    for (const auto& warning : warnings) {
        // The separator goes before every warning but the first, so no warnings give an empty
        // string and two give "7: ...; 8: ...". Comparing the joined text also pins the number of
        // warnings and their order.
        result.warnings += (result.warnings.empty() ? "" : "; ") + std::to_string(warning.line) + ": " + warning.text;
    }
    return result;
}

// One row of the tables for files that can be read. The field what states the rule a row pins; the
// generated test name is just "Case" and the row's index, so inserting a row renames those after
// it. The text becomes a std::string up to its first NUL byte, so a row cannot hold a NUL inside
// its text.
struct sGoodCase {
    const char* what;
    const char* text;
    const char* model;
    const char* warnings;
};

// Each format has a fixture type of its own, though all are empty, because gtest binds a table of
// parameters to a suite by this name. That keeps the rows of one reader from being run through
// another.
class Dvbv5Reader : public ::testing::TestWithParam<sGoodCase> {};

TEST_P(Dvbv5Reader, FillsTheModel)
{
    const sReadResult result = Read(ReadDvbv5File, GetParam().text);
    // Stops here on a failed read and prints the reader's own line and message. Going on would
    // only add a mismatch against the emptied model.
    ASSERT_TRUE(result.ok) << result.error.line << ": " << result.error.text;
    EXPECT_EQ(result.model, GetParam().model);
    // Compared exactly, so a row with "" also demands that the reader stays silent.
    EXPECT_EQ(result.warnings, GetParam().warnings);
}

// Rules the rows pin together: the first entry sets the kind of the list, so a cable entry after
// DVBT is dropped with a warning at its [NAME] line (15). Cable streams get 8000000 Hz although no
// key says so. Repeats merge only if all parameters agree: of four entries at 362000000 the last
// equals the first, and three remain. STREAM_ID = 0 equals a missing one. An entry becomes a
// channel through VCHANNEL or SERVICE_ID; without either, as in "[CH25: RTL, VOX]", it is a bare
// transponder. VCHANNEL 7.1 counts as 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, Dvbv5Reader,
    ::testing::Values(
        sGoodCase{"scan file as the collection writes it",
                  "# comment\n[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 114000000\n"
                  "\tSYMBOL_RATE = 6900000\n\tINNER_FEC = NONE\n\tMODULATION = QAM/256\n\tINVERSION = AUTO\n",
                  "DVB-C | 0 'Unknown' 114000000/6/6900000/8000000", ""},
        sGoodCase{"keys in any case and order, blanks or none around '=', comments after values, CR LF",
                  "[CHANNEL]\r\n  modulation=qam/64 # sixty-four\r\nSymbol_Rate   =6875000\r\n"
                  "\tfrequency= 306000000\r\ndelivery_system\t=\tdvbc/annex_a\r\n",
                  "DVB-C | 0 'Unknown' 306000000/4/6875000/8000000", ""},
        sGoodCase{"alternatives at one frequency are transponders of their own; exact repeats count once",
                  "[CHANNEL]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 362000000\nSYMBOL_RATE = 6900000\n"
                  "MODULATION = QAM/64\n"
                  "[CHANNEL]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 362000000\nSYMBOL_RATE = 6900000\n"
                  "MODULATION = QAM/256\n"
                  "[CHANNEL]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 362000000\nSYMBOL_RATE = 6875000\n"
                  "MODULATION = QAM/64\n"
                  "[CHANNEL]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 362000000\nSYMBOL_RATE = 6900000\n"
                  "MODULATION = QAM/64\n",
                  "DVB-C | 0 'Unknown' 362000000/4/6900000/8000000 362000000/6/6900000/8000000 "
                  "362000000/4/6875000/8000000",
                  ""},
        sGoodCase{"modulation names back to the scan's codes, others unknown",
                  "[a]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 1\nSYMBOL_RATE = 1\nMODULATION = QAM/16\n"
                  "[b]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 2\nSYMBOL_RATE = 1\nMODULATION = QAM/32\n"
                  "[c]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 3\nSYMBOL_RATE = 1\nMODULATION = QAM/128\n"
                  "[d]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 4\nSYMBOL_RATE = 1\nMODULATION = QAM/AUTO\n"
                  "[e]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 5\nSYMBOL_RATE = 1\nMODULATION = QPSK\n"
                  "[f]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 6\nSYMBOL_RATE = 1\n",
                  "DVB-C | 0 'Unknown' 1/2/1/8000000 2/3/1/8000000 3/5/1/8000000 4/0/1/8000000 5/0/1/8000000 "
                  "6/0/1/8000000",
                  ""},
        sGoodCase{"antenna entries: bandwidth from BANDWIDTH_HZ, none is automatic; the parameters in any case, a "
                  "key missing is automatic; DVB-T2 with its STREAM_ID; other systems left out",
                  "[CH25: RTL, VOX]\n\tDELIVERY_SYSTEM = DVBT\n\tFREQUENCY = 506000000\n\tBANDWIDTH_HZ = 8000000\n"
                  "\tMODULATION = QAM/16\n\n[CHANNEL]\n\tDELIVERY_SYSTEM = DVBT2\n\tFREQUENCY = 514000000\n"
                  "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBT\n\tFREQUENCY = 522000000\n"
                  "[CHANNEL]\n\tFREQUENCY = 530000000\n"
                  "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 538000000\n\tSYMBOL_RATE = 6900000\n"
                  "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBT\n\tFREQUENCY = 177500000\n\tBANDWIDTH_HZ = 7000000\n"
                  "\tCODE_RATE_HP = 3/4\n\tCODE_RATE_LP = none\n\tMODULATION = QAM/64\n\tTRANSMISSION_MODE = 8k\n"
                  "\tGUARD_INTERVAL = 1/16\n\tHIERARCHY = NONE\n\tINVERSION = AUTO\n"
                  "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBT2\n\tFREQUENCY = 474000000\n\tCODE_RATE_HP = 3/5\n"
                  "\tMODULATION = QAM/256\n\tTRANSMISSION_MODE = 32K\n\tGUARD_INTERVAL = 19/256\n"
                  "\tHIERARCHY = 1\n\tSTREAM_ID = 4294967295\n",
                  "DVB-T | 0 'Unknown' 506000000/0/0/8000000{DVBT AUTO AUTO QAM/16 AUTO AUTO AUTO 0} "
                  "514000000/0/0/0{DVBT2 AUTO AUTO QAM/AUTO AUTO AUTO AUTO 0} 522000000/0/0/0 "
                  "177500000/0/0/7000000{DVBT 3/4 NONE QAM/64 8K 1/16 NONE 0} "
                  "474000000/0/0/0{DVBT2 3/5 AUTO QAM/256 32K 19/256 1 4294967295}",
                  "13: the entry [CHANNEL] names no DELIVERY_SYSTEM and is left out; "
                  "15: a cable entry in a list of antenna entries (the first entry's kind) is left out"},
        sGoodCase{"one frequency in DVB-T, in DVB-T2 and in DVB-T2 of another PLP: three transponders; exact repeats "
                  "count once",
                  "[a]\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 474000000\n"
                  "[b]\nDELIVERY_SYSTEM = DVBT2\nFREQUENCY = 474000000\n"
                  "[c]\nDELIVERY_SYSTEM = DVBT2\nFREQUENCY = 474000000\nSTREAM_ID = 1\n"
                  "[d]\nDELIVERY_SYSTEM = DVBT2\nFREQUENCY = 474000000\nSTREAM_ID = 0\n",
                  "DVB-T | 0 'Unknown' 474000000/0/0/0 474000000/0/0/0{DVBT2 AUTO AUTO QAM/AUTO AUTO AUTO AUTO 0} "
                  "474000000/0/0/0{DVBT2 AUTO AUTO QAM/AUTO AUTO AUTO AUTO 1}",
                  ""},
        sGoodCase{"channel file: number from VCHANNEL, else SERVICE_ID; radio without VIDEO_PID; networks by "
                  "NETWORK_ID; a transponder's channels share it",
                  "[Das Erste]\n\tSERVICE_ID = 28106\n\tVCHANNEL = 5\n\tVIDEO_PID = 101\n\tAUDIO_PID = 102\n"
                  "\tNETWORK_ID = 1234\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 330000000\n"
                  "\tSYMBOL_RATE = 6900000\n\tMODULATION = QAM/256\n"
                  "[Radio Eins]\n\tSERVICE_ID = 28107\n\tAUDIO_PID = 110\n\tNETWORK_ID = 1234\n"
                  "\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 330000000\n\tSYMBOL_RATE = 6900000\n"
                  "\tMODULATION = QAM/256\n"
                  "[Regional]\n\tVCHANNEL = -3\n\tNETWORK_ID = 4294967295\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n"
                  "\tFREQUENCY = 338000000\n\tSYMBOL_RATE = 6900000\n"
                  "[ATSC style]\n\tVCHANNEL = 7.1\n\tNETWORK_ID = 1234\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n"
                  "\tFREQUENCY = 346000000\n\tSYMBOL_RATE = 6900000\n",
                  "DVB-C | 1234 'Unknown' 330000000/6/6900000/8000000 (5 Das Erste) (28107 Radio Eins R) "
                  "346000000/0/6900000/8000000 (7 ATSC style) | -1 'Unknown' 338000000/0/6900000/8000000 (-3 Regional)",
                  ""},
        sGoodCase{"a '#' in the name cuts it as a comment",
                  "[C21 # MPE2]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 474000000\n\tSYMBOL_RATE = 6900000\n"
                  "\tSERVICE_ID = 1\n",
                  "DVB-C | 0 'Unknown' 474000000/0/6900000/8000000 (1 C21)", ""},
        sGoodCase{"empty file, comments only, a byte order mark", "\xEF\xBB\xBF# nothing\n\n   \n", "Unknown", ""}),
    [](const ::testing::TestParamInfo<sGoodCase>& param) { return "Case" + std::to_string(param.index); });

// The reader keeps one entry for the whole file and searches an entry's keys
// one by one until it holds many, then by a hash: a key given again counts
// with its last value either way, and no key of an entry is left to the next.
TEST(Dvbv5ReaderKeys, LastValueCountsAndEntriesKeepTheirOwnKeys)
{
    // The first entry has five distinct keys besides these, so it holds 5, 36, 37 and 105 keys in
    // turn. The expected model is the same for all four sizes, whichever way the keys are
    // searched.
    for (const int extraKeys : {0, 31, 32, 100}) {
        std::string text = "[first]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 1\nSYMBOL_RATE = 1\n";
        for (int i = 0; i < extraKeys; ++i) {
            // Filler keys that leave no trace in the model. They stand between the first FREQUENCY
            // and its repeat, so that the repeat is looked up in an entry that is already large.
            text += "X_" + std::to_string(i) + " = " + std::to_string(i) + "\n";
        }
        // FREQUENCY changes from 1 to 2, and service_id 7 is replaced by SERVICE_ID 9, which also
        // shows that the repeat is recognised in another case. The second entry has an AUDIO_PID
        // but no VIDEO_PID of its own, and takes its number 4 from VCHANNEL.
        text += "FREQUENCY = 2\nservice_id = 7\nVIDEO_PID = 1\nSERVICE_ID = 9\n"
                "[second]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 3\nSYMBOL_RATE = 1\nAUDIO_PID = 2\n"
                "VCHANNEL = 4\n";
        const sReadResult result = Read(ReadDvbv5File, text);
        ASSERT_TRUE(result.ok) << extraKeys << ": " << result.error.line << ": " << result.error.text;
        // Had "second" kept the first's VIDEO_PID, it would not be a radio channel.
        EXPECT_EQ(result.model, "DVB-C | 0 'Unknown' 2/0/1/8000000 (9 first) 3/0/1/8000000 (4 second R)") << extraKeys;
    }
}

// The lines of this format have no channel names or service ids, so no model expected in its table
// has a channel in parentheses.
class InitialTuningReader : public ::testing::TestWithParam<sGoodCase> {};

TEST_P(InitialTuningReader, FillsTheModel)
{
    const sReadResult result = Read(ReadInitialTuningFile, GetParam().text);
    ASSERT_TRUE(result.ok) << result.error.line << ": " << result.error.text;
    EXPECT_EQ(result.model, GetParam().model);
    EXPECT_EQ(result.warnings, GetParam().warnings);
}

// Fields are taken by position, and missing ones at the end are automatic. "1.712MHz" becomes
// 1712000. A T2 line is read in three forms: "T2 0 546000000" has the PLP first, "T2 2 16386
// 498000000" has PLP 2 and a system id before the frequency, and "... NONE 1" or "... AUTO 1" has
// it last. The T line at 514000000 has no braces because all its parameters are AUTO, while the
// one at 522000000 stays twice, once with QAM64 and once with QAM16. Lines of kind S and A are
// skipped with a warning, not treated as faults.
INSTANTIATE_TEST_SUITE_P(
    Cases, InitialTuningReader,
    ::testing::Values(
        sGoodCase{"cable lines: modulation names, missing trailing fields, comments, blanks and tabs",
                  "# freq sr fec mod\nC 114000000 6900000 NONE QAM256\nC\t122000000  6875000 AUTO QAM64 # c\n"
                  "C 130000000 6900000\nC 138000000 6900000 NONE QAM16 extra fields\nC 146000000 6900000 NONE AUTO\n"
                  "C 114000000 6900000 NONE QAM256\nC 114000000 6900000 NONE QAM128\n",
                  "DVB-C | 0 'Unknown' 114000000/6/6900000/8000000 122000000/4/6875000/8000000 "
                  "130000000/0/6900000/8000000 138000000/2/6900000/8000000 146000000/0/6900000/8000000 "
                  "114000000/5/6900000/8000000",
                  ""},
        sGoodCase{
            "antenna lines: bandwidth field, AUTO, fractions of MHz, parameters, missing ones automatic; T2 "
            "lines with the PLP last (none: every PLP) or, as w_scan writes them, first (and its system id); S and A "
            "left out",
            "T 506000000 8MHz 2/3 NONE QAM16 8k 1/8 NONE\nT 514000000 7MHz AUTO AUTO AUTO AUTO AUTO AUTO\n"
            "T 522000000 AUTO AUTO AUTO QAM64 AUTO AUTO NONE\nT 530000000 1.712MHz\nT 538000000\n"
            "T 522000000 AUTO AUTO AUTO QAM16 AUTO AUTO NONE\n"
            "S 11700000 V 27500000 3/4\nA 57028615 8VSB\nT2 0 546000000 8MHz AUTO AUTO AUTO AUTO AUTO AUTO\n"
            "C 554000000 6900000 NONE QAM64\nT2 474000000 8MHz AUTO AUTO AUTO AUTO AUTO AUTO 1\n"
            "T2 2 16386 498000000 8MHz 2/3 NONE QAM256 32k 19/256 NONE\nT2 506000000 8MHz 3/5\n",
            "DVB-T | 0 'Unknown' 506000000/0/0/8000000{DVBT 2/3 NONE QAM/16 8K 1/8 NONE 0} "
            "514000000/0/0/7000000 522000000/0/0/0{DVBT AUTO AUTO QAM/64 AUTO AUTO NONE 0} "
            "530000000/0/0/1712000 538000000/0/0/0 522000000/0/0/0{DVBT AUTO AUTO QAM/16 AUTO AUTO NONE 0} "
            "546000000/0/0/8000000{DVBT2 AUTO AUTO QAM/AUTO AUTO AUTO AUTO 0} "
            "474000000/0/0/8000000{DVBT2 AUTO AUTO QAM/AUTO AUTO AUTO AUTO 1} "
            "498000000/0/0/8000000{DVBT2 2/3 NONE QAM/256 32K 19/256 NONE 2} "
            "506000000/0/0/8000000{DVBT2 3/5 AUTO QAM/AUTO AUTO AUTO AUTO 4294967295}",
            "7: a line of kind S is left out: only C, T and T2 are read; "
            "8: a line of kind A is left out: only C, T and T2 are read; "
            "10: a cable entry in a list of antenna entries (the first entry's kind) is left out"}),
    [](const ::testing::TestParamInfo<sGoodCase>& param) { return "Case" + std::to_string(param.index); });

// VDR lines carry channels, so here numbering, group names and the radio and encrypted marks are
// tested along with the tuning data.
class VdrReader : public ::testing::TestWithParam<sGoodCase> {};

TEST_P(VdrReader, FillsTheModel)
{
    const sReadResult result = Read(ReadVdrFile, GetParam().text);
    ASSERT_TRUE(result.ok) << result.error.line << ": " << result.error.text;
    EXPECT_EQ(result.model, GetParam().model);
    EXPECT_EQ(result.warnings, GetParam().warnings);
}

// Frequencies in MHz, kHz or Hz meet in Hz: 410, 410000 and 410000000 are one value. Channels are
// numbered by position unless the short name is a number (",7"). Skipped ones count too: after
// five antenna channels RTL and KQED take 6 and 7, so T2 is 8. ":@20" raises the counter, but
// ":@5" does not lower it, hence Delta is 21. A CA of 0 means not encrypted. No video PID but an
// audio PID makes a radio channel; with both 0 it is not marked. A '|' in a name stands for ':'.
INSTANTIATE_TEST_SUITE_P(
    Cases, VdrReader,
    ::testing::Values(
        sGoodCase{
            "cable lines as VDR's examples have them: MHz, provider, PIDs with more, CA ids, radio",
            "Das Erste;ARD:410:M64:C:6900:101:102=deu,103=eng;106:104:0:28106:1:1101:0\n"
            "Premiere,PREM:346:M256:C:6900:511+33=2:512:0:1702,1722:8:1:1101:0\n"
            "Bayern 3:410000:C0M999I999:C:6900:0:1103:0:1:28107:1:1101:0\n"
            "Q|A:410000000::C:6875:0:0:0:FFFF:1:1:1101:0\n",
            "DVB-C | 1 'Unknown' 410000000/4/6900000/8000000 (1 Das Erste) 346000000/6/6900000/8000000 (2 Premiere E) "
            "410000000/0/6900000/8000000 (3 Bayern 3 R) 410000000/0/6875000/8000000 (4 Q:A E)",
            ""},
        sGoodCase{"group lines name the networks; :@N numbers; short names that are numbers; comments",
                  "# made by hand\n:Kabel Nord\nAlpha,7:362000:C0M64I999:C:6900:0:0:0:0:0:1234:0:0\n"
                  "Beta:362000:C0M64I999:C:6900:0:0:0:0:0:1234:0:0\n:@20 Kabel Sued\n"
                  "Gamma:370000:M64:C:6900:0:0:0:0:0:99:0:0\n:@5\nDelta,x:370000:M64:C:6900:0:0:0:0:0:99:0:0\n"
                  "  Epsilon  ,-3:378000:M64:C:6900:0:0:0:0:0:4294967295:0:0\n\n",
                  "DVB-C | 1234 'Kabel Nord' 362000000/4/6900000/8000000 (2 Beta) (7 Alpha) | "
                  "99 'Kabel Sued' 370000000/4/6900000/8000000 (20 Gamma) (21 Delta) | "
                  "-1 'Kabel Sued' 378000000/4/6900000/8000000 (-3   Epsilon  )",
                  ""},
        sGoodCase{"antenna lines: parameters, bandwidths, 1712 kHz, B999, no B, DVB-T2 with its PLP; satellite and "
                  "ATSC left out",
                  ":UK\n701 (TV):529833:I0C34D0M16B8T2G32Y0:T:27500:203:407:0:0:19456:0:0:0\n"
                  "Seven:538000:B7C999D999G999I999M999S0T999Y0:T:0:0:0:0:0:0:8468:0:0\n"
                  "Small:546000:B1712:T:0:0:0:0:0:0:8468:0:0\nAuto:554000:B999:T:0:0:0:0:0:0:8468:0:0\n"
                  "None:562000:S0:T:0:0:0:0:0:0:8468:0:0\n"
                  "RTL:12187:HC34M2S0:S19.2E:27500:163=2:104:105:0:12003:1:1089:0\n"
                  "KQED:57028:M10:A:0:49:52:0:0:3:0:0:0\nT2:570000:B8C34G19256M256S1P3T32:T:0:0:0:0:0:0:8468:0:0\n"
                  "Kabel:362000:M64:C:6900:0:0:0:0:0:1:0:0\n",
                  "DVB-T | 0 'UK' 529833000/0/0/8000000{DVBT 3/4 NONE QAM/16 2K 1/32 NONE 0} (1 701 (TV)) | 8468 'UK' "
                  "538000000/0/0/7000000{DVBT AUTO AUTO QAM/AUTO AUTO AUTO NONE 0} (2 Seven) 546000000/0/0/1712000 "
                  "(3 Small) 554000000/0/0/0 (4 Auto) 562000000/0/0/0 (5 None) "
                  "570000000/0/0/8000000{DVBT2 3/4 AUTO QAM/256 32K 19/256 AUTO 3} (8 T2)",
                  "7: the channel of source S19.2E is left out: only cable (C) and antenna (T) channels are read; "
                  "8: the channel of source A is left out: only cable (C) and antenna (T) channels are read; "
                  "10: a cable entry in a list of antenna entries (the first entry's kind) is left out"},
        sGoodCase{"the oldest lines: nine fields, the service id last", "ZDF:394:M64:C:6900:110:120:130:28006\n",
                  "DVB-C | 0 'Unknown' 394000000/4/6900000/8000000 (1 ZDF)", ""}),
    [](const ::testing::TestParamInfo<sGoodCase>& param) { return "Case" + std::to_string(param.index); });

// The zap format has no networks, so all channels of a file land in network 0, named 'Unknown' as
// long as no option names it.
class ZapReader : public ::testing::TestWithParam<sGoodCase> {};

TEST_P(ZapReader, FillsTheModel)
{
    const sReadResult result = Read(ReadZapFile, GetParam().text);
    ASSERT_TRUE(result.ok) << result.error.line << ": " << result.error.text;
    EXPECT_EQ(result.model, GetParam().model);
    EXPECT_EQ(result.warnings, GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZapReader,
    ::testing::Values(
        sGoodCase{"cable lines as dvbv5-scan and w_scan -X write them: service ids, radio, no ids",
                  "ZDF:394000000:INVERSION_AUTO:6900000:FEC_NONE:QAM_64:110:120:28006\n"
                  "# a comment\n\nDLF:394000000:INVERSION_AUTO:6900000:FEC_NONE:QAM_64:0:710:28013\n"
                  "Alpha:362000000:INVERSION_AUTO:6875000:FEC_NONE:QAM_AUTO:0:0:0\n"
                  "Beta:370000000:INVERSION_OFF:6900000:FEC_3_4:qam_256:101+102:103:0\n",
                  "DVB-C | 0 'Unknown' 394000000/4/6900000/8000000 (28006 ZDF) (28013 DLF R) "
                  "362000000/0/6875000/8000000 (3 Alpha) 370000000/6/6900000/8000000 (4 Beta)",
                  ""},
        sGoodCase{
            "antenna lines: bandwidths; satellite, ATSC and cable lines left out",
            "Erstes:522000000:INVERSION_AUTO:BANDWIDTH_8_MHZ:FEC_2_3:FEC_NONE:QAM_16:TRANSMISSION_MODE_8K:"
            "GUARD_INTERVAL_1_8:HIERARCHY_NONE:101:102:16\n"
            "Auto:530000000:INVERSION_AUTO:BANDWIDTH_AUTO:FEC_AUTO:FEC_AUTO:QAM_AUTO:TRANSMISSION_MODE_AUTO:"
            "GUARD_INTERVAL_AUTO:HIERARCHY_NONE:0:0:0\n"
            "Small:538000000:INVERSION_AUTO:BANDWIDTH_1_712_MHZ:FEC_AUTO:FEC_AUTO:QAM_AUTO:TRANSMISSION_MODE_AUTO:"
            "GUARD_INTERVAL_AUTO:HIERARCHY_NONE:0:0:0\n"
            "Das Erste:11837:h:0:27500:101:102:28106\nKQED:57028615:8VSB:49:52:3\n"
            "ZDF:394000000:INVERSION_AUTO:6900000:FEC_NONE:QAM_64:110:120:28006\n",
            "DVB-T | 0 'Unknown' 522000000/0/0/8000000{DVBT 2/3 NONE QAM/16 8K 1/8 NONE 0} (16 Erstes) "
            "530000000/0/0/0{DVBT AUTO AUTO QAM/AUTO AUTO AUTO NONE 0} (2 Auto) "
            "538000000/0/0/1712000{DVBT AUTO AUTO QAM/AUTO AUTO AUTO NONE 0} (3 Small)",
            "4: the satellite line is left out: only cable and antenna lines are read; "
            "5: the ATSC line is left out: only cable and antenna lines are read; "
            "6: a cable entry in a list of antenna entries (the first entry's kind) is left out"}),
    [](const ::testing::TestParamInfo<sGoodCase>& param) { return "Case" + std::to_string(param.index); });

// A row names its reader, so one suite covers the faults of all four formats. The message is
// compared word for word: rewording an error in a reader means changing its row here.
struct sBadCase {
    Reader reader;
    // A std::string, unlike the text of a good case, because one row joins kCable with a faulty
    // entry.
    std::string text;
    int line;
    const char* error;
};

class TuningReaderFaults : public ::testing::TestWithParam<sBadCase> {};

// A fault stops the read with its line, and leaves no half-read model.
TEST_P(TuningReaderFaults, StopTheReadWithTheLine)
{
    // Goes through the same helper as the good cases, so the model checked below is the list the
    // reader was given, described after it gave up.
    const sReadResult result = Read(GetParam().reader, GetParam().text);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.line, GetParam().line);
    EXPECT_EQ(result.error.text, GetParam().error);
    // The text of an empty list. It proves that both the networks and the air mode are gone, also
    // when good entries came before the fault.
    EXPECT_EQ(result.model, "Unknown");
}

const char* const kCable = "[CHANNEL]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 114000000\nSYMBOL_RATE = 6900000\n";

// A missing key is reported at the entry's [NAME] line, a bad value at its own line. Many values
// lie just past a limit: 65536 for a service id, 2147483648 for a frequency, 4294967296 for a
// stream id. VDR gives symbol rates in thousands, so its limit is 2147483: 2147484 times 1000
// would exceed 2147483647. Likewise 3000MHz would be 3000000000 Hz. Each format accepts its own
// spelling alone: QAM/64 is refused in a T line, QAM64 in a dvbv5 entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, TuningReaderFaults,
    ::testing::Values(
        sBadCase{ReadDvbv5File, "[CHANNEL]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nSYMBOL_RATE = 6900000\n", 1,
                 "the entry [CHANNEL] has no FREQUENCY"},
        sBadCase{ReadDvbv5File, "[a]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 114000000\n[b]\n", 1,
                 "the entry [a] is a cable entry without SYMBOL_RATE"},
        sBadCase{ReadDvbv5File, "[a]\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 2147483648\n", 3,
                 "FREQUENCY \"2147483648\" is not a number from 1 to 2147483647"},
        sBadCase{ReadDvbv5File, "[a]\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 0\n", 3,
                 "FREQUENCY \"0\" is not a number from 1 to 2147483647"},
        sBadCase{ReadDvbv5File, "[a]\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 12000000x\n", 3,
                 "FREQUENCY \"12000000x\" is not a number from 1 to 2147483647"},
        sBadCase{ReadDvbv5File, "[a]\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 506000000\nBANDWIDTH_HZ = -1\n", 4,
                 "BANDWIDTH_HZ \"-1\" is not a number from 0 to 2147483647"},
        sBadCase{ReadDvbv5File, "[a]\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 506000000\nSERVICE_ID = 65536\n", 4,
                 "SERVICE_ID \"65536\" is not a number from 0 to 65535"},
        sBadCase{ReadDvbv5File, "[a]\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 506000000\nNETWORK_ID = 4294967296\n", 4,
                 "NETWORK_ID \"4294967296\" is not a number from 0 to 4294967295"},
        sBadCase{ReadDvbv5File,
                 "[a]\nDELIVERY_SYSTEM = DVBC/ANNEX_A\nFREQUENCY = 506000000\nSYMBOL_RATE = 99999999999999999999\n", 4,
                 "SYMBOL_RATE \"99999999999999999999\" is not a number from 1 to 2147483647"},
        sBadCase{ReadDvbv5File, "FREQUENCY = 114000000\n[CHANNEL]\n", 1,
                 "the key FREQUENCY stands before the first entry ([NAME])"},
        sBadCase{ReadDvbv5File, "[CHANNEL]\nFREQUENCY 114000000\n", 2,
                 "the line is neither an entry ([NAME]), a KEY = value nor a comment"},
        sBadCase{ReadDvbv5File, "[CHANNEL]\n = 5\n", 2, "the line has a value but no key"},
        // A fault after good entries empties the model again.
        sBadCase{ReadDvbv5File, std::string(kCable) + "[b]\nDELIVERY_SYSTEM = DVBT\n", 5,
                 "the entry [b] has no FREQUENCY"},
        sBadCase{ReadInitialTuningFile, "C 114000000 6900000 NONE QAM256\nC\n", 2, "the line has no frequency"},
        sBadCase{ReadInitialTuningFile, "C 114000000\n", 1, "the cable line has no symbol rate"},
        sBadCase{ReadInitialTuningFile, "C 114000000 0 NONE QAM64\n", 1,
                 "the symbol rate \"0\" is not a number from 1 to 2147483647"},
        sBadCase{ReadInitialTuningFile, "T 4294967296 8MHz\n", 1,
                 "the frequency \"4294967296\" is not a number from 1 to 2147483647 Hz"},
        sBadCase{ReadInitialTuningFile, "T 506000000 8000000\n", 1,
                 "the bandwidth \"8000000\" is neither AUTO nor a number of MHz"},
        sBadCase{ReadInitialTuningFile, "T 506000000 3000MHz\n", 1,
                 "the bandwidth \"3000MHz\" is neither AUTO nor a number of MHz"},
        sBadCase{ReadDvbv5File, "[a]\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 506000000\nGUARD_INTERVAL = 1/3\n", 4,
                 "GUARD_INTERVAL \"1/3\" is not a guard interval of a DVBT entry"},
        sBadCase{ReadDvbv5File, "[a]\nDELIVERY_SYSTEM = DVBT2\nFREQUENCY = 506000000\nMODULATION = QAM64\n", 4,
                 "MODULATION \"QAM64\" is not a modulation of a DVBT2 entry"},
        sBadCase{ReadDvbv5File, "[a]\nDELIVERY_SYSTEM = DVBT2\nFREQUENCY = 506000000\nSTREAM_ID = 4294967296\n", 4,
                 "STREAM_ID \"4294967296\" is not a number from 0 to 4294967295"},
        sBadCase{ReadInitialTuningFile, "T 506000000 8MHz 2/3 NONE QAM/64\n", 1,
                 "the modulation \"QAM/64\" is not one of a T line"},
        sBadCase{ReadInitialTuningFile, "T2 506000000 8MHz 2/3 NONE QAM64 8k 1/8 NONE x\n", 1,
                 "the stream id (PLP) \"x\" is not a number from 0 to 4294967295"},
        // A VDR line cut short, after a good one.
        sBadCase{ReadVdrFile, ":Kabel\nZDF:394:M64:C:6900:110:120:130:0:28006:0:0:0\nDas Erste:410:M64:C:6900\n", 3,
                 "the line has 5 of the 9 fields a VDR channel has at least "
                 "(name:frequency:parameters:source:symbol rate:VPID:APID:TPID:CA:SID:NID:TID:RID)"},
        sBadCase{ReadVdrFile, "ZDF:394x:M64:C:6900:0:0:0:0:0:0:0:0\n", 1,
                 "the frequency \"394x\" is not a number from 1 to 2147483647"},
        sBadCase{ReadVdrFile, "ZDF:394:M64:C:0:0:0:0:0:0:0:0:0\n", 1, "the cable channel has no symbol rate"},
        sBadCase{ReadVdrFile, "ZDF:394:M64:C:2147484:0:0:0:0:0:0:0:0\n", 1,
                 "the symbol rate (kS/s) \"2147484\" is not a number from 0 to 2147483"},
        sBadCase{ReadVdrFile, "ZDF:394:M64-:C:6900:0:0:0:0:0:0:0:0\n", 1,
                 "the parameter string \"M64-\" is not letters, each with a number from 0 to 99999"},
        sBadCase{ReadVdrFile, "ZDF:522:B3:T:0:0:0:0:0:0:0:0:0\n", 1,
                 "the bandwidth B3 is none of VDR's (5, 6, 7, 8, 10 MHz, 1712 kHz)"},
        sBadCase{ReadVdrFile, "ZDF:522:B8S2:T:0:0:0:0:0:0:0:0:0\n", 1,
                 "the delivery system S2 is neither S0 (DVB-T) nor S1 (DVB-T2)"},
        sBadCase{ReadVdrFile, "ZDF:522:B8C33:T:0:0:0:0:0:0:0:0:0\n", 1,
                 "C33 is not a code rate of DVBT that VDR names"},
        sBadCase{ReadVdrFile, "ZDF:394:M64:C:6900:0:0:0:1702,X:0:0:0:0\n", 1,
                 "the CA \"1702,X\" is not a list of hexadecimal ids up to FFFF"},
        sBadCase{ReadVdrFile, "ZDF:394:M64:C:6900:0:0:0:0:65536:0:0:0\n", 1,
                 "the service id \"65536\" is not a number from 0 to 65535"},
        sBadCase{ReadVdrFile, "ZDF:394:M64:C:6900:x101:0:0:0:1:0:0:0\n", 1,
                 "the video PID \"x101\" is not a number from 0 to 8191"},
        sBadCase{ReadVdrFile, ",5:394:M64:C:6900:0:0:0:0:1:0:0:0\n", 1, "the channel has no name"},
        sBadCase{ReadZapFile, "ZDF:394000000:INVERSION_AUTO:6900000:FEC_NONE:QAM_64:110:120:28006\nZDF:394000000\n", 2,
                 "the line has 2 fields; a zap line has 9 (cable), 13 (antenna), 8 (satellite) or 6 (ATSC)"},
        sBadCase{ReadZapFile, "ZDF:394000000:INVERSION_AUTO:0:FEC_NONE:QAM_64:110:120:28006\n", 1,
                 "the symbol rate \"0\" is not a number from 1 to 2147483647"},
        sBadCase{ReadZapFile, "ZDF:-394000000:INVERSION_AUTO:6900000:FEC_NONE:QAM_64:110:120:28006\n", 1,
                 "the frequency \"-394000000\" is not a number from 1 to 2147483647"},
        sBadCase{ReadZapFile,
                 "A:522000000:INVERSION_AUTO:BANDWIDTH_3_MHZ:FEC_AUTO:FEC_AUTO:QAM_AUTO:TRANSMISSION_MODE_AUTO:"
                 "GUARD_INTERVAL_AUTO:HIERARCHY_NONE:0:0:0\n",
                 1,
                 "the bandwidth \"BANDWIDTH_3_MHZ\" is neither BANDWIDTH_AUTO nor BANDWIDTH_<n>_MHZ (1_712, 5, 6, 7, "
                 "8, 10)"},
        sBadCase{ReadZapFile,
                 "A:522000000:INVERSION_AUTO:BANDWIDTH_8_MHZ:FEC_9_9:FEC_AUTO:QAM_AUTO:TRANSMISSION_MODE_AUTO:"
                 "GUARD_INTERVAL_AUTO:HIERARCHY_NONE:0:0:0\n",
                 1, "\"FEC_9_9\" is not a code rate HP of an antenna line"},
        sBadCase{ReadZapFile, "ZDF:394000000:INVERSION_AUTO:6900000:FEC_NONE:QAM_64:110:120:65536\n", 1,
                 "the service id \"65536\" is not a number from 0 to 65535"}));

// The two entries differ in NETWORK_ID, which would otherwise make two networks. Both must end up
// in the single network the options describe.
TEST(TuningReaderOptions, NetworkNameIdAndNameConversionApplyToEveryEntry)
{
    sTuningReadOptions options;
    options.networkName = "Kabel BW";
    // Takes precedence over the ids 1 and 2 in the text below.
    options.networkId = 61441;
    // The angle brackets make the conversion visible. They are expected once around each channel
    // name and not around the network name, which comes from the options and is taken as it is.
    options.nameFromUtf8 = [](const std::string& utf8) { return "<" + utf8 + ">"; };
    const sReadResult result = Read(ReadDvbv5File,
                                    "[Erstes]\nVCHANNEL = 1\nNETWORK_ID = 1\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 5\n"
                                    "[Zweites]\nVCHANNEL = 2\nNETWORK_ID = 2\nDELIVERY_SYSTEM = DVBT\nFREQUENCY = 6\n",
                                    options);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.model, "DVB-T | 61441 'Kabel BW' 5/0/0/0 (1 <Erstes>) 6/0/0/0 (2 <Zweites>)");
}

TEST(TuningReaderOptions, NetworkNameOfACollectionFile)
{
    // A code page without ranges for lead bytes: each byte is a character, so every underscore may
    // be turned into a space.
    const sAnsiCodePage singleByte;
    // Three steps show here: the directories go, the prefix of two small letters and a hyphen
    // goes, and underscores become spaces.
    EXPECT_EQ(NetworkNameFromFileName("/usr/share/dvb/dvb-c/de-Kabel_BW", singleByte), "Kabel BW");
    // A backslash ends a directory just as a slash does. The ending ".net" is part of the name and
    // stays.
    EXPECT_EQ(NetworkNameFromFileName("dvb-c\\hr-B.net", singleByte), "B.net");
    // Just the leading prefix is removed; the later hyphen belongs to the name.
    EXPECT_EQ(NetworkNameFromFileName("de-Kabel_Deutschland-Hannover", singleByte), "Kabel Deutschland-Hannover");
    // Two small letters followed by an underscore are no prefix, so "my" stays.
    EXPECT_EQ(NetworkNameFromFileName("my_scan.conf", singleByte), "my scan.conf");
    // Capital letters do not count as a prefix either, so the name stays whole.
    EXPECT_EQ(NetworkNameFromFileName("DE-Upper", singleByte), "DE-Upper");
    // In code page 932 0x5F may be the second byte of a character: it stays.
    const sAnsiCodePage shiftJis{{{0x81, 0x9F}, {0xE0, 0xFC}}};
    // The byte 0x83 lies in the range 0x81 to 0x9F, so it takes the following 0x5F with it as one
    // character. The next underscore stands alone and becomes a space. In these literals a
    // hexadecimal digit right after \x5F would be read as part of the escape.
    EXPECT_EQ(NetworkNameFromFileName("jp-\x83\x5F_x", shiftJis), "\x83\x5F x");
}

// A scan file's transponders carry no channel: every writer still lists them,
// also where one frequency has two alternatives.
TEST(TranspondersWithoutChannels, ReachEveryWriterThroughTheTunableCopy)
{
    // Read directly and not through the helper above, because the test needs the list itself and
    // not its description.
    cChannelList read;
    std::vector<sTuningReadMessage> warnings;
    sTuningReadMessage error;
    sTuningReadOptions options;
    options.networkName = "Net";
    // Three transponders: two at 362000000 that differ only in modulation, and one at 370000000
    // with another symbol rate. The expected outputs below all follow from these.
    ASSERT_TRUE(ReadInitialTuningFile("C 362000000 6900000 NONE QAM64\nC 362000000 6900000 NONE QAM256\n"
                                      "C 370000000 6875000 NONE QAM64\n",
                                      options, read, warnings, error));
    cChannelList list;
    // The writers work on the copy, so this step must carry over transponders without channels. An
    // empty result is expected although there was no channel to copy.
    EXPECT_TRUE(CopyTunableChannels(read, list).empty());
    // Must stop the test on failure, since the next line dereferences the first network.
    ASSERT_EQ(list.GetNetworkCount(), 1u);
    cNetwork& network = *list.GetNetwork(0);
    const sListDescription description{"Anysee viewer", "1.00", "Net", 0, sAnsiCodePage{}};
    const sLocalDate date{4, 10, 2010};
    // In this format a setting is written when it changes and holds for the frequencies after it.
    // The second 362000 therefore repeats just the modulation, and 370000 states modulation and
    // symbol rate again but not the bandwidth, which is still 8.
    EXPECT_EQ(
        After(*TransponderListText(network, kCnoListFormat, "x.TPL", description, date), "SymbolrateUnit: 1000\r\n"),
        "Modulation: 64QAM\r\n\r\nSymbolrate: 6900\r\n\r\nBandWidth: 8\r\n\r\n362000\r\n"
        "\r\nModulation: 256QAM\r\n\r\n362000\r\n"
        "\r\nModulation: 64QAM\r\n\r\nSymbolrate: 6875\r\n\r\n370000\r\n");
    // The value holds frequency and symbol rate but no modulation, so both alternatives read
    // "362000,6900". Their value names differ, 473833 and 474000, which keeps both in the registry
    // key.
    EXPECT_EQ(After(*TransponderListText(network, kFireDtvListFormat, "x.reg", description, date),
                    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]\r\n"),
              "\"473833\"=\"362000,6900\"\r\n\"474000\"=\"362000,6900\"\r\n\"474167\"=\"370000,6875\"\r\n");
    // The marker "0=3" is the count, and the numbered lines after it start at 1. Each line carries
    // its modulation, so the alternatives stay distinct.
    EXPECT_EQ(After(*TransponderListText(network, kDvbLogicListFormat, "x.ini", description, date), "0=3\r\n"),
              "1=362000,V,6900,,64QAM\r\n2=362000,V,6900,,256QAM\r\n3=370000,V,6875,,64QAM\r\n");
    // The CSV file has a row per channel, so with none just the heading is left.
    EXPECT_EQ(CsvFileText(list, sChannelFilter()), "Network,ID,Name,Frequency,Encrypted,Type\r\n");
    std::vector<const cTransportStream*> leftOut;
    const auto dvbv5 =
        TuningFileText(network, list.GetAirMode(), kDvbv5ChannelFormat, description, date, sChannelFilter(), leftOut);
    // The text is dereferenced next, so a missing result has to end the test here. A list without
    // channels is still expected to give a file.
    ASSERT_TRUE(dvbv5);
    EXPECT_EQ(dvbv5->find('['), std::string::npos); // no channel, no entry
}

} // namespace
