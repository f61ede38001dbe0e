// The networks a run writes: those --network names, or the scan's only one.
#pragma once

#include <vector>

#include "channellist/channellist.h"
#include "cli/cliargs.h"
#include "cli/clienvironment.h"
#include "cli/runtexts.h"

// The networks --network names: "all", an id of the scan, or a name in any
// case (an id wins over a network named by digits); without --network the
// scan's only network. A choice that is missing, names no network or two of
// them is a usage error that lists the networks to choose from. Returns an
// exit code other than success on a fault.
int ChooseNetworks(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts, cChannelList& scan,
                   std::vector<cNetwork*>& networks);
