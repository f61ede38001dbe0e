/*
 * Reads arbitrary bytes with one of the two tuning file readers and checks the outcome by a round
 * trip. A refusal is checked for its line, its text and an empty list, and the run ends there.
 * Otherwise CheckTuningRead sends each network through WriteAndRead into a new list, and
 * Transponders and ChannelNumbers reduce both sides to sorted values, so order does not matter. A
 * network with channels from the Dvbv5 reader makes a second trip through the channel format.
 */
#include "fuzz/tuningreadcheck.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "channellist/formats/tuningfilewriter.h"
#include "fuzz/fuzzcheck.h"

namespace {

// Frequency, modulation code, symbol rate, bandwidth and the antenna system
// and parameters, which the antenna entries of both formats carry whole.
using Transponder = std::tuple<int32_t, uint8_t, int32_t, int32_t, sAntennaParameters>;

// Gives both readers one signature, and checks the warnings whether the bytes were accepted or
// refused.
bool Read(eTuningReader reader, const std::string& bytes, const sTuningReadOptions& options, cChannelList& list,
          sTuningReadMessage& error)
{
    std::vector<sTuningReadMessage> warnings;
    const bool read = reader == eTuningReader::Dvbv5 ? ReadDvbv5File(bytes, options, list, warnings, error)
                                                     : ReadInitialTuningFile(bytes, options, list, warnings, error);
    for (const sTuningReadMessage& warning : warnings) {
        FUZZ_CHECK(warning.line >= 1 && !warning.text.empty(), "a warning names a line and says why");
    }
    return read;
}

// The network's transponders as the files can carry them: a cable entry's
// bandwidth is not written, an antenna entry's only when 6, 7 or 8 MHz; a
// cable entry has no antenna parameters.
std::vector<Transponder> Transponders(const cNetwork& network, int8_t airMode, bool withChannelsOnly = false)
{
    std::vector<Transponder> result;
    for (const auto& stream : network.GetTransportStreams()) {
        // A channel file has no entry for a transponder without channels, so the side it is
        // compared with must drop those.
        if (withChannelsOnly && stream->GetChannelCount() == 0) {
            continue;
        }
        // Both sides of a comparison pass through here, so a width that AntennaBandwidth turns
        // into 0 need not come back as it was.
        const int32_t bandwidth = airMode == kAirModeCable ? 0 : AntennaBandwidth(stream->GetBandwidth());
        FUZZ_CHECK(airMode == kAirModeAntenna || stream->GetAntennaParameters() == sAntennaParameters(),
                   "a cable transponder with antenna parameters");
        result.emplace_back(stream->GetFrequency(), stream->GetModulation(), stream->GetSymbolRate(), bandwidth,
                            stream->GetAntennaParameters());
    }
    std::sort(result.begin(), result.end());
    // unique removes equal neighbours, so the sort has to come first. A channel file repeats a
    // transponder for each of its channels, and without this step the number of repeats would
    // count as a difference.
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

// Sorted but not made unique, so a channel lost or doubled shows: {5, 5, 7} differs from {5, 7}.
std::vector<int32_t> ChannelNumbers(const cNetwork& network)
{
    std::vector<int32_t> numbers;
    for (const auto& stream : network.GetTransportStreams()) {
        for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
            numbers.push_back(stream->GetChannel(i)->GetChannelNumber());
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The network written in `format` and read back by `reader`, into `back`.
void WriteAndRead(cNetwork& network, int8_t airMode, const sTuningFormat& format, eTuningReader reader,
                  cChannelList& back)
{
    std::vector<const cTransportStream*> leftOut;
    const auto text =
        TuningFileText(network, airMode, format, {"fuzz", "1.00", network.GetName(), network.GetNetworkId(), {}},
                       sLocalDate{4, 10, 2010}, sChannelFilter(), leftOut);
    FUZZ_CHECK(text.has_value(), "a read network can be written");
    // Checked before the reading, so a transponder the writer drops is reported as that and not as
    // a difference later.
    FUZZ_CHECK(leftOut.empty(), "every transponder read can be tuned to");
    sTuningReadOptions options;
    // The entries of a scan file carry no network id, so the reader gets it through the options.
    // The name is left unset, as the callers do not compare it.
    options.networkId = network.GetNetworkId();
    sTuningReadMessage error;
    FUZZ_CHECK(Read(reader, *text, options, back, error), "the file written is read again");
}

} // namespace

void CheckTuningRead(const std::string& bytes, eTuningReader reader)
{
    cChannelList list;
    sTuningReadMessage error;
    sTuningReadOptions options;
    options.networkName = "Fuzz";
    if (!Read(reader, bytes, options, list, error)) {
        const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        FUZZ_CHECK(error.line >= 1 && error.line <= lines, "a refusal names a line of the file");
        FUZZ_CHECK(!error.text.empty(), "a refusal says why");
        FUZZ_CHECK(list.GetNetworkCount() == 0 && list.GetChannelCount() == 0, "a refusal leaves no model");
        return;
    }
    const int8_t airMode = list.GetAirMode();
    // Bytes may be accepted and still give no network; the air mode is then not checked and the
    // loop does nothing.
    FUZZ_CHECK(list.GetNetworkCount() == 0 || airMode == kAirModeCable || airMode == kAirModeAntenna,
               "a model is of cable or antenna entries");
    for (unsigned n = 0; n < list.GetNetworkCount(); ++n) {
        cNetwork& network = *list.GetNetwork(n);
        FUZZ_CHECK(network.GetName() == "Fuzz", "every network takes the name given");
        // Taken before the writing, which gets the network as non-const, so the comparison is with
        // what was read.
        const std::vector<Transponder> transponders = Transponders(network, airMode);

        // A new list for each trip, so that exactly one network can be required of it.
        cChannelList back;
        WriteAndRead(network, airMode, reader == eTuningReader::Dvbv5 ? kDvbv5ScanFormat : kInitialTuningFormat, reader,
                     back);
        FUZZ_CHECK(back.GetNetworkCount() == 1, "the file written holds the network");
        FUZZ_CHECK(Transponders(*back.GetNetwork(0), airMode) == transponders,
                   "the transponders come back from the file written, with their antenna parameters");

        // Without channels the channel file would have no entry to read back.
        if (reader == eTuningReader::Dvbv5 && network.GetChannelCount() > 0) {
            cChannelList channels;
            WriteAndRead(network, airMode, kDvbv5ChannelFormat, reader, channels);
            FUZZ_CHECK(channels.GetNetworkCount() == 1, "the channel file written holds the network");
            FUZZ_CHECK(ChannelNumbers(*channels.GetNetwork(0)) == ChannelNumbers(network),
                       "the channels come back from the channel file written");
            FUZZ_CHECK(Transponders(*channels.GetNetwork(0), airMode) == Transponders(network, airMode, true),
                       "the channel file's transponders are those of the channels, with their antenna parameters");
        }
    }
}
