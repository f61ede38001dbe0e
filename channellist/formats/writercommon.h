// Pieces shared by the transponder list writers: the header block, the
// channel comment line, the modulation names, the FireDTV value names and the
// base name of an output path.
#pragma once

#include <cstdint>
#include <string>

#include "channellist/channellist.h"
#include "channellist/localdate.h"
#include "channellist/formats/textoutput.h"
#include "winlib/ansitext.h" // GetBaseName, shared with the window library

// What the caller tells a writer about the list it writes.
struct sListDescription {
    std::string source;  // e.g. "Anysee viewer", or "dvbv5 file de-Kabel_BW"
    std::string version; // the program's version text
    std::string networkName;
    int32_t networkId;
    // The ANSI code page of the texts; the ".ini" takes the base name of the
    // path in it.
    sAnsiCodePage codePage;
    // The source is the Viewer's scan (the tuning files say "from a scan of
    // the Anysee viewer"), not a file.
    bool viewerScan = true;
};

// The 11-line comment block that heads the ".TPL", ".reg" and ".ini" files.
void WriteHeaderBlock(cTextOutput& out, const char* commentPrefix, const sListDescription& list,
                      const cNetwork& network, const sLocalDate& date);

// "<prefix><number> - <name> [TV|Radio,FTA|Encrypted]"
void WriteChannelComment(cTextOutput& out, const char* commentPrefix, const cChannel& channel);

// "16QAM" to "256QAM" for the codes 2 to 6, an empty text for any other code.
const char* GetModulationName(uint8_t modulation);

// Entry index of the FireDTV value-name table, in kHz; index below kFireDtvValueNameCount.
uint32_t GetFireDtvValueName(unsigned index);
