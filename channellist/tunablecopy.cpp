// Copies a scan channel by channel, leaving out untunable transponders.
#include "channellist/tunablecopy.h"

#include <map>
#include <utility>

#include "channellist/tuningfilewriter.h"

std::vector<sLeftOutTransponder> CopyTunableChannels(const cChannelList& from, cChannelList& to,
                                                     std::optional<int32_t> onlyNetwork,
                                                     const std::function<std::string(const std::string&)>& convertName)
{
    const auto converted = [&convertName](const std::string& name) { return convertName ? convertName(name) : name; };
    const int8_t airMode = from.GetAirMode();
    std::vector<sLeftOutTransponder> leftOut;
    // (network id, frequency): the transport stream and its network.
    std::map<std::pair<int32_t, int32_t>, std::pair<const cNetwork*, const cTransportStream*>> tunable;
    for (unsigned n = 0; n < from.GetNetworkCount(); ++n) {
        const cNetwork& network = *from.GetNetwork(n);
        if (onlyNetwork && network.GetNetworkId() != *onlyNetwork) {
            continue;
        }
        for (const auto& stream : network.GetTransportStreams()) {
            if (IsTunable(*stream, airMode)) {
                tunable[{network.GetNetworkId(), stream->GetFrequency()}] = {&network, stream.get()};
            } else {
                leftOut.push_back(sLeftOutTransponder{network.GetNetworkId(), stream->GetFrequency(),
                                                      stream->GetSymbolRate(), stream->GetChannelCount()});
            }
        }
    }

    for (const auto& channel : from.GetChannels()) {
        const auto found = tunable.find({channel->GetNetworkId(), channel->GetFrequency()});
        if (found == tunable.end()) {
            continue;
        }
        const cNetwork& network = *found->second.first;
        const cTransportStream& stream = *found->second.second;
        // The air mode's 8 bits: -1 goes in as 255, which leaves it unknown.
        to.AddChannel(network.GetNetworkId(), converted(network.GetName()), static_cast<uint8_t>(airMode),
                      stream.GetFrequency(), stream.GetModulation(), stream.GetSymbolRate(), stream.GetBandwidth(),
                      converted(channel->GetName()), channel->GetChannelNumber(), channel->IsScrambled(),
                      channel->IsRadio());
    }
    return leftOut;
}
