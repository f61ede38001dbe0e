// VDR's channels.conf, as VDR 2.x reads it: a ":Name" group line, then one
// line per channel of colon-separated columns,
//   Das Erste,1:410000:C0M64I999:C:6900:0:0:0:0:0:1234:0:0
// (name with the short name after the last comma, frequency, parameter
// string, source, symbol rate in kS/s, video, audio and teletext PIDs, CA,
// service, network, transport stream and radio ids). The writer and the
// reader walk the same tables of columns and parameter letters; the reader
// (vdrreader.cpp) and the writer (vdrwriter.cpp) link apart.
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

// The columns of a channel line of each source ("C" cable, "T" antenna), in
// the order they stand; the source's letter is a fixed field.
const std::vector<sFieldTable>& VdrColumns();
// VDR takes a line of at least this many columns (the oldest lines end
// with the service id); the later ids are 0 where they are missing.
constexpr std::size_t kVdrFewestColumns = 9;
// The parameter string's column, which VdrParameters fills.
constexpr std::size_t kVdrParameterColumn = 2;
// The source's column ("C", "T", "S19.2E", "A"), which names the table.
constexpr std::size_t kVdrSourceColumn = 3;

// One letter of the parameter string and the number written after it: from
// the transponder (an antenna one's system and parameters, antennanames.h),
// else VDR's "automatic" (999) or a fixed setting; no value leaves the
// letter out.
struct sVdrParameter {
    char letter;
    std::optional<int> (*value)(const cTransportStream& stream);
};
// The letters of the air mode's string, in the order they are written (the
// order dvb-format-convert writes them): C0M64I999, B8C23D0G8I999M16S0T8Y0.
const std::vector<sVdrParameter>& VdrParameters(int8_t airMode);
constexpr int kVdrAutomatic = 999;

// The model's modulation code as VDR's M number (16 to 256; 999 for any
// other code) and back (the unknown code for any number but those).
int VdrModulationNumber(uint8_t modulation);
uint8_t VdrModulationCode(int number);
// An antenna bandwidth as VDR's B number (5, 6, 7, 8, 10 MHz, 1712 kHz)
// and back; none for any other value (B999 and B0 read as automatic).
std::optional<int> VdrBandwidthNumber(int32_t bandwidth);
std::optional<int32_t> VdrBandwidthFromNumber(int number);

// A frequency as the line writes it: in kHz as dvb-format-convert writes
// it, where VDR's rule (multiply by 1000 until larger than 1000000) brings
// it back: a whole kHz from 1 MHz up to 1 GHz; in Hz otherwise.
int64_t VdrFrequencyWritten(int32_t frequency);
// The frequency of the line's number after VDR's rule; 0 stays 0.
int64_t VdrFrequencyRead(int64_t number);

// The CA column of an encrypted channel. VDR takes 0 as free to air, 1 to
// FF as a device or a user's setting it keeps, and 100 to FFFF as "CA
// systems as broadcast", which it replaces by the ids it receives: the scan
// knows no CA system, so an encrypted channel is marked with the highest.
constexpr const char* kVdrEncryptedMarker = "FFFF";
// A CA column's ids (hexadecimal, comma-separated): whether one is a CA
// system id (100 to FFFF); none when the column is no such list.
std::optional<bool> VdrEncrypted(const std::string& column);

// The channel's name as the line holds it: ':' as '|', ';' (which starts the
// provider's name) as ',', line ends as blanks; a channel without a name as
// the dvbv5 files name one ("330.00MHz#5").
std::string VdrChannelName(const cChannel& channel, const sAnsiCodePage& codePage);

// The network's group line and its channels' lines (the transport streams
// sorted by frequency, each one's channels in order), those the filter
// takes; LF line ends. Every transponder must be tunable (IsTunable).
std::string VdrChannelsText(cNetwork& network, int8_t airMode, const sChannelFilter& filter,
                            const sAnsiCodePage& codePage);

// Reads cable ("C") and antenna ("T", S0 DVB-T and S1 DVB-T2, with their
// parameters) lines; a line of another source is left out with a warning.
// A channel's network is its NID, named after the group line above its
// first channel (sReadOptions::networkName names a network of no group);
// its number is its short name where that is a number, else its number in
// VDR's count (":@N" included).
bool ReadVdrFile(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                 std::vector<sReadMessage>& warnings, sReadMessage& error);
