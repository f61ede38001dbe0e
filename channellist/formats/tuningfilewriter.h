// The tuning files of Linux DVB programs: the one loop behind the dvbv5 scan
// file, the dvbv5 channel file and the older initial-tuning lines. Each
// format is a table row that says what it writes for a transponder or for a
// channel; the loop walks the network's transport streams by frequency.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "channellist/channelfilter.h"
#include "channellist/channellist.h"
#include "channellist/localdate.h"
#include "channellist/formats/fieldtable.h"
#include "channellist/formats/textoutput.h"
#include "channellist/formats/tunablecopy.h"
#include "channellist/formats/writercommon.h"

struct sTuningFormat {
    const char* name; // as the command line names it
    // One entry per channel the filter accepts (true), or one per transponder.
    bool entryPerChannel;
    // One entry: the transponder's tuning settings, and for a per-channel
    // format the channel (nullptr otherwise) under the name the file gives it.
    void (*writeEntry)(cTextOutput& out, const cTransportStream& stream, const cChannel* channel,
                       const std::string& name, int8_t airMode);
};

extern const sTuningFormat kDvbv5ScanFormat;     // "dvbv5"
extern const sTuningFormat kDvbv5ChannelFormat;  // "dvbv5-channels"
extern const sTuningFormat kInitialTuningFormat; // "channels"

// The comment lines that open each tuning file, as the files of the
// dtv-scan-tables collection open: the network's name, its id and size, the
// date ("Last updated: 2026-12-14"), what made the file and the credit line;
// then an empty line.
void WriteTuningFileHeader(cTextOutput& out, const sListDescription& list, const cNetwork& network,
                           const sLocalDate& date);

// The date in ISO form, "2026-12-14".
std::string IsoDate(const sLocalDate& date);

// Sorts the network's transport streams by frequency and returns the file's
// text (LF line ends, headed by the comment lines above), with
// every tunable transponder; the others are left out and listed in
// `leftOut`. Nothing when the air mode is neither cable nor antenna.
std::optional<std::string> TuningFileText(cNetwork& network, int8_t airMode, const sTuningFormat& format,
                                          const sListDescription& list, const sLocalDate& date,
                                          const sChannelFilter& filter, std::vector<const cTransportStream*>& leftOut);

// The modulation of a transport stream as the two formats spell it: "QAM/16"
// to "QAM/256" (dvbv5) and "QAM16" to "QAM256" (initial tuning) for the codes
// 2 to 6, "QAM/AUTO" and "AUTO" for any other code.
const char* Dvbv5ModulationName(uint8_t modulation);
const char* InitialTuningModulationName(uint8_t modulation);

// The code a modulation name of either format stands for (any case); the
// unknown code for "QAM/AUTO", "AUTO" and every other name.
constexpr uint8_t kUnknownModulation = 0;
uint8_t Dvbv5ModulationCode(const std::string& name);
uint8_t InitialTuningModulationCode(const std::string& name);

// An antenna transponder's bandwidth in Hz when it is 6, 7 or 8 MHz, else 0
// (the programs' "automatic").
int32_t AntennaBandwidth(int32_t bandwidth);

// The keys of a dvbv5 entry for each delivery system the program reads and
// writes (DVBC/ANNEX_A for cable, DVBT and DVBT2 for antenna), in the order they are
// written: the writer walks them, and the reader takes each key's value,
// range and necessity from them. "DELIVERY_SYSTEM" names the table.
const std::vector<sFieldTable>& Dvbv5SystemFields();
// The keys a channel entry adds after its transponder's.
const sFieldTable& Dvbv5ChannelFields();

// The columns of an initial-tuning line of each kind ("C" cable, "T" and
// "T2" antenna), the kind first: the writer writes them, the reader
// finds each value's column and range in them.
const std::vector<sFieldTable>& InitialTuningColumns();

// The table among `tables` a transport stream of that air mode is written
// by: of an antenna one, the table of its delivery system (DVB-T or DVB-T2);
// nullptr when none is of the air mode.
const sFieldTable* FieldsOfStream(const std::vector<sFieldTable>& tables, int8_t airMode,
                                  const cTransportStream& stream);
