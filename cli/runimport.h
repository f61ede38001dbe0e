// The scan a run works on: read from the Viewer's registry keys, or from a
// file (--input, --reg, --dvbv5, --channels).
#pragma once

#include <string>

#include "channellist/channellist.h"
#include "cli/cliargs.h"
#include "cli/clienvironment.h"
#include "cli/runtexts.h"

// Reads the input the command line names into `scan`, telling what went
// wrong. Returns an exit code other than success on a fault; a scan read in
// part is not kept. `source` is what the headers name as the scan's source:
// empty for the Viewer's scan, else as "dvbv5 file de-Kabel_BW".
int ImportScan(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts, cChannelList& scan,
               std::string& source);
