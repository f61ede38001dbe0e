// Texts the main window composes, and the file names it proposes.
#pragma once

#include <cstdint>
#include <string>

#include "channellist/channellist.h"
#include "channellist/localdate.h"

// "Kabel Net (1234)": the network box's item for a network.
std::string NetworkItemText(const cNetwork& network);

// The import's summary: "2 Network(s) found (DVB-C)", an empty line, then one
// line per network ("1234: Kabel Net, 25 channel(s) on 6 transponder(s)");
// lines are separated by single carriage returns. A name of more than 200
// characters shows its first 200 and "...".
std::string ImportSummary(const cChannelList& channelList);

// "Kabel Net_1234_20101004": name, id as an unsigned number, date yyyymmdd.
std::string DatedFileName(const std::string& networkName, int32_t networkId, const sLocalDate& date);

// The overwrite question for CNO's list file of that name.
std::string OverwriteQuestion(const std::string& listName);

// "The file could not be written:", a carriage return and the path.
std::string WriteFailedText(const std::string& path);

// Why a network with that many transport streams gives no FireDTV file.
std::string TooManyTranspondersText(const std::string& networkName, unsigned transportStreamCount);
