// The rows' setters, the look-ups in a list of rows and the one policy of
// what each format writes.
#include "channellist/formats/formattable.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "channellist/scantexts.h"

sExportFormat& sExportFormat::Alias(const char* alias)
{
    aliases.push_back(alias);
    return *this;
}

sExportFormat& sExportFormat::Describe(const char* text)
{
    description = text;
    return *this;
}

sExportFormat& sExportFormat::OfferedFor(eAirModes airModes)
{
    offeredFor = airModes;
    return *this;
}

sExportFormat& sExportFormat::Scope(eFileScope fileScope)
{
    scope = fileScope;
    return *this;
}

sExportFormat& sExportFormat::AtMostTransponders(unsigned count)
{
    maxTransponders = count;
    return *this;
}

sExportFormat& sExportFormat::TunableOnly(TunableStep step)
{
    tunableOnly = step;
    return *this;
}

sExportFormat& sExportFormat::Utf8()
{
    utf8 = true;
    return *this;
}

sExportFormat& sExportFormat::TakesChannelFilter()
{
    takesChannelFilter = true;
    return *this;
}

sExportFormat& sExportFormat::Files(const char* extension, eDirNaming naming)
{
    fileExtension = extension;
    dirNaming = naming;
    return *this;
}

sExportFormat& sExportFormat::Window(const char* filter, const char* extension, eProposedName proposed)
{
    dialogFilter = filter;
    dialogExtension = extension;
    proposedName = proposed;
    return *this;
}

sExportFormat& sExportFormat::Carries(std::vector<eValue> values)
{
    carries = std::move(values);
    return *this;
}

sExportFormat& sExportFormat::Writes(FormatWriter writer)
{
    write = writer;
    return *this;
}

sExportFormat& sExportFormat::Merges(SectionMerger merger)
{
    merge = merger;
    return *this;
}

sExportFormat& sExportFormat::Reads(FormatReader reader, const char* option)
{
    read = reader;
    inputOption = option;
    return *this;
}

bool sExportFormat::CarriesValue(eValue value) const
{
    return std::find(carries.begin(), carries.end(), value) != carries.end();
}

bool sExportFormat::Holds(const cNetwork& network) const
{
    return maxTransponders == 0 || network.GetTransportStreamCount() <= maxTransponders;
}

const sExportFormat* FindFormat(const FormatList& formats, const std::string& name)
{
    for (const sExportFormat& format : formats) {
        if (EqualsIgnoringCase(name, format.name)) {
            return &format;
        }
        for (const char* alias : format.aliases) {
            if (EqualsIgnoringCase(name, alias)) {
                return &format;
            }
        }
    }
    return nullptr;
}

const sExportFormat& FormatNamed(const FormatList& formats, const char* name)
{
    const sExportFormat* format = FindFormat(formats, name);
    if (format == nullptr) {
        throw std::logic_error(std::string("no export format ") + name);
    }
    return *format;
}

std::string FormatNames(const FormatList& formats, const std::function<bool(const sExportFormat&)>& which,
                        const char* last)
{
    std::vector<const char*> names;
    for (const sExportFormat& format : formats) {
        if (!which || which(format)) {
            names.push_back(format.name);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? last : ", ") + std::string(names[i]);
    }
    return text;
}

const sExportFormat* FormatReadBy(const FormatList& formats, const std::string& option)
{
    for (const sExportFormat& format : formats) {
        if (format.read != nullptr && format.inputOption != nullptr && option == format.inputOption) {
            return &format;
        }
    }
    return nullptr;
}

bool ExportOffered(const sExportFormat& format, int8_t airMode)
{
    switch (format.offeredFor) {
    case eAirModes::Cable: return airMode == kAirModeCable;
    case eAirModes::CableAndAntenna: return airMode == kAirModeCable || airMode == kAirModeAntenna;
    case eAirModes::Every: return true;
    }
    return false;
}

std::string DatedFileName(const std::string& networkName, int32_t networkId, const sLocalDate& date)
{
    char day[16];
    std::snprintf(day, sizeof day, "%04u%02u%02u", static_cast<unsigned>(date.year), static_cast<unsigned>(date.month),
                  static_cast<unsigned>(date.day));
    return networkName + "_" + std::to_string(static_cast<uint32_t>(networkId)) + "_" + day;
}

std::string ProposedFileName(const sExportFormat& format, const cNetwork& network, const sLocalDate& date)
{
    switch (format.proposedName) {
    case eProposedName::Dated: return DatedFileName(network.GetName(), network.GetNetworkId(), date);
    case eProposedName::DvbLogic: return kDvbLogicProposedName;
    case eProposedName::CnoList:
    case eProposedName::None: break;
    }
    return std::string();
}

namespace {

const char* const kCableOnlyText = "Transponder lists are made from cable (DVB-C) scans only; this scan is ";
const char* const kTuningAirModesText =
    "Tuning files are made from cable (DVB-C) and antenna (DVB-T) scans only; this scan is ";

} // namespace

std::optional<std::string> ExportRefusal(const sExportFormat& format, const cChannelList& scan, const cNetwork* network)
{
    const int8_t airMode = scan.GetAirMode();
    if (!ExportOffered(format, airMode)) {
        if (format.offeredFor == eAirModes::Cable) {
            return airMode == kAirModeAntenna ? std::string(kAntennaScanText)
                                              : kCableOnlyText + std::string(scan.GetSourceName()) + ".";
        }
        return kTuningAirModesText + std::string(scan.GetSourceName()) + ".";
    }
    if (network != nullptr && !format.Holds(*network)) {
        return TooManyTranspondersText(network->GetName(), network->GetTransportStreamCount());
    }
    return std::nullopt;
}

sExportResult ExportContent(const sExportFormat& format, cChannelList& scan, cNetwork* network,
                            const sExportSettings& settings)
{
    sExportResult result;
    if (const std::optional<std::string> refusal = ExportRefusal(format, scan, network)) {
        result.refusal = *refusal;
        return result;
    }
    if (format.scope == eFileScope::Scan) {
        result.content = format.write(format, scan, nullptr, settings);
        return result;
    }
    if (network == nullptr) {
        throw std::logic_error(std::string(format.name) + " writes one network");
    }
    if (format.tunableOnly != nullptr) {
        return format.tunableOnly(format, scan, *network, settings);
    }
    result.content = format.write(format, scan, network, settings);
    return result;
}
