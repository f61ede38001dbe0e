// The comma-separated channel table in memory, for callers that choose the
// channels or write it somewhere other than a file (cChannelList::WriteCsvFile
// writes every channel to a file).
#pragma once

#include <string>

#include "channellist/channelfilter.h"
#include "channellist/channellist.h"

// Sorts the list's channels (network id, then channel number) and returns the
// table of the channels the filter accepts.
std::string CsvFileText(cChannelList& list, const sChannelFilter& filter);
