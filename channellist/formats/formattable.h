// The row every format has in the program's tables of formats, and the one
// policy that both faces (the window's export buttons, kelvarro-cli) follow:
// which scans a format refuses, which transponders it writes, how its files
// are named. A row names its fields (no positional rows): it is made by
// sExportFormat("name") and the setters below, one line per decision.
//
// The tables themselves are lists of rows: the window's formats
// (windowformats.h) and every format (exportformats.h). The look-ups take
// the list they search, so that this file names no format and a program
// links only the rows, writers and readers of the list it uses.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "channellist/channelfilter.h"
#include "channellist/channellist.h"
#include "channellist/formats/fieldtable.h"
#include "channellist/formats/formatreader.h"
#include "channellist/formats/tunablecopy.h"
#include "channellist/formats/writercommon.h"
#include "channellist/localdate.h"
#include "winlib/ansitext.h"

// The scans a format is offered for (and refuses the others with the text
// that says so).
enum class eAirModes : uint8_t {
    Cable,           // cable (DVB-C) only: the transponder lists
    CableAndAntenna, // the tuning files of Linux DVB programs
    Every,           // the channel table
};

// What one file of the format holds.
enum class eFileScope : uint8_t {
    Network,  // one network
    Scan,     // every channel of every network
    Sections, // one section per network, every network's in one file
};

// How kelvarro-cli --output-dir names the format's files.
enum class eDirNaming : uint8_t {
    NetworkAndId, // "<Name>-<id>.<extension>", one per network
    Collection,   // "dvb-c/<cc>-<Name>" as the dtv-scan-tables tree, one per network
    OneFile,      // "channels.<extension>", the whole scan
};

// The file name the window's save dialog proposes.
enum class eProposedName : uint8_t {
    None,     // no export button
    CnoList,  // empty, or CNO's list file (the window looks that up)
    Dated,    // "<network name>_<network id>_<yyyymmdd>"
    DvbLogic, // kDvbLogicProposedName
};

struct sExportFormat;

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
    // The UTF-8 formats: their names and version text, in the code page, go
    // through this conversion (none: kept as they are).
    std::function<std::string(const std::string& text)> toUtf8;
    // Where the scan came from, for the headers (in the code page): empty
    // for the Viewer's scan, else as "dvbv5 file de-Kabel_BW".
    std::string source;

    // The headers' description of the network: its name and id, this
    // version and the scan's source.
    sListDescription Describing(const cNetwork& network) const;
};

// A row's writer: the whole text of `network` (nullptr for a format of the
// whole scan) after the policy let it through. Sorts the scan's lists in
// place, as the writers do.
using FormatWriter = std::string (*)(const sExportFormat& format, cChannelList& scan, cNetwork* network,
                                     const sExportSettings& settings);

struct sExportResult;

// The step before the writer of a format that writes only what a program can
// tune to: a copy of the scan with the tunable transponders of `network`
// alone (names in UTF-8 for a utf8 format), so that a file's header counts
// what it holds; its writer then writes the copy. Returns the result with
// the transponders left out, and the refusal of a network with none left.
using TunableStep = sExportResult (*)(const sExportFormat& format, const cChannelList& scan, const cNetwork& network,
                                      const sExportSettings& settings);

// Puts the sections a writer made into the text of an existing file (empty:
// none yet) and returns the new text.
using SectionMerger = std::string (*)(const std::string& old, const std::vector<std::string>& sections,
                                      const sLocalDate& date);

struct sExportFormat {
    explicit sExportFormat(const char* name_) : name(name_) {}

    const char* name;                 // as the command line names it
    std::vector<const char*> aliases; // further names the command line takes
    const char* description = "";     // one line, for --help
    eAirModes offeredFor = eAirModes::Every;
    eFileScope scope = eFileScope::Network;
    // The most transponders a network may have (0: no limit): the FireDTV
    // plugin names its entries after a fixed table of frequencies.
    unsigned maxTransponders = 0;
    // Non-null: the format leaves out the transponders no program can tune
    // to (IsTunable) and refuses a network with none left, through this step.
    TunableStep tunableOnly = nullptr;
    // UTF-8 text: the tunable step passes names, version and source through
    // sExportSettings::toUtf8.
    bool utf8 = false;
    bool takesChannelFilter = false; // --tv, --radio, --free
    // --output-dir: the files' extension and naming.
    const char* fileExtension = nullptr;
    eDirNaming dirNaming = eDirNaming::NetworkAndId;
    // The window's save dialog: its filter ("description|pattern") and
    // default extension; nullptr where the window has no such export.
    const char* dialogFilter = nullptr;
    const char* dialogExtension = nullptr;
    eProposedName proposedName = eProposedName::None;
    // What a file of the format holds of a scan: a bit per eValue (Carries, CarriesValue).
    uint32_t carries = 0;
    // Of those, the values it holds for one air mode alone (OnlyFor): a DVB-C
    // entry of a Linux file has no bandwidth, a DVB-T entry no symbol rate.
    uint32_t cableOnly = 0;
    uint32_t antennaOnly = 0;
    // The units a file of the format writes carried values in, where they
    // are not the model's (the lists' kHz, kS/s, MHz): a whole number of them.
    struct sUnit {
        eValue value;
        int32_t unit;
    };
    sUnit units[4] = {}; // a row names at most four
    unsigned unitCount = 0;
    FormatWriter write = nullptr;
    // Adds the sections to a file that is there (--merge); nullptr: none.
    SectionMerger merge = nullptr;

    // The setters of a row, one field each.
    sExportFormat& Alias(const char* alias)
    {
        aliases.push_back(alias);
        return *this;
    }
    sExportFormat& Describe(const char* text) { return Set(description, text); }
    sExportFormat& OfferedFor(eAirModes airModes) { return Set(offeredFor, airModes); }
    sExportFormat& Scope(eFileScope fileScope) { return Set(scope, fileScope); }
    sExportFormat& AtMostTransponders(unsigned count) { return Set(maxTransponders, count); }
    sExportFormat& TunableOnly(TunableStep step) { return Set(tunableOnly, step); }
    sExportFormat& Utf8() { return Set(utf8, true); }
    sExportFormat& TakesChannelFilter() { return Set(takesChannelFilter, true); }
    sExportFormat& Files(const char* extension, eDirNaming naming)
    {
        fileExtension = extension;
        return Set(dirNaming, naming);
    }
    sExportFormat& Window(const char* filter, const char* extension, eProposedName proposed)
    {
        dialogFilter = filter;
        dialogExtension = extension;
        return Set(proposedName, proposed);
    }
    sExportFormat& Carries(std::initializer_list<eValue> values)
    {
        for (eValue value : values) {
            carries |= ValueBit(value);
        }
        return *this;
    }
    // The carried values the format holds only in the scans of that air mode
    // (kAirModeCable, kAirModeAntenna).
    sExportFormat& OnlyFor(int8_t airMode, std::initializer_list<eValue> values)
    {
        for (eValue value : values) {
            (airMode == kAirModeCable ? cableOnly : antennaOnly) |= ValueBit(value);
        }
        return *this;
    }
    // The value is written as a whole number of `unit`s of the model's (1000: kHz of Hz).
    sExportFormat& InUnitsOf(eValue value, int32_t unit)
    {
        if (unitCount < sizeof(units) / sizeof(units[0])) {
            units[unitCount++] = {value, unit};
        }
        return *this;
    }
    sExportFormat& Writes(FormatWriter writer) { return Set(write, writer); }
    sExportFormat& Merges(SectionMerger merger) { return Set(merge, merger); }

    // Whether a file of the format holds the value, in a scan of any air mode
    // or of that one.
    bool CarriesValue(eValue value) const { return (carries & ValueBit(value)) != 0; }
    bool CarriesValue(eValue value, int8_t airMode) const
    {
        const uint32_t elsewhere = airMode == kAirModeCable ? antennaOnly : airMode == kAirModeAntenna ? cableOnly : 0;
        return CarriesValue(value) && (elsewhere & ValueBit(value)) == 0;
    }
    // The unit a file of the format writes the value in; 1: the model's own.
    int64_t UnitOf(eValue value) const
    {
        for (unsigned i = 0; i < unitCount; ++i) {
            if (units[i].value == value) {
                return units[i].unit;
            }
        }
        return 1;
    }
    // False when the network has more transponders than the format holds.
    bool Holds(const cNetwork& network) const;

private:
    template <typename T, typename V>
    sExportFormat& Set(T& field, V value)
    {
        field = value;
        return *this;
    }
    static uint32_t ValueBit(eValue value) { return uint32_t(1) << static_cast<unsigned>(value); }
};

// A table of formats, in the order --help lists them.
using FormatList = std::vector<std::reference_wrapper<const sExportFormat>>;

// The format of that name or alias in the list, in any case; nullptr when
// there is none.
const sExportFormat* FindFormat(const FormatList& formats, const std::string& name);

// The list's row of that name; throws std::logic_error for a name it lacks.
const sExportFormat& FormatNamed(const FormatList& formats, const char* name);

// The names of the list's formats that pass `which` (every one: none),
// for a message: "tpl, reg, ..." with `last` before the last name ("tpl, reg and ini").
std::string FormatNames(const FormatList& formats, const std::function<bool(const sExportFormat&)>& which = nullptr,
                        const char* last = ", ");

// Whether the format is offered for a scan of that air mode with at least
// one channel (the window's button is enabled).
bool ExportOffered(const sExportFormat& format, int8_t airMode);

// "Kabel Net_1234_20101004": network name, id as an unsigned number, date yyyymmdd.
std::string DatedFileName(const std::string& networkName, int32_t networkId, const sLocalDate& date);

// The name the window's save dialog proposes for the network (empty for
// CnoList and None: the window knows CNO's list).
std::string ProposedFileName(const sExportFormat& format, const cNetwork& network, const sLocalDate& date);

struct sExportResult {
    std::optional<std::string> content; // nothing: the format refuses the scan
    std::string refusal;                // why, one message
    // The chosen network's transponders that the format leaves out (a
    // tunableOnly format: the ones no program can tune to).
    std::vector<sLeftOutTransponder> leftOut;
};

// Why the format gives no file for the network (nullptr for a format of the
// whole scan) of this scan, before any file is chosen; nothing when it gives one.
std::optional<std::string> ExportRefusal(const sExportFormat& format, const cChannelList& scan,
                                         const cNetwork* network);

// The format's whole file for the network (a format of the whole scan: for
// the whole scan), or its refusal. Sorts the scan's lists in place, as the
// writers do.
sExportResult ExportContent(const sExportFormat& format, cChannelList& scan, cNetwork* network,
                            const sExportSettings& settings);
