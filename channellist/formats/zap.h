// The zap programs' channels.conf (czap, tzap, mplayer, mpv, xine; written
// by dvbv5-scan -O ZAP, dvb-format-convert -O ZAP and w_scan -X): one line
// per channel of colon-separated columns, frequencies in Hz,
//   cable:   ZDF:394000000:INVERSION_AUTO:6900000:FEC_NONE:QAM_64:110:120:28006
//   antenna: ZDF:522000000:INVERSION_AUTO:BANDWIDTH_8_MHZ:FEC_2_3:FEC_NONE:QAM_16:
//            TRANSMISSION_MODE_8K:GUARD_INTERVAL_1_8:HIERARCHY_NONE:110:120:28006
// (an antenna line's parameters are the model's; no column names DVB-T2)
// The writer and the reader walk the same tables of columns; the reader
// (zapreader.cpp) and the writer (zapwriter.cpp) link apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "channellist/channelfilter.h"
#include "channellist/channellist.h"
#include "channellist/formats/fieldtable.h"
#include "channellist/formats/formatreader.h"
#include "winlib/ansitext.h"

// The columns of a line of each kind (cable, antenna), in the order they
// stand; a line's kind is told by its number of columns.
const std::vector<sFieldTable>& ZapColumns();
// The lines of the other kinds, left out: satellite (szap) and ATSC (azap).
constexpr std::size_t kZapSatelliteColumns = 8;
constexpr std::size_t kZapAtscColumns = 6;

// "QAM_16" to "QAM_256" for the codes 2 to 6, "QAM_AUTO" for any other; and
// back (any case), the unknown code for every other word.
const char* ZapModulationName(uint8_t modulation);
uint8_t ZapModulationCode(const std::string& name);
// "BANDWIDTH_8_MHZ" (5, 6, 7, 8, 10 MHz), "BANDWIDTH_1_712_MHZ";
// "BANDWIDTH_AUTO" for any other value. Back: none for a word of neither form.
std::string ZapBandwidthName(int32_t bandwidth);
std::optional<int32_t> ZapBandwidth(const std::string& name);

// A name of the dvbv5 channel file (Dvbv5ChannelNames: one entry of each
// name, no ':') as a zap line starts with it: without a byte order mark
// and the blanks after it ("-" when nothing else is left), and '.' for a '#' that would
// start the line (a comment to the readers).
std::string ZapLineName(std::string name);

// The network's lines (transport streams by frequency, each one's channels in
// order), those the filter takes; LF line ends. The names are the dvbv5
// channel file's (Dvbv5ChannelNames) as ZapLineName writes them.
std::string ZapChannelsText(cNetwork& network, int8_t airMode, const sChannelFilter& filter,
                            const sAnsiCodePage& codePage);

// Reads cable and antenna lines, '#' comment lines and empty ones; satellite
// and ATSC lines are left out with a warning. A channel's number is its
// service id where that is not 0, else its place among the file's channels.
bool ReadZapFile(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                 std::vector<sReadMessage>& warnings, sReadMessage& error);
