// Readers of the tuning files of Linux DVB programs: dvbv5 files (scan files
// of transponders and channel files of named services) and the older
// initial-tuning lines. They fill the same model as the Viewer's import, one
// air mode per list: cable (DVBC/ANNEX_A, "C") and antenna (DVBT, "T")
// entries are read, every other delivery system is left out with a warning.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "channellist/channellist.h"
#include "channellist/formats/formatreader.h"
#include "winlib/ansitext.h"

// The readers' options and messages under the names their callers know.
using sTuningReadOptions = sReadOptions;
using sTuningReadMessage = sReadMessage;

// Read into the empty list `list`. False with `error` set when the file
// cannot be read as a whole (a value out of range, a missing frequency or
// symbol rate, a line of no known kind); the list is then empty again.
// Entries left out are listed in `warnings`. Time and memory grow with the
// file's size.
bool ReadDvbv5File(const std::string& bytes, const sTuningReadOptions& options, cChannelList& list,
                   std::vector<sTuningReadMessage>& warnings, sTuningReadMessage& error);
bool ReadInitialTuningFile(const std::string& bytes, const sTuningReadOptions& options, cChannelList& list,
                           std::vector<sTuningReadMessage>& warnings, sTuningReadMessage& error);

// The bandwidth of a cable entry that names none: the 8 MHz channel raster of
// DVB-C, which the Viewer's cable scans record.
constexpr int32_t kCableBandwidth = 8000000;

// The network name a file of the community's collection stands for: its
// name after the last separator, without the country prefix ("de-") and with
// blanks for '_': "dvb-c/de-Kabel_BW" gives "Kabel BW".
std::string NetworkNameFromFileName(const std::string& path, const sAnsiCodePage& codePage);
