// The one loop behind the three transponder list formats (".TPL", ".reg",
// ".ini"): each format is a table row that says how its lines differ.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "channellist/channellist.h"
#include "channellist/formats/formatreader.h"
#include "channellist/formats/textoutput.h"
#include "channellist/formats/writercommon.h"

// The settings a ".TPL" list writes only when they change between entries.
struct sEntrySettings {
    uint8_t modulation = 0;
    int32_t symbolRate = 0;
    int32_t bandwidth = 0;
};

struct sListFormat {
    const char* commentPrefix; // of the header block and the channel comment lines
    cNetwork::eOrder order;    // the order the transport streams are written in
    // Lines before the header block.
    void (*writeLead)(cTextOutput& out);
    // Lines between the header block and the first entry.
    void (*writeSections)(cTextOutput& out, const cNetwork& network, const sListDescription& list,
                          const std::string& path);
    // The lines of one transport stream above its channel comment lines.
    void (*writeEntry)(cTextOutput& out, const cTransportStream& stream, unsigned index, sEntrySettings& current);
};

extern const sListFormat kCnoListFormat;
extern const sListFormat kFireDtvListFormat;
extern const sListFormat kDvbLogicListFormat;

// Sorts the network's transport streams as the format wants and returns the
// whole file's text for that date. `path` is where the file goes (the ".ini"
// names itself after it). How many transponders a format holds is its row's
// to say (sExportFormat::Holds), which its callers ask first; the text is
// always made.
std::optional<std::string> TransponderListText(cNetwork& network, const sListFormat& format, const std::string& path,
                                               const sListDescription& list, const sLocalDate& date);

// The readers of the three formats, the rows' FormatReader: one network of
// a cable scan. The network's name and id are the header block's (the
// ".ini"'s "2=NAME (ID)" line), else the options'; a list's channel
// comment lines become its transponders' channels again, and a list without
// them gives transponders alone. What a format does not hold is unknown: a
// FireDTV list's modulation, the bandwidth of a FireDTV or DVBLogic list
// (the 8 MHz raster of DVB-C). A line of no known kind or a value out of
// range stops the read at that line. Time and memory grow with the file.
bool ReadCnoTransponderList(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                            std::vector<sReadMessage>& warnings, sReadMessage& error);
bool ReadFireDtvTransponderList(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                                std::vector<sReadMessage>& warnings, sReadMessage& error);
bool ReadDvbLogicTransponderList(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                                 std::vector<sReadMessage>& warnings, sReadMessage& error);
