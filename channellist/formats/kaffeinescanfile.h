// Kaffeine's scan file (scanfile.dvb): a "[date]" section, then one section
// per network, "[dvb-c/<cc>-<Name>]" or "[dvb-t/...]", of initial-tuning
// lines ("C 113000000 6900000 NONE QAM64"). Kaffeine reads the user's own
// file beside its global one and keeps it only while its date is not older.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "channellist/channellist.h"
#include "channellist/formats/formatreader.h"
#include "channellist/localdate.h"

// A section to write: its name (between the brackets, no blanks) and network.
struct sKaffeineSection {
    std::string name;
    cNetwork* network;
};

// The sections' text, each a header and a line per tunable transponder by
// frequency, with `lineEnd` after each line. Nothing when the air mode is
// neither cable nor antenna.
std::optional<std::string> KaffeineSectionsText(const std::vector<sKaffeineSection>& sections, int8_t airMode,
                                                const char* lineEnd = "\n");

// The scan file `old` (empty: none yet) with each section (a text made by
// KaffeineSectionsText: its header line, then its lines) added at its end or,
// where one of that name is there, put in its place, and the date of its
// "[date]" section set (a "[date]" section is put first where there is none).
// Every other byte stays as it was, and the new lines take the file's line end.
std::string MergedKaffeineScanFile(const std::string& old, const std::vector<std::string>& sections,
                                   const sLocalDate& date);

// Reads a whole scan file into the empty list `list`: every "[dvb-c/...]" or
// "[dvb-t/...]" section a network of its lines, named after the section as
// the collection's files are ("dvb-c/de-Kabel_BW" gives "Kabel BW") and
// numbered 1, 2, ... in the file's order. The first section read fixes the
// air mode; sections of the other kind, of satellites, ATSC or ISDB-T are left
// out with a warning, "[date]" is passed over. The networks' names and ids
// come from the sections: `options` gives only the conversion of names.
// False with `error` set (its line counted from the file's first) when a
// section's line cannot be read, or a line stands before the first section.
bool ReadKaffeineScanFile(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                          std::vector<sReadMessage>& warnings, sReadMessage& error);
