#pragma once
// Writes a channel list with every writer and checks the files: every line
// ends in CR LF; each line of a transponder list is of a kind its format
// knows (no text of a name can start a line of its own); the counts in the
// header block match the entries; a FireDTV list of more than 150 transport
// streams writes nothing; the CSV file reads back by RFC 4180 into exactly
// the channels' fields, in the order written.

#include <string>

#include "channellist/channellist.h"
#include "fuzz/fuzzfolder.h"

// Writes the first networks and the last (a list can hold thousands) and the
// whole list as CSV, to files named fileName + the format's extension.
void CheckExports(cChannelList& list, const cFuzzFolder& folder, const std::string& fileName);
