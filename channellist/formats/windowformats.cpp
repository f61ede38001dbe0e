// The rows of the window's four formats, and the model's writers of them.
#include "channellist/formats/windowformats.h"

#include "channellist/formats/csvwriter.h"
#include "channellist/formats/transponderlistwriter.h"
#include "channellist/scantexts.h"

namespace {

// The transponder lists carry the network of their header block and the
// channels of their comment lines. The window's formats have no option of
// their own on the command line (nullptr): --input and -I read them.

// The list for a network: its lines name the network as the scan has it.
std::string ListText(const sListFormat& list, const sExportFormat& format, cNetwork& network,
                     const sExportSettings& settings)
{
    // The ".ini" names itself after its file; without one, after the name
    // the window proposes.
    const std::string path = settings.path.empty() ? ProposedFileName(format, network, settings.date) : settings.path;
    // The text is dereferenced at once, so the list, network and path handed over must be ones
    // TransponderListText yields a text for. The path goes along for the list's own content;
    // nothing is written to it here.
    return *TransponderListText(network, list, path, settings.Describing(network), settings.date);
}

// The network is dereferenced without a test, so the caller must pass one; the scan stays unnamed
// because a transponder list covers a single network. WriteReg and WriteIni share this
// precondition.
std::string WriteTpl(const sExportFormat& format, cChannelList&, cNetwork* network, const sExportSettings& settings)
{
    return ListText(kCnoListFormat, format, *network, settings);
}

// Does no counting of transponders itself: the limit is declared in RegRow through
// AtMostTransponders.
std::string WriteReg(const sExportFormat& format, cChannelList&, cNetwork* network, const sExportSettings& settings)
{
    return ListText(kFireDtvListFormat, format, *network, settings);
}

// The format matters here beyond the signature: with an empty settings.path, ListText hands it to
// ProposedFileName, and the name that comes back ends up in the text.
std::string WriteIni(const sExportFormat& format, cChannelList&, cNetwork* network, const sExportSettings& settings)
{
    return ListText(kDvbLogicListFormat, format, *network, settings);
}

// Takes the whole scan and ignores the network, so a null one does no harm here. It is also the
// only writer of the four that passes on settings.filter.
std::string WriteCsv(const sExportFormat&, cChannelList& scan, cNetwork*, const sExportSettings& settings)
{
    return CsvFileText(scan, settings.filter);
}

// The row is a function-local static: the first call builds it, later calls return the same
// object. Units are in terms of the model's Hz and symbols per second, so 410000000 Hz stands as
// 410000 and a bandwidth of 8000000 as 8.
const sExportFormat& TplRow()
{
    static const sExportFormat row =
        sExportFormat("tpl")
            .Describe("anysee CNO transponder list (cable scans), as Kelvarro.exe writes it")
            .OfferedFor(eAirModes::Cable)
            .Window("Anysee CNO Transponderlist (*.TPL)|*.TPL", "TPL", eProposedName::CnoList)
            .Files("TPL", eDirNaming::NetworkAndId)
            .InUnitsOf(eValue::Frequency, 1000)
            .InUnitsOf(eValue::SymbolRate, 1000)
            .InUnitsOf(eValue::Bandwidth, 1000000)
            .Carries({eValue::NetworkName, eValue::NetworkId, eValue::Frequency, eValue::SymbolRate, eValue::Modulation,
                      eValue::Bandwidth, eValue::ChannelName, eValue::ChannelNumber, eValue::Radio, eValue::Encrypted})
            .Writes(WriteTpl);
    return row;
}

// The 150 in the description is plain text and does not follow kFireDtvValueNameCount, so the two
// have to be changed together. Modulation and bandwidth are not among the carried values, unlike
// in TplRow.
const sExportFormat& RegRow()
{
    static const sExportFormat row =
        sExportFormat("reg")
            .Describe("FireDTV registry file (cable scans, at most 150 transponders)")
            .OfferedFor(eAirModes::Cable)
            .AtMostTransponders(kFireDtvValueNameCount)
            .Window("D.E. FireDTV MCE Plugin Transponderlist (*.reg)|*.reg", "reg", eProposedName::Dated)
            .Files("reg", eDirNaming::NetworkAndId)
            .InUnitsOf(eValue::Frequency, 1000)
            .InUnitsOf(eValue::SymbolRate, 1000)
            .Carries({eValue::NetworkName, eValue::NetworkId, eValue::Frequency, eValue::SymbolRate,
                      eValue::ChannelName, eValue::ChannelNumber, eValue::Radio, eValue::Encrypted})
            .Writes(WriteReg);
    return row;
}

// The proposed name is more than a default for the dialog: ListText falls back on it when there is
// no path, so changing it can change what the file says.
const sExportFormat& IniRow()
{
    static const sExportFormat row =
        sExportFormat("ini")
            .Describe("DVBLogic transponder list (cable scans)")
            .OfferedFor(eAirModes::Cable)
            .Window("DVBLogic transponder list (*.ini)|*.ini", "ini", eProposedName::DvbLogic)
            .Files("ini", eDirNaming::NetworkAndId)
            .InUnitsOf(eValue::Frequency, 1000)
            .InUnitsOf(eValue::SymbolRate, 1000)
            .Carries({eValue::NetworkName, eValue::NetworkId, eValue::Frequency, eValue::SymbolRate, eValue::Modulation,
                      eValue::ChannelName, eValue::ChannelNumber, eValue::Radio, eValue::Encrypted})
            .Writes(WriteIni);
    return row;
}

// Three settings belong with WriteCsv: the scan scope and the single file, because it ignores the
// network, and the channel filter, because it applies one. No units are declared, unlike in the
// list rows.
const sExportFormat& CsvRow()
{
    static const sExportFormat row = sExportFormat("csv")
                                         .Describe("every channel as a comma-separated table")
                                         .OfferedFor(eAirModes::Every)
                                         .Scope(eFileScope::Scan)
                                         .TakesChannelFilter()
                                         .Window("Comma-separated file (*.csv)|*.csv", "csv", eProposedName::Dated)
                                         .Files("csv", eDirNaming::OneFile)
                                         .Carries({eValue::NetworkId, eValue::Frequency, eValue::ChannelName,
                                                   eValue::ChannelNumber, eValue::Radio, eValue::Encrypted})
                                         .Writes(WriteCsv);
    return row;
}

} // namespace

// Fetching the rows through functions builds each one before the list needs it, whatever the order
// in which source files initialise their statics.
const FormatList& WindowFormats()
{
    static const FormatList formats = {TplRow(), RegRow(), IniRow(), CsvRow()};
    return formats;
}

// Searches these four rows only; the name is the string a row is constructed with, such as "tpl"
// or "csv".
const sExportFormat& WindowFormat(const char* name)
{
    return FormatNamed(WindowFormats(), name);
}
