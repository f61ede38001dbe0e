// Every format the program writes, in one table that kelvarro-cli reads: the
// window's four (windowformats.h), then the tuning files of Linux DVB
// programs and Kaffeine's scan file. The look-ups here search this table.
#pragma once

#include <string>

#include "channellist/formats/formattable.h"
#include "channellist/formats/windowformats.h"

// Every format, in the order --help lists them.
const FormatList& ExportFormats();

// The format of that name or alias, in any case; nullptr when there is none.
const sExportFormat* FindExportFormat(const std::string& name);

// The table's row of that name; throws std::logic_error for a name the table lacks.
const sExportFormat& ExportFormat(const char* name);

// "tpl, reg, ..., channels": the names, for a message.
std::string ExportFormatNames();
// "csv and dvbv5-channels": the names of the formats that take the channel filters.
std::string ChannelFilterFormatNames();

// The table of docs/cli.md: for each format of the list, what a file of it
// holds of a scan (a Markdown table, one row per format).
std::string CarriedValuesTable(const FormatList& formats);
