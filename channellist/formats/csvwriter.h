// The comma-separated channel table in memory, for callers that choose the
// channels or write it somewhere other than a file (cChannelList::WriteCsvFile
// writes every channel to a file).
#pragma once

#include <string>

#include "channellist/channelfilter.h"
#include "channellist/channellist.h"
#include "channellist/formats/formatreader.h"

// Sorts the list's channels (network id, then channel number) and returns the
// table of the channels the filter accepts.
std::string CsvFileText(cChannelList& list, const sChannelFilter& filter);

// Reads a table of that header into the empty list: each row a channel of
// its network (the options' id before the row's), on the transponder of its
// frequency. The table names no air mode, symbol rate, modulation or
// bandwidth: all unknown. Every network takes the options' name. A name with
// a comma that is not quoted (a table edited by hand) gives a row of more
// fields than the header: the fields between the second and the last three
// are the name. A row that cannot be read stops the read at its line.
bool ReadCsvChannelTable(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                         std::vector<sReadMessage>& warnings, sReadMessage& error);
