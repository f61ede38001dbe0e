// The names networks read from a file get where the file names none: the
// file's own name, as the community's collection names its files after their
// networks, else the network's id. Both faces name a file's networks so.
#pragma once

#include <cstdint>
#include <string>

#include "channellist/channellist.h"
#include "winlib/ansitext.h"

// The network name a file stands for, as the collection names its files:
// its base name without a letters-only extension (".initial", ".conf"; the
// satellite files' "-19.2E" is no extension) and without the collection's
// country prefix, blanks for '_'. Empty for a name that says nothing of the
// network ("channels.conf", "scanfile.dvb", "dvb_channel.conf").
std::string NetworkNameOfFile(const std::string& path, const sAnsiCodePage& codePage);

// The name given to networks whose file names none (NetworkNameOfFile gave
// nothing): "Network 1001". Standard input's networks are "standard input".
std::string NetworkNameOfId(int32_t networkId);
constexpr const char* kStandardInputNetworkName = "standard input";

// The last part of a path, its extension kept ("de-Kabel_BW", "LIST.TPL").
std::string LastPathPart(const std::string& path, const sAnsiCodePage& codePage);

// Every network of the scan named NetworkNameOfId, or the standard input's
// name (for a format whose networks are named after the file).
void NameUnnamedNetworks(cChannelList& scan, bool standardInput);
