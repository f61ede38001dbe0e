/*
 * Reads the bytes with the reader of the given format, then takes every network of an accepted
 * input through that format's writer and the same reader again. Both models are flattened into
 * sorted lists of tuples, so one comparison covers the values of all channels. A refused input
 * ends early, after checks on the error and on the list left behind.
 */
#include "fuzz/channellinescheck.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "channellist/formats/dvbv5names.h"
#include "channellist/formats/tunablecopy.h"
#include "channellist/formats/vdr.h"
#include "channellist/formats/zap.h"
#include "fuzz/fuzzcheck.h"

namespace {

// A channel as the format carries it: frequency, modulation, symbol rate,
// bandwidth, antenna parameters, name, and for VDR number and encrypted.
using Channel = std::tuple<int32_t, uint8_t, int32_t, int32_t, sAntennaParameters, std::string, int32_t, bool>;

// Serves the first reading and the reading back alike, so the warnings of both are checked, also
// when the reader refuses the bytes. The warnings are then dropped.
bool Read(eChannelLines format, const std::string& bytes, const sReadOptions& options, cChannelList& list,
          sReadMessage& error)
{
    std::vector<sReadMessage> warnings;
    const bool read = format == eChannelLines::Vdr ? ReadVdrFile(bytes, options, list, warnings, error)
                                                   : ReadZapFile(bytes, options, list, warnings, error);
    for (const sReadMessage& warning : warnings) {
        FUZZ_CHECK(warning.line >= 1 && !warning.text.empty() && !warning.kind.empty(),
                   "a warning names a line, says why and has a kind to be counted by");
    }
    return read;
}

// The network's channels in the order the files write them, with the names
// the format gives them.
std::vector<Channel> Channels(cNetwork& network, eChannelLines format, bool written)
{
    // Sorts the caller's network in place, which is why the parameter is not const.
    network.SortTransportStreams(cNetwork::ByFrequency);
    // The two vectors run in parallel: streams[i] carries channels[i], so a stream with three
    // channels stands in three places.
    std::vector<const cChannel*> channels;
    std::vector<const cTransportStream*> streams;
    for (const auto& stream : network.GetTransportStreams()) {
        for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
            channels.push_back(stream->GetChannel(i));
            streams.push_back(stream.get());
        }
    }
    const bool vdr = format == eChannelLines::Vdr;
    // Left empty for VDR, so zapNames[i] may be used in the zap branch alone.
    const std::vector<std::string> zapNames = vdr ? std::vector<std::string>() : Dvbv5ChannelNames(channels, {});
    std::vector<Channel> result;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        std::string name = channels[i]->GetName();
        if (written && vdr) {
            // Written as VDR's one line: line ends as blanks, ';' as ','.
            std::replace(name.begin(), name.end(), '\r', ' ');
            // A channel named "A;B\rC" is thus expected back as "A,B C".
            std::replace(name.begin(), name.end(), ';', ',');
        } else if (written) {
            name = ZapLineName(zapNames[i]);
        }
        // For zap the number and the encrypted flag are fixed at 0 and false on both sides, so
        // these values cannot make the lists differ.
        result.emplace_back(streams[i]->GetFrequency(), streams[i]->GetModulation(), streams[i]->GetSymbolRate(),
                            streams[i]->GetBandwidth(), streams[i]->GetAntennaParameters(), name,
                            vdr ? channels[i]->GetChannelNumber() : 0, vdr && channels[i]->IsScrambled());
    }
    // Ordering by the whole tuple makes the result independent of the order among streams of equal
    // frequency. Duplicates stay, so a lost or doubled channel still shows.
    std::sort(result.begin(), result.end());
    return result;
}

} // namespace

void CheckChannelLinesRead(const std::string& bytes, eChannelLines format)
{
    cChannelList list;
    sReadMessage error;
    if (!Read(format, bytes, sReadOptions(), list, error)) {
        // One more than the line feeds: empty input has one line, and "a\nb\n" has three, the last
        // one empty.
        const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        FUZZ_CHECK(error.line >= 1 && error.line <= lines, "a refusal names a line of the file");
        FUZZ_CHECK(!error.text.empty(), "a refusal says why");
        FUZZ_CHECK(list.GetNetworkCount() == 0 && list.GetChannelCount() == 0, "a refusal leaves no model");
        return;
    }
    const int8_t airMode = list.GetAirMode();
    FUZZ_CHECK(list.GetNetworkCount() == 0 || airMode == kAirModeCable || airMode == kAirModeAntenna,
               "a model is of cable or antenna entries");
    for (unsigned n = 0; n < list.GetNetworkCount(); ++n) {
        cNetwork& network = *list.GetNetwork(n);
        for (const auto& stream : network.GetTransportStreams()) {
            FUZZ_CHECK(IsTunable(*stream, airMode), "every transponder read can be tuned to");
        }
        // Taken before the text is made, so the writer gets the network already sorted by
        // frequency.
        const std::vector<Channel> expected = Channels(network, format, true);
        const std::string text = format == eChannelLines::Vdr
                                     ? VdrChannelsText(network, airMode, sChannelFilter(), sAnsiCodePage{})
                                     : ZapChannelsText(network, airMode, sChannelFilter(), sAnsiCodePage{});
        cChannelList back;
        sReadOptions options;
        // The id is handed to the reader here and is not among the values compared below.
        options.networkId = network.GetNetworkId();
        FUZZ_CHECK(Read(format, text, options, back, error), "the file written is read again");
        FUZZ_CHECK(back.GetNetworkCount() == 1, "the file written holds the network");
        FUZZ_CHECK(Channels(*back.GetNetwork(0), format, false) == expected,
                   "the channels come back from the file written");
        if (format == eChannelLines::Vdr) {
            // Unlike in a channel's name, ';' is expected to survive here: "A;B\rC" comes back as
            // "A;B C".
            std::string name = network.GetName();
            std::replace(name.begin(), name.end(), '\r', ' ');
            FUZZ_CHECK(back.GetNetwork(0)->GetName() == name, "the network's name comes back from its group line");
        }
    }
}
