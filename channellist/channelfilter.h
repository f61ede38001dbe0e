// Which channels a channel file takes: TV, radio, free-to-air only. The
// default takes every channel.
#pragma once

#include "channellist/channellist.h"

struct sChannelFilter {
    bool tv = true;
    bool radio = true;
    bool freeToAirOnly = false;

    bool Accepts(const cChannel& channel) const
    {
        if (channel.IsRadio() ? !radio : !tv) {
            return false;
        }
        return !freeToAirOnly || !channel.IsScrambled();
    }
};
