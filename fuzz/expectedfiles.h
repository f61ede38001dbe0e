#pragma once
// What the four exported files must hold for a sequence of added channels,
// worked out here from the channels alone, without the program's model or
// writers: the networks, transport streams and channel orders as channels
// group when they are added, and every line of each file as the formats lay
// it down (exact bytes, CR LF line ends, numbers included).
//
// The writers sort a network's transport streams in place and keep that order
// until the next sort; sExpectedNetwork does the same, so a network's files
// are expected in the order they are written.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/channelscript.h"

struct sExpectedStream {
    int32_t frequency = 0;
    uint8_t modulation = 0;
    int32_t symbolRate = 0;
    int32_t bandwidth = 0;
    int32_t lowestChannelNumber = 0;
    std::vector<const sScriptChannel*> channels; // ascending by number, equal numbers in the order added
};

struct sExpectedNetwork {
    int32_t networkId = 0;
    std::string name = "Unknown";
    std::vector<sExpectedStream> streams; // in their present order

    void SortByLowestChannelNumber();
    void SortByFrequency();
};

// The networks in order of first appearance, as the channels build them;
// they refer to the given channels.
std::vector<sExpectedNetwork> GroupChannels(const std::vector<sScriptChannel>& channels);

// The files' bytes, written for `network` with the source "Anysee viewer",
// the version "1.00" and the date 4-10-2010; the ".ini" of a file whose name
// without its extension is `baseName`. Each sorts the network as its writer does.
std::string ExpectedCnoList(sExpectedNetwork& network);
std::string ExpectedFireDtvList(sExpectedNetwork& network);
std::string ExpectedDvbLogicList(sExpectedNetwork& network, const std::string& baseName);
std::string ExpectedCsv(const std::vector<sScriptChannel>& channels);
