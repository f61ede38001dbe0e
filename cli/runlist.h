// The command list: the scan's networks as a table for people or as
// tab-separated lines for scripts.
#pragma once

#include <string>

#include "channellist/channellist.h"
#include "cli/cliargs.h"
#include "cli/runtexts.h"

// A line per network: its id, name, air mode, transponders and channels. The
// table is aligned by characters where it is shown as characters: on a UTF-8
// terminal, and `onConsole` (a Windows console).
std::string NetworkTable(const cChannelList& scan, eListLayout layout, const sRunTexts& texts, bool onConsole);
