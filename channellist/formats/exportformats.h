// Every format the program writes, in one table that the window's export
// buttons and kelvarro-cli both read: names, writer, the window's save
// dialog, the channel filters a format takes, and one policy that decides
// for both which scans a format refuses and which transponders it writes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "channellist/channelfilter.h"
#include "channellist/channellist.h"
#include "channellist/localdate.h"
#include "channellist/formats/transponderlistwriter.h"
#include "channellist/formats/tunablecopy.h"
#include "channellist/formats/tuningfilewriter.h"
#include "winlib/ansitext.h"

enum class eExportFamily {
    TransponderList, // one network of a cable scan, as the window's ".TPL", ".reg" and ".ini"
    ChannelTable,    // every channel of every network, as the window's ".csv"
    TuningFile,      // one network, for Linux DVB programs (UTF-8)
    KaffeineSection, // one network as a section of Kaffeine's scan file (UTF-8)
};

// The file name the window's save dialog proposes.
enum class eProposedName {
    None,     // no export button
    CnoList,  // empty, or CNO's list file (the window looks that up)
    Dated,    // "<network name>_<network id>_<yyyymmdd>"
    DvbLogic, // kDvbLogicProposedName
};

struct sExportFormat {
    const char* name;                  // as the command line names it
    std::vector<const char*> aliases;  // further names the command line takes
    eExportFamily family;              //
    const sListFormat* listFormat;     // TransponderList only
    const sTuningFormat* tuningFormat; // TuningFile only
    // The window's save dialog: its filter ("description|pattern") and
    // default extension; nullptr where the window has no such export.
    const char* dialogFilter;
    const char* dialogExtension;
    eProposedName proposedName;
    bool takesChannelFilter; // --tv, --radio, --free
    const char* description; // one line, for --help
    // The extension of the files kelvarro-cli --output-dir names
    // "<Name>-<id>.<ext>"; nullptr for the formats whose files go into the
    // dtv-scan-tables tree as "dvb-c/<cc>-<Name>".
    const char* fileExtension;
};

// Every format, in the order --help lists them.
const std::vector<sExportFormat>& ExportFormats();

// The format of that name or alias, in any case; nullptr when there is none.
const sExportFormat* FindExportFormat(const std::string& name);

// The table's row of that name (the window asks for its four this way);
// throws std::logic_error for a name the table lacks.
const sExportFormat& ExportFormat(const char* name);

// "tpl, reg, ..., channels": the names, for a message.
std::string ExportFormatNames();
// "csv and dvbv5-channels": the names of the formats that take the channel filters.
std::string ChannelFilterFormatNames();

// Whether the window offers the format for a scan of that air mode with at
// least one channel (its button is enabled).
bool ExportOffered(const sExportFormat& format, int8_t airMode);

// "Kabel Net_1234_20101004": network name, id as an unsigned number, date yyyymmdd.
std::string DatedFileName(const std::string& networkName, int32_t networkId, const sLocalDate& date);

// The name the window's save dialog proposes for the network (empty for
// CnoList and None: the window knows CNO's list).
std::string ProposedFileName(const sExportFormat& format, const cNetwork& network, const sLocalDate& date);

struct sExportSettings {
    std::string version; // the program's version text, for the headers
    sLocalDate date;     // the headers' date
    sChannelFilter filter;
    // The ANSI code page of the names and of `path`.
    sAnsiCodePage codePage;
    // Where the file goes: the ".ini" names itself after it; empty: after
    // the name the window proposes.
    std::string path;
    // Kaffeine's section: its name, "dvb-c/<cc>-<Name>" (in the code page).
    std::string sectionName;
    // The tuning files are UTF-8: their names and version text, in the code
    // page, go through this conversion (none: kept as they are).
    std::function<std::string(const std::string& text)> toUtf8;
};

struct sExportResult {
    std::optional<std::string> content; // nothing: the format refuses the scan
    std::string refusal;                // why, one message
    // The chosen network's transponders that the format leaves out (tuning
    // files: the ones no program can tune to).
    std::vector<sLeftOutTransponder> leftOut;
};

// Why the format gives no file for the network (nullptr for the channel
// table) of this scan, before any file is chosen; nothing when it gives one.
std::optional<std::string> ExportRefusal(const sExportFormat& format, const cChannelList& scan,
                                         const cNetwork* network);

// The format's whole file for the network (the channel table: for the whole
// scan), or its refusal. The window's formats write every transponder as the
// scan holds it; the tuning files leave out those no program can tune to
// (and refuse a network with none left). Sorts the scan's lists in place, as
// the writers do.
sExportResult ExportContent(const sExportFormat& format, cChannelList& scan, cNetwork* network,
                            const sExportSettings& settings);
