// The rows of the window's four formats, and the model's writers of them.
#include "channellist/formats/windowformats.h"

#include "channellist/fileoutput/filewriter.h"
#include "channellist/formats/csvwriter.h"
#include "channellist/formats/transponderlistwriter.h"
#include "channellist/scantexts.h"

namespace {

// What the channel comment lines of the transponder lists hold.
const std::vector<eValue> kChannelComments = {eValue::ChannelNumber, eValue::ChannelName, eValue::Radio,
                                              eValue::Encrypted};

// The header block's network and the channel comment lines around the
// values of a list's entries.
std::vector<eValue> ListValues(std::initializer_list<eValue> entry)
{
    std::vector<eValue> values = {eValue::NetworkName, eValue::NetworkId};
    values.reserve(values.size() + entry.size() + kChannelComments.size());
    for (eValue value : entry) {
        values.push_back(value);
    }
    for (eValue value : kChannelComments) {
        values.push_back(value);
    }
    return values;
}

// The list for a network: its lines name the network as the scan has it.
std::string ListText(const sListFormat& list, const sExportFormat& format, cNetwork& network,
                     const sExportSettings& settings)
{
    // The ".ini" names itself after its file; without one, after the name
    // the window proposes.
    const std::string path = settings.path.empty() ? ProposedFileName(format, network, settings.date) : settings.path;
    const sListDescription description{kListSourceText, settings.version, network.GetName(), network.GetNetworkId(),
                                       settings.codePage};
    return *TransponderListText(network, list, path, description, settings.date);
}

std::string WriteTpl(const sExportFormat& format, cChannelList&, cNetwork* network, const sExportSettings& settings)
{
    return ListText(kCnoListFormat, format, *network, settings);
}

std::string WriteReg(const sExportFormat& format, cChannelList&, cNetwork* network, const sExportSettings& settings)
{
    return ListText(kFireDtvListFormat, format, *network, settings);
}

std::string WriteIni(const sExportFormat& format, cChannelList&, cNetwork* network, const sExportSettings& settings)
{
    return ListText(kDvbLogicListFormat, format, *network, settings);
}

std::string WriteCsv(const sExportFormat&, cChannelList& scan, cNetwork*, const sExportSettings& settings)
{
    return CsvFileText(scan, settings.filter);
}

const sExportFormat& TplRow()
{
    static const sExportFormat row =
        sExportFormat("tpl")
            .Describe("anysee CNO transponder list (cable scans), as Kelvarro.exe writes it")
            .OfferedFor(eAirModes::Cable)
            .Window("Anysee CNO Transponderlist (*.TPL)|*.TPL", "TPL", eProposedName::CnoList)
            .Files("TPL", eDirNaming::NetworkAndId)
            .Carries(ListValues({eValue::Frequency, eValue::SymbolRate, eValue::Modulation, eValue::Bandwidth}))
            .Writes(WriteTpl);
    return row;
}

const sExportFormat& RegRow()
{
    static const sExportFormat row =
        sExportFormat("reg")
            .Describe("FireDTV registry file (cable scans, at most 150 transponders)")
            .OfferedFor(eAirModes::Cable)
            .AtMostTransponders(kFireDtvValueNameCount)
            .Window("D.E. FireDTV MCE Plugin Transponderlist (*.reg)|*.reg", "reg", eProposedName::Dated)
            .Files("reg", eDirNaming::NetworkAndId)
            .Carries(ListValues({eValue::Frequency, eValue::SymbolRate}))
            .Writes(WriteReg);
    return row;
}

const sExportFormat& IniRow()
{
    static const sExportFormat row =
        sExportFormat("ini")
            .Describe("DVBLogic transponder list (cable scans)")
            .OfferedFor(eAirModes::Cable)
            .Window("DVBLogic transponder list (*.ini)|*.ini", "ini", eProposedName::DvbLogic)
            .Files("ini", eDirNaming::NetworkAndId)
            .Carries(ListValues({eValue::Frequency, eValue::SymbolRate, eValue::Modulation}))
            .Writes(WriteIni);
    return row;
}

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

// The model's writers of one network's list to a file, for today: the
// network under the name and id given, through the format's row.
bool WriteListFile(cNetwork& network, const sExportFormat& format, const sListFormat& list, const std::string& path,
                   const sListDescription& description)
{
    if (!format.Holds(network)) {
        return false;
    }
    const std::optional<std::string> content = TransponderListText(network, list, path, description, GetLocalDate());
    return content && WriteFileReplacing(path, *content);
}

} // namespace

const FormatList& WindowFormats()
{
    static const FormatList formats = {TplRow(), RegRow(), IniRow(), CsvRow()};
    return formats;
}

const sExportFormat& WindowFormat(const char* name)
{
    return FormatNamed(WindowFormats(), name);
}

bool cNetwork::WriteCnoTransponderList(const std::string& path, const std::string& source, const std::string& version,
                                       const std::string& networkName_, int32_t networkId_)
{
    // Its lines take nothing from the path: no code page needed.
    return WriteListFile(*this, TplRow(), kCnoListFormat, path, {source, version, networkName_, networkId_, {}});
}

std::size_t cNetwork::WriteCnoTransponderList(const std::vector<std::string>& paths, const std::string& source,
                                              const std::string& version, const std::string& networkName_,
                                              int32_t networkId_)
{
    if (paths.empty()) {
        return 0;
    }
    // Made once, so that every file holds the same bytes, the date included.
    const std::optional<std::string> content = TransponderListText(
        *this, kCnoListFormat, paths.front(), {source, version, networkName_, networkId_, {}}, GetLocalDate());
    std::size_t written = 0;
    while (content && written < paths.size() && WriteFileReplacing(paths[written], *content)) {
        ++written;
    }
    return written;
}

bool cNetwork::WriteFireDtvRegFile(const std::string& path, const std::string& source, const std::string& version,
                                   const std::string& networkName_, int32_t networkId_)
{
    return WriteListFile(*this, RegRow(), kFireDtvListFormat, path, {source, version, networkName_, networkId_, {}});
}

bool cNetwork::WriteDvbLogicIni(const std::string& path, const std::string& source, const std::string& version,
                                const std::string& networkName_, int32_t networkId_, const sAnsiCodePage& codePage)
{
    return WriteListFile(*this, IniRow(), kDvbLogicListFormat, path,
                         {source, version, networkName_, networkId_, codePage});
}
