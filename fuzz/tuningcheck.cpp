/*
 * Builds from the channel model the lines that a tuning file must hold and compares them with the
 * text TuningFileText gives. CheckTuningFiles picks the networks, and CheckNetwork takes each
 * through the three formats. One walk over the transport streams checks the left-out list and
 * collects the expected lines. The written text passes through LfLines and AfterHeader, and for
 * the channel format through CheckEntryNames, before the two line vectors are compared. That order
 * is needed, since each step relies on what the one before it has established.
 */
#include "fuzz/tuningcheck.h"

#include <set>
#include <string>
#include <vector>

#include "channellist/localdate.h"
#include "channellist/formats/antennanames.h"
#include "channellist/formats/tuningfilewriter.h"
#include "fuzz/fuzzcheck.h"

namespace {

// Bounds the cost of a list with many networks, each of which is written in three formats.
constexpr unsigned kNetworksWritten = 8;

// Drops each LF and keeps empty lines as empty strings; the final LF adds no further element.
// "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string> LfLines(const std::string& text)
{
    FUZZ_CHECK(text.find('\r') == std::string::npos, "tuning file: a CR");
    // The loop below relies on this: with an LF as the last byte, find succeeds in every round and
    // `end` is never npos.
    FUZZ_CHECK(!text.empty() && text.back() == '\n', "tuning file: the last line has no line end");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return lines;
}

// The lines after the 6-line header: five comments and an empty line.
constexpr std::size_t kHeaderLines = 6;

// Works on its own copy, so the header can be erased in place. What remains may be empty, when the
// network has no tunable transponder.
std::vector<std::string> AfterHeader(std::vector<std::string> lines)
{
    FUZZ_CHECK(lines.size() >= kHeaderLines, "tuning file: header cut short");
    for (std::size_t i = 0; i < kHeaderLines; ++i) {
        // Indexes 0 to 4 must start with "# " and index 5 must be empty. On a line shorter than
        // two characters compare uses what is there, so such a line fails the check and does not
        // throw.
        FUZZ_CHECK(i + 1 == kHeaderLines ? lines[i].empty() : lines[i].compare(0, 2, "# ") == 0,
                   "tuning file: a header line that is no comment");
    }
    lines.erase(lines.begin(), lines.begin() + kHeaderLines);
    return lines;
}

// The names of a channel file's entries, which stand in for each other in
// `lines` as "[*]" once checked: each a name the dvbv5 library and GLib read
// back as written, and no two alike but for case.
void CheckEntryNames(std::vector<std::string>& lines)
{
    // Holds the names in lower case, so "News" and "NEWS" count as the same name.
    std::set<std::string> names;
    for (std::string& line : lines) {
        // Key lines start with a tab and entries are parted by empty lines, so a '[' in the first
        // column marks a name.
        if (line.empty() || line[0] != '[') {
            continue;
        }
        // A lone "[" fails here, so the line has at least two characters and size() - 2 below
        // cannot wrap round.
        FUZZ_CHECK(line.back() == ']', "dvbv5: a name line that does not end in ']'");
        std::string name = line.substr(1, line.size() - 2);
        FUZZ_CHECK(!name.empty() && name.front() != ' ' && name.back() != ' ', "dvbv5: an empty or padded name");
        for (char& c : name) {
            // Where char is signed, a byte such as 0xC3 would be negative and fail the test
            // against 0x20; the cast prevents that.
            const auto byte = static_cast<unsigned char>(c);
            FUZZ_CHECK(byte >= 0x20 && byte != 0x7f && c != '[' && c != ']' && c != ':',
                       "dvbv5: a name with a byte its readers mangle");
            // Folds ASCII letters alone and without regard to the locale; other bytes stay as they
            // are.
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        // Compared after the folding, so "Channel" and "CHANNEL" are refused too.
        FUZZ_CHECK(name != "channel", "dvbv5: a name the dvbv5 reader takes for none");
        FUZZ_CHECK(names.insert(name).second, "dvbv5: two entries of one name");
        // CheckNetwork expects this same mark, so it need not work out which name the writer gives
        // an entry.
        line = "[*]";
    }
}

// The layout must match the writer's to the byte: a leading tab and one space on each side of the
// equals sign.
std::string KeyLine(const char* key, const std::string& value)
{
    return std::string("\t") + key + " = " + value;
}

// The tuning keys a transponder's entry must hold, in order.
std::vector<std::string> TuningKeys(const cTransportStream& stream, int8_t airMode)
{
    const std::string frequency = std::to_string(stream.GetFrequency());
    if (airMode == kAirModeCable) {
        // Delivery system, inner FEC and inversion are constants for cable; the other three values
        // come from the stream.
        return {KeyLine("DELIVERY_SYSTEM", "DVBC/ANNEX_A"),
                KeyLine("FREQUENCY", frequency),
                KeyLine("SYMBOL_RATE", std::to_string(stream.GetSymbolRate())),
                KeyLine("INNER_FEC", "NONE"),
                KeyLine("MODULATION", Dvbv5ModulationName(stream.GetModulation())),
                KeyLine("INVERSION", "AUTO")};
    }
    // Whatever is not cable is taken as antenna here. CheckNetwork has already skipped the other
    // air modes.
    const sAntennaParameters& antenna = stream.GetAntennaParameters();
    std::vector<std::string> keys = {
        KeyLine("DELIVERY_SYSTEM", AntennaSystemName(antenna.system, eSpelling::Dvbv5)),
        KeyLine("FREQUENCY", frequency),
        KeyLine("BANDWIDTH_HZ", std::to_string(AntennaBandwidth(stream.GetBandwidth()))),
        KeyLine("CODE_RATE_HP", AntennaName(antenna.codeRateHigh, eSpelling::Dvbv5)),
        KeyLine("CODE_RATE_LP", AntennaName(antenna.codeRateLow, eSpelling::Dvbv5)),
        KeyLine("MODULATION", AntennaName(antenna.modulation, eSpelling::Dvbv5)),
        KeyLine("TRANSMISSION_MODE", AntennaName(antenna.transmissionMode, eSpelling::Dvbv5)),
        KeyLine("GUARD_INTERVAL", AntennaName(antenna.guardInterval, eSpelling::Dvbv5)),
        KeyLine("HIERARCHY", AntennaName(antenna.hierarchy, eSpelling::Dvbv5))};
    // The stream id belongs between HIERARCHY and INVERSION. Lines are compared in order, so
    // INVERSION has to be added after this test and not in the list above.
    if (antenna.system == eAntennaSystem::DvbT2) {
        keys.push_back(KeyLine("STREAM_ID", std::to_string(antenna.streamId)));
    }
    keys.push_back(KeyLine("INVERSION", "AUTO"));
    return keys;
}

// The columns of an antenna transponder's initial-tuning line after the
// frequency and bandwidth.
std::string AntennaColumns(const cTransportStream& stream)
{
    const sAntennaParameters& antenna = stream.GetAntennaParameters();
    std::string columns;
    // Each word brings its own leading space, so the result joins straight on to the bandwidth
    // column.
    for (const char* word : {AntennaName(antenna.codeRateHigh, eSpelling::InitialTuning),
                             AntennaName(antenna.codeRateLow, eSpelling::InitialTuning),
                             AntennaName(antenna.modulation, eSpelling::InitialTuning),
                             AntennaName(antenna.transmissionMode, eSpelling::InitialTuning),
                             AntennaName(antenna.guardInterval, eSpelling::InitialTuning),
                             AntennaName(antenna.hierarchy, eSpelling::InitialTuning)}) {
        columns += std::string(" ") + word;
    }
    // A DVB-T2 line has the stream id as a seventh column; other systems end with the hierarchy.
    if (antenna.system == eAntennaSystem::DvbT2) {
        columns += " " + std::to_string(antenna.streamId);
    }
    return columns;
}

void CheckNetwork(cNetwork& network, int8_t airMode)
{
    const sListDescription list{"Anysee viewer", "1.00", network.GetName(), network.GetNetworkId(), sAnsiCodePage{}};
    // A constant and not today's date, so the date given to the writer is the same in every run.
    const sLocalDate date{4, 10, 2010};
    for (const sTuningFormat* format : {&kDvbv5ScanFormat, &kDvbv5ChannelFormat, &kInitialTuningFormat}) {
        std::vector<const cTransportStream*> leftOut;
        const auto text = TuningFileText(network, airMode, *format, list, date, sChannelFilter(), leftOut);
        if (airMode != kAirModeCable && airMode != kAirModeAntenna) {
            FUZZ_CHECK(!text, "tuning file: written for a scan of neither cable nor antenna");
            continue;
        }
        FUZZ_CHECK(text.has_value(), "tuning file: refused a cable or antenna scan");

        // What the file must hold: every tunable transponder by frequency, or its channels.
        std::vector<std::string> expected;
        // Index of the next entry of leftOut to match. Both are walked in step, so the left-out
        // transponders must come in the order of the streams.
        std::size_t left = 0;
        int32_t lastFrequency = 0;
        bool first = true;
        for (const auto& stream : network.GetTransportStreams()) {
            // Zero is no lower bound for a signed frequency, so `first` lets the first stream pass
            // whatever its value. Equal frequencies pass as well.
            FUZZ_CHECK(first || stream->GetFrequency() >= lastFrequency, "tuning file: not by frequency");
            first = false;
            lastFrequency = stream->GetFrequency();
            if (!IsTunable(*stream, airMode)) {
                // The size test comes first, so leftOut is not read past its end. The condition
                // also moves `left` on, so it has to be evaluated exactly once.
                FUZZ_CHECK(left < leftOut.size() && leftOut[left++] == stream.get(),
                           "tuning file: an untunable transponder not named as left out");
                continue;
            }
            if (format == &kInitialTuningFormat) {
                // A bandwidth of 8000000 gives "8MHz"; where AntennaBandwidth gives 0, the column
                // reads "AUTO".
                const std::string bandwidth = AntennaBandwidth(stream->GetBandwidth()) == 0
                                                  ? "AUTO"
                                                  : std::to_string(stream->GetBandwidth() / 1000000) + "MHz";
                expected.push_back(airMode == kAirModeCable
                                       ? "C " + std::to_string(stream->GetFrequency()) + " " +
                                             std::to_string(stream->GetSymbolRate()) + " NONE " +
                                             InitialTuningModulationName(stream->GetModulation())
                                       : std::string(AntennaSystemName(stream->GetAntennaParameters().system,
                                                                       eSpelling::InitialTuning)) +
                                             " " + std::to_string(stream->GetFrequency()) + " " + bandwidth +
                                             AntennaColumns(*stream));
                continue;
            }
            const std::vector<std::string> keys = TuningKeys(*stream, airMode);
            // A scan file has one entry for a tunable transponder even without channels. In a
            // channel file such a transponder adds no entry, and it must not be in leftOut either.
            const unsigned entries = format == &kDvbv5ScanFormat ? 1 : stream->GetChannelCount();
            for (unsigned i = 0; i < entries; ++i) {
                if (format == &kDvbv5ScanFormat) {
                    expected.push_back("[CHANNEL]");
                } else {
                    expected.push_back("[*]");
                }
                expected.insert(expected.end(), keys.begin(), keys.end());
                if (format == &kDvbv5ChannelFormat) {
                    const cChannel& channel = *stream->GetChannel(i);
                    // The cast makes a negative id appear as its unsigned 32-bit value: -1 is
                    // expected as 4294967295.
                    expected.push_back(
                        KeyLine("NETWORK_ID", std::to_string(static_cast<uint32_t>(channel.GetNetworkId()))));
                    expected.push_back(KeyLine("VCHANNEL", std::to_string(channel.GetChannelNumber())));
                }
                // The last entry ends with an empty line too.
                expected.push_back("");
            }
        }
        // Every untunable stream has moved `left` on by one, so an entry still unmatched belongs
        // to none of them.
        FUZZ_CHECK(left == leftOut.size(), "tuning file: a tunable transponder named as left out");
        std::vector<std::string> lines = AfterHeader(LfLines(*text));
        // Has to run before the comparison, because `expected` holds "[*]" in place of the names.
        if (format == &kDvbv5ChannelFormat) {
            CheckEntryNames(lines);
        }
        FUZZ_CHECK(lines == expected, "tuning file: the entries are not the tunable transponders' own");
        for (const std::string& line : lines) {
            // Name lines are exempt, as a channel's name may contain a '#'.
            FUZZ_CHECK(line.empty() || line[0] == '[' || line.find('#') == std::string::npos,
                       "tuning file: a '#' on a line that is no comment");
        }
    }
}

} // namespace

void CheckTuningFiles(cChannelList& list)
{
    for (unsigned n = 0; n < list.GetNetworkCount(); ++n) {
        // The last network is written whatever its index: of 20 networks these are 0 to 7 and 19,
        // and a list of up to nine is written whole.
        if (n < kNetworksWritten || n + 1 == list.GetNetworkCount()) {
            CheckNetwork(*list.GetNetwork(n), list.GetAirMode());
        }
    }
}
