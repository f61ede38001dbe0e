#pragma once
// Writes a channel list with every writer and compares each file, byte for
// byte, with what the channels that were added must give (fuzz/expectedfiles.h):
// every line, its place and its numbers. A FireDTV list of more than 150
// transport streams must be refused and leave no file. The CSV file must also
// read back by RFC 4180 into exactly the channels' fields.

#include <string>
#include <vector>

#include "channellist/channellist.h"
#include "fuzz/channelscript.h"
#include "fuzz/fuzzfolder.h"

// `added`: the channels the list was filled with, in the order added. Writes
// the first networks and the last (a list can hold thousands) and the whole
// list as CSV, to files named fileName + the format's extension.
void CheckExports(cChannelList& list, const std::vector<sScriptChannel>& added, const cFuzzFolder& folder,
                  const std::string& fileName);
