// The scan a run works on: read from the Viewer's registry keys, a registry
// export, or a Linux tuning file (--dvbv5, --channels).
#pragma once

#include "channellist/channellist.h"
#include "cli/cliargs.h"
#include "cli/clienvironment.h"
#include "cli/runtexts.h"

// Reads the input the command line names into `scan`, telling what went
// wrong. Returns an exit code other than success on a fault; a scan read in
// part is not kept.
int ImportScan(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts, cChannelList& scan);
