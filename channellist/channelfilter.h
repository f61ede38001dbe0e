// Which channels a channel file takes: TV, radio, free-to-air only, one
// network only. The default takes every channel.
#pragma once

#include <cstdint>
#include <optional>

#include "channellist/channellist.h"

struct sChannelFilter {
    bool tv = true;
    bool radio = true;
    bool freeToAirOnly = false;
    std::optional<int32_t> networkId; // none: every network

    bool Accepts(const cChannel& channel) const
    {
        if (channel.IsRadio() ? !radio : !tv) {
            return false;
        }
        if (freeToAirOnly && channel.IsScrambled()) {
            return false;
        }
        return !networkId || channel.GetNetworkId() == *networkId;
    }
};
