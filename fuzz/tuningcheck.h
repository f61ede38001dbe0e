#pragma once
// Writes networks of a channel list as the three tuning files of Linux DVB
// programs and reads them back: LF lines only, the comment header, entries
// of the format's keys in the order of the tunable transponders by
// frequency (one per channel for the channel file), names that cannot end
// their bracket or their line and that readers take back as written, none
// twice, no '#' on a key line, and the transponders left out exactly the
// untunable ones.

#include "channellist/channellist.h"

void CheckTuningFiles(cChannelList& list);
