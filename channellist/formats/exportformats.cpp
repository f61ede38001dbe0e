// The rows of the formats for Linux DVB programs and Kaffeine, and the table
// of every format.
#include "channellist/formats/exportformats.h"

#include "channellist/formats/kaffeinescanfile.h"
#include "channellist/formats/tunablecopy.h"
#include "channellist/formats/tuningfilereader.h"
#include "channellist/formats/tuningfilewriter.h"
#include "channellist/formats/vdr.h"
#include "channellist/formats/zap.h"
#include "channellist/scantexts.h"

namespace {

// A tuning file (and Kaffeine's section) holds only transponders a program
// can tune to: it is made from a copy of the network without the others, so
// that its header counts what it holds, with its names in UTF-8.
sExportResult TunableCopyExport(const sExportFormat& format, const cChannelList& scan, const cNetwork& network,
                                const sExportSettings& settings)
{
    // Both must hold: the row asks for UTF-8 and the caller gave a converter. A caller may leave
    // toUtf8 unset; the lambda below then hands every text back as it came.
    const bool convert = format.utf8 && settings.toUtf8;
    const auto toUtf8 = [&settings, convert](const std::string& text) {
        return convert ? settings.toUtf8(text) : text;
    };
    // The writers get this copy and never the caller's scan, which is const here. It lives only
    // until the return, so a writer must return finished text and keep no pointer into it.
    cChannelList tunable;
    sExportResult result;
    // Copies only the network of this id. What stayed behind is noted in leftOut before the check
    // below, so a refusal reports it too.
    result.leftOut = CopyTunableChannels(scan, tunable, network.GetNetworkId(), toUtf8);
    // An empty copy becomes a refusal for the user, not an empty file. The check also guarantees
    // that GetNetwork(0) below has a network to give.
    if (tunable.GetNetworkCount() == 0) {
        result.refusal =
            "the network " + std::to_string(network.GetNetworkId()) + " has no transponder that can be tuned to.";
        return result;
    }
    // The settings are const and belong to the caller, so the converted texts go into a copy.
    // Version, section name and source can end up in the same file as the names and need the same
    // encoding.
    sExportSettings written = settings;
    written.version = toUtf8(settings.version);
    written.sectionName = toUtf8(settings.sectionName);
    written.source = toUtf8(settings.source);
    // UTF-8 is walked byte by byte: no byte of a longer character is one of
    // the characters the names replace, and none is a lead byte.
    if (convert) {
        // Done only after a conversion. Without one the names are still in the caller's code page,
        // and the writer needs that page to walk them.
        written.codePage = sAnsiCodePage{};
    }
    // The row is passed along because the write function's signature has it; the writers here
    // leave it unnamed. Index 0 is the one network copied above.
    result.content = format.write(format, tunable, tunable.GetNetwork(0), written);
    return result;
}

// Shared by the three writers below, which differ only in the tuning format they pass. The text is
// dereferenced without a test, so the network must come from TunableCopyExport's copy, which was
// checked for being empty.
std::string TuningText(const sTuningFormat& tuning, cChannelList& scan, cNetwork& network,
                       const sExportSettings& settings)
{
    // Describing() takes version and source from the settings given here, which are
    // TunableCopyExport's converted ones, so the header and the names share one encoding.
    const sListDescription list = settings.Describing(network);
    std::vector<const cTransportStream*> none; // the copy holds tunable transponders only
    return *TuningFileText(network, scan.GetAirMode(), tuning, list, settings.date, settings.filter, none);
}

// The network is dereferenced without a null test. That holds because the row is not of scope
// Scan, the one case in which ExportContent passes nullptr, and TunableCopyExport passes the
// copy's network.
std::string WriteDvbv5Scan(const sExportFormat&, cChannelList& scan, cNetwork* network, const sExportSettings& settings)
{
    return TuningText(kDvbv5ScanFormat, scan, *network, settings);
}

// Its row has TakesChannelFilter, so settings.filter, which TuningText passes on, is part of what
// this format offers its users.
std::string WriteDvbv5Channels(const sExportFormat&, cChannelList& scan, cNetwork* network,
                               const sExportSettings& settings)
{
    return TuningText(kDvbv5ChannelFormat, scan, *network, settings);
}

std::string WriteInitialTuning(const sExportFormat&, cChannelList& scan, cNetwork* network,
                               const sExportSettings& settings)
{
    return TuningText(kInitialTuningFormat, scan, *network, settings);
}

// Makes a list of one section. Its heading comes from settings.sectionName, not from the network,
// so the caller has to fill that in before the export.
std::string WriteKaffeineSection(const sExportFormat&, cChannelList& scan, cNetwork* network,
                                 const sExportSettings& settings)
{
    return *KaffeineSectionsText({{settings.sectionName, network}}, scan.GetAirMode());
}

// Takes the code page besides the filter. After a conversion to UTF-8 that is the default
// sAnsiCodePage, not the one the caller set.
std::string WriteVdrChannels(const sExportFormat&, cChannelList& scan, cNetwork* network,
                             const sExportSettings& settings)
{
    return VdrChannelsText(*network, scan.GetAirMode(), settings.filter, settings.codePage);
}

std::string WriteZapChannels(const sExportFormat&, cChannelList& scan, cNetwork* network,
                             const sExportSettings& settings)
{
    return ZapChannelsText(*network, scan.GetAirMode(), settings.filter, settings.codePage);
}

// The row is built on the first call and lives to the end of the program, so the reference stays
// valid. Building it then also keeps it out of the start-up order of static objects in other
// files.
const sExportFormat& Dvbv5ScanRow()
{
    // Carries names the values for both air modes and OnlyFor then narrows some to one. In the
    // table of values, frequency therefore reads "yes", symbol rate "cable" and bandwidth
    // "antenna". A value narrowed here must be in Carries as well.
    static const sExportFormat row =
        sExportFormat(kDvbv5ScanFormat.name)
            .Describe("dvbv5 scan file: one [CHANNEL] per transponder (tvheadend, dvbv5-scan)")
            .OfferedFor(eAirModes::CableAndAntenna)
            .TunableOnly(TunableCopyExport)
            .Utf8()
            .Files(nullptr, eDirNaming::Collection)
            .Carries({eValue::Frequency, eValue::SymbolRate, eValue::Modulation, eValue::Bandwidth,
                      eValue::AntennaParameters})
            .OnlyFor(kAirModeCable, {eValue::SymbolRate, eValue::Modulation})
            .OnlyFor(kAirModeAntenna, {eValue::Bandwidth, eValue::AntennaParameters})
            .Writes(WriteDvbv5Scan);
    return row;
}

const sExportFormat& Dvbv5ChannelRow()
{
    // Unlike the scan file's row, this one holds channels: it carries their names and numbers and
    // the network id, and its filter flag puts it into ChannelFilterFormatNames().
    static const sExportFormat row =
        sExportFormat(kDvbv5ChannelFormat.name)
            .Describe("dvbv5 channel file: one entry per channel (dvbv5-zap, GStreamer)")
            .OfferedFor(eAirModes::CableAndAntenna)
            .TunableOnly(TunableCopyExport)
            .Utf8()
            .TakesChannelFilter()
            .Files("conf", eDirNaming::NetworkAndId)
            .Carries({eValue::NetworkId, eValue::Frequency, eValue::SymbolRate, eValue::Modulation, eValue::Bandwidth,
                      eValue::ChannelName, eValue::ChannelNumber, eValue::AntennaParameters})
            .OnlyFor(kAirModeCable, {eValue::SymbolRate, eValue::Modulation})
            .OnlyFor(kAirModeAntenna, {eValue::Bandwidth, eValue::AntennaParameters})
            .Writes(WriteDvbv5Channels);
    return row;
}

const sExportFormat& InitialTuningRow()
{
    // FindFormat accepts "channel" as well as the name, in any case. FormatNames lists the name
    // alone, so messages do not show the alias.
    static const sExportFormat row =
        sExportFormat(kInitialTuningFormat.name)
            .Alias("channel")
            .Describe("initial-tuning lines (w_scan -I, tvheadend, dvb-format-convert -I channel)")
            .OfferedFor(eAirModes::CableAndAntenna)
            .TunableOnly(TunableCopyExport)
            .Utf8()
            .Files(nullptr, eDirNaming::Collection)
            .Carries({eValue::Frequency, eValue::SymbolRate, eValue::Modulation, eValue::Bandwidth,
                      eValue::AntennaParameters})
            .OnlyFor(kAirModeCable, {eValue::SymbolRate, eValue::Modulation})
            .OnlyFor(kAirModeAntenna, {eValue::Bandwidth, eValue::AntennaParameters})
            .Writes(WriteInitialTuning);
    return row;
}

const sExportFormat& KaffeineRow()
{
    // Scope Sections is not Scan, so ExportContent insists on a network and then goes through
    // TunableCopyExport. This is the only row here that sets Merges, the function that works on a
    // whole scan file where the writer makes one section.
    static const sExportFormat row = sExportFormat("kaffeine")
                                         .Describe("a [dvb-c/CC-NAME] section of Kaffeine's scanfile.dvb")
                                         .OfferedFor(eAirModes::CableAndAntenna)
                                         .Scope(eFileScope::Sections)
                                         .TunableOnly(TunableCopyExport)
                                         .Utf8()
                                         .Files("dvb", eDirNaming::NetworkAndId)
                                         .Carries({eValue::NetworkName, eValue::Frequency, eValue::SymbolRate,
                                                   eValue::Modulation, eValue::Bandwidth, eValue::AntennaParameters})
                                         .OnlyFor(kAirModeCable, {eValue::SymbolRate, eValue::Modulation})
                                         .OnlyFor(kAirModeAntenna, {eValue::Bandwidth, eValue::AntennaParameters})
                                         .Writes(WriteKaffeineSection)
                                         .Merges(MergedKaffeineScanFile);
    return row;
}

// The channel lines carry no PIDs of the scan (it has none), so whether a
// channel is radio does not come back; the short name carries its number.
const sExportFormat& VdrRow()
{
    // Frequency and symbol rate are written in thousands of the model's units, so their cells read
    // "yes, kHz" and "cable, kS/s". The units given here must match what VdrChannelsText writes,
    // as the table is made from the row and not from a file.
    static const sExportFormat row =
        sExportFormat("vdr")
            .Describe("VDR's channels.conf: a :NAME group line, one line per channel")
            .OfferedFor(eAirModes::CableAndAntenna)
            .TunableOnly(TunableCopyExport)
            .Utf8()
            .TakesChannelFilter()
            .Files("vdr.conf", eDirNaming::NetworkAndId)
            .Carries({eValue::NetworkName, eValue::NetworkId, eValue::Frequency, eValue::SymbolRate, eValue::Modulation,
                      eValue::Bandwidth, eValue::ChannelName, eValue::ChannelNumber, eValue::Encrypted,
                      eValue::AntennaParameters})
            .OnlyFor(kAirModeCable, {eValue::SymbolRate, eValue::Modulation})
            .OnlyFor(kAirModeAntenna, {eValue::Bandwidth, eValue::AntennaParameters})
            .InUnitsOf(eValue::Frequency, 1000)
            .InUnitsOf(eValue::SymbolRate, 1000)
            .Writes(WriteVdrChannels);
    return row;
}

const sExportFormat& ZapRow()
{
    // Carries the channel name but neither its number nor anything of the network, so those cells
    // stay empty. No InUnitsOf: the values stand in the model's own units.
    static const sExportFormat row =
        sExportFormat("zap")
            .Describe("zap channels.conf: one line per channel (czap, tzap, mplayer, mpv, dvbv5-scan -O ZAP)")
            .OfferedFor(eAirModes::CableAndAntenna)
            .TunableOnly(TunableCopyExport)
            .Utf8()
            .TakesChannelFilter()
            .Files("zap.conf", eDirNaming::NetworkAndId)
            .Carries({eValue::Frequency, eValue::SymbolRate, eValue::Modulation, eValue::Bandwidth, eValue::ChannelName,
                      eValue::AntennaParameters})
            .OnlyFor(kAirModeCable, {eValue::SymbolRate, eValue::Modulation})
            .OnlyFor(kAirModeAntenna, {eValue::Bandwidth, eValue::AntennaParameters})
            .Writes(WriteZapChannels);
    return row;
}

} // namespace

// Built once, on first use, and never changed afterwards, so pointers and references the look-ups
// return stay valid. The order matters: it is that of the name lists and of the rows a look-up
// tries, with the window's formats first.
const FormatList& ExportFormats()
{
    static const FormatList formats = [] {
        FormatList all = WindowFormats();
        all.insert(all.end(),
                   {Dvbv5ScanRow(), Dvbv5ChannelRow(), InitialTuningRow(), KaffeineRow(), VdrRow(), ZapRow()});
        return all;
    }();
    return formats;
}

// For names that come from outside the code, such as an option: an unknown one gives nullptr,
// which the caller must test.
const sExportFormat* FindExportFormat(const std::string& name)
{
    return FindFormat(ExportFormats(), name);
}

// For names fixed in the code: an unknown one is a programming error and throws, so the result
// needs no test.
const sExportFormat& ExportFormat(const char* name)
{
    return FormatNamed(ExportFormats(), name);
}

std::string ExportFormatNames()
{
    return FormatNames(ExportFormats());
}

std::string ChannelFilterFormatNames()
{
    // The last argument replaces the comma before the final name only: three names give "a, b and
    // c", two give "a and b".
    return FormatNames(
        ExportFormats(), [](const sExportFormat& format) { return format.takesChannelFilter; }, " and ");
}

namespace {

// A cell of the table: empty, "yes", the one air mode that has it ("cable",
// "antenna"), and the unit of a value not written in the model's ("kHz").
std::string CarriedCell(const sExportFormat& format, eValue value)
{
    // Asked without an air mode first: a value the format holds in neither leaves the cell empty,
    // and the unit is not looked at.
    if (!format.CarriesValue(value)) {
        return "";
    }
    const bool cable = format.CarriesValue(value, kAirModeCable);
    const bool antenna = format.CarriesValue(value, kAirModeAntenna);
    // One air mode is named only when the other lacks the value; held in both, it is a plain
    // "yes".
    std::string cell = cable && !antenna ? "cable" : antenna && !cable ? "antenna" : "yes";
    // The unit says how many of the model's units make one in the file; 1 means the same unit and
    // adds nothing to the cell.
    const int64_t unit = format.UnitOf(value);
    if (unit != 1) {
        // The name depends on unit and value together: 1000 is "kHz" for a frequency but "kS/s"
        // for a symbol rate. A pair not listed is spelled out, so a channel number in units of
        // 1000 would give "yes, in 1000s".
        const char* name = unit == 1000 && value == eValue::Frequency      ? "kHz"
                           : unit == 1000 && value == eValue::SymbolRate   ? "kS/s"
                           : unit == 1000000 && value == eValue::Bandwidth ? "MHz"
                                                                           : nullptr;
        cell += name != nullptr ? std::string(", ") + name : ", in " + std::to_string(unit) + "s";
    }
    return cell;
}

} // namespace

// The header and every row walk CarriedValues(), which keeps cells under their headings. An empty
// list of formats still gives the two heading lines.
std::string CarriedValuesTable(const FormatList& formats)
{
    std::string header = "| format |";
    std::string rule = "|---|";
    for (eValue value : CarriedValues()) {
        header += std::string(" ") + ValueName(value) + " |";
        rule += ":-:|";
    }
    std::string table = header + "\n" + rule + "\n";
    for (const sExportFormat& format : formats) {
        table += std::string("| `") + format.name + "` |";
        for (eValue value : CarriedValues()) {
            const std::string cell = CarriedCell(format, value);
            // An empty cell still writes its closing bar; without it the later cells of the row
            // would move one column to the left.
            table += cell.empty() ? " |" : " " + cell + " |";
        }
        table += "\n";
    }
    return table;
}
