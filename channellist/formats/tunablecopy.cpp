// Copies a scan transponder by transponder and channel by channel, leaving
// out untunable transponders.
#include "channellist/formats/tunablecopy.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

bool IsTunable(const cTransportStream& stream, int8_t airMode)
{
    if (stream.GetFrequency() <= 0) {
        return false;
    }
    return airMode != kAirModeCable || stream.GetSymbolRate() > 0;
}

std::vector<sLeftOutTransponder> CopyTunableChannels(const cChannelList& from, cChannelList& to,
                                                     std::optional<int32_t> onlyNetwork,
                                                     const std::function<std::string(const std::string&)>& convertName)
{
    const auto converted = [&convertName](const std::string& name) { return convertName ? convertName(name) : name; };
    const int8_t airMode = from.GetAirMode();
    std::vector<sLeftOutTransponder> leftOut;
    // Every channel of a tunable transponder: the copy of its transport stream.
    // By stream, not by frequency: a frequency may carry alternatives. Sorted
    // by the channel's address and searched (no node per channel, as a hashed
    // map would make for each of a hundred thousand).
    std::vector<std::pair<const cChannel*, cTransportStream*>> copiedStream;
    copiedStream.reserve(from.GetChannelCount());
    for (unsigned n = 0; n < from.GetNetworkCount(); ++n) {
        const cNetwork& network = *from.GetNetwork(n);
        if (onlyNetwork && network.GetNetworkId() != *onlyNetwork) {
            continue;
        }
        for (const auto& stream : network.GetTransportStreams()) {
            if (!IsTunable(*stream, airMode)) {
                leftOut.push_back(sLeftOutTransponder{network.GetNetworkId(), stream->GetFrequency(),
                                                      stream->GetSymbolRate(), stream->GetChannelCount()});
                continue;
            }
            // The air mode's 8 bits: -1 goes in as 255, which leaves it unknown.
            cTransportStream* copy =
                to.AddTransponder(network.GetNetworkId(), converted(network.GetName()), static_cast<uint8_t>(airMode),
                                  stream->GetFrequency(), stream->GetModulation(), stream->GetSymbolRate(),
                                  stream->GetBandwidth(), stream->GetAntennaParameters());
            for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
                copiedStream.emplace_back(stream->GetChannel(i), copy);
            }
        }
    }
    // A channel lies in one stream only: no two pairs of one channel.
    std::sort(copiedStream.begin(), copiedStream.end(),
              [](const auto& a, const auto& b) { return std::less<const cChannel*>()(a.first, b.first); });

    // In the list's order, which the channel table keeps for equal numbers.
    for (const auto& channel : from.GetChannels()) {
        const cChannel* const wanted = channel.get();
        const auto found =
            std::lower_bound(copiedStream.begin(), copiedStream.end(), wanted, [](const auto& pair, const cChannel* c) {
                return std::less<const cChannel*>()(pair.first, c);
            });
        if (found != copiedStream.end() && found->first == wanted) {
            to.AddChannelTo(channel->GetNetworkId(), *found->second, converted(channel->GetName()),
                            channel->GetChannelNumber(), channel->IsScrambled(), channel->IsRadio());
        }
    }
    return leftOut;
}
