// The formats the window writes (".TPL", ".reg", ".ini", ".csv"): their rows
// and the table of them. The window links these alone; kelvarro-cli's table
// of every format (exportformats.h) starts with them.
#pragma once

#include "channellist/formats/formattable.h"

// tpl, reg, ini, csv, in the order --help lists them.
const FormatList& WindowFormats();

// The window's row of that name ("tpl"); throws std::logic_error for another.
const sExportFormat& WindowFormat(const char* name);
