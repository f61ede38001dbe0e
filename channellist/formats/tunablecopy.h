// The scan without the transponders no program can tune to, for exports that
// must not write them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "channellist/channellist.h"

// False for a transponder no program can tune to: a frequency of 0 or below,
// or, in a cable scan, a symbol rate of 0 or below.
bool IsTunable(const cTransportStream& stream, int8_t airMode);

// A transponder left out of a copy, and how many channels went with it.
struct sLeftOutTransponder {
    int32_t networkId;
    int32_t frequency;
    int32_t symbolRate;
    unsigned channelCount;
};

// Fills the empty list `to` with every tunable transport stream of `from`
// (IsTunable, for `from`'s air mode), with or without channels, and their
// channels, so that networks, transport streams, channels and their orders
// stay as they were (a network with no tunable transponder is left out);
// returns the transponders left out, network by network in `from`'s order.
// With `onlyNetwork`, the channels and transponders of that network alone;
// with `convertName`, network and channel names go through it.
std::vector<sLeftOutTransponder>
CopyTunableChannels(const cChannelList& from, cChannelList& to, std::optional<int32_t> onlyNetwork = std::nullopt,
                    const std::function<std::string(const std::string& name)>& convertName = nullptr);
