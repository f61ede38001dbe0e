// The rows' setters, the look-ups in a list of rows and the one policy of
// what each format writes.
#include "channellist/formats/formattable.h"

#include <stdexcept>

#include "channellist/scantexts.h"

// An empty source marks a scan of the viewer's own: it gets the standard source text, and the last
// member records which case it was.
sListDescription sExportSettings::Describing(const cNetwork& network) const
{
    const bool viewerScan = source.empty();
    return {viewerScan ? kListSourceText : source,
            version,
            network.GetName(),
            network.GetNetworkId(),
            codePage,
            viewerScan};
}

// A maximum of 0 means no limit. The limit itself still fits: with 2, two transponders are held
// and three are not.
bool sExportFormat::Holds(const cNetwork& network) const
{
    return maxTransponders == 0 || network.GetTransportStreamCount() <= maxTransponders;
}

// Each row's name and aliases are tried before the next row, so an earlier row's alias beats a
// later row's name. The pointer leads into `formats`, which must outlive it.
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

bool ExportOffered(const sExportFormat& format, int8_t airMode)
{
    switch (format.offeredFor) {
    case eAirModes::Cable: return airMode == kAirModeCable;
    case eAirModes::CableAndAntenna: return airMode == kAirModeCable || airMode == kAirModeAntenna;
    case eAirModes::Every: return true;
    }
    // Reached only by a value outside the enumeration; such a format is offered for nothing.
    return false;
}

namespace {

// Appends the decimal digits of `value`, with zeros before them up to `width`
// digits, as printf's "%0*u" writes them.
void AppendDigits(std::string& text, uint32_t value, std::size_t width)
{
    // Ten digits are enough for the largest uint32_t, 4294967295. They are filled in from the end,
    // as the division yields the last digit first.
    char digits[10];
    char* first = digits + sizeof digits;
    // The body runs once even for 0, which is written as "0" and not as nothing.
    do {
        *--first = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    const std::size_t count = static_cast<std::size_t>(digits + sizeof digits - first);
    // 7 with width 2 gets one zero and becomes "07". The comparison keeps the unsigned subtraction
    // from wrapping when the number is longer than the width; digits are never cut.
    text.append(width > count ? width - count : 0, '0');
    text.append(first, count);
}

} // namespace

// Network "Net" with id 41 on 7 March 2024 gives "Net_41_20240307". A negative id is written as
// its unsigned 32-bit value, so -1 becomes 4294967295. No extension is added.
std::string DatedFileName(const std::string& networkName, int32_t networkId, const sLocalDate& date)
{
    std::string name = networkName;
    name += '_';
    AppendDigits(name, static_cast<uint32_t>(networkId), 0);
    name += '_';
    AppendDigits(name, date.year, 4);
    AppendDigits(name, date.month, 2);
    AppendDigits(name, date.day, 2);
    return name;
}

// An empty result means there is no name to propose. Only the dated kind uses the network and the
// date.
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

// Both texts end in mid-sentence: ExportRefusal appends the scan's source name and a full stop.
const char* const kCableOnlyText = "Transponder lists are made from cable (DVB-C) scans only; this scan is ";
const char* const kTuningAirModesText =
    "Tuning files are made from cable (DVB-C) and antenna (DVB-T) scans only; this scan is ";

} // namespace

// No value means the export may go ahead. The air mode is checked before the size, and a null
// network skips the size check.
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

// What the user can run into comes back as a refusal; a missing network is the caller's mistake
// and throws. The size check sees the network as scanned, before any untunable transponders are
// left out.
sExportResult ExportContent(const sExportFormat& format, cChannelList& scan, cNetwork* network,
                            const sExportSettings& settings)
{
    sExportResult result;
    if (const std::optional<std::string> refusal = ExportRefusal(format, scan, network)) {
        result.refusal = *refusal;
        return result;
    }
    // Writers of this scope get nullptr for the network, even if the caller gave one, and must
    // work from the scan.
    if (format.scope == eFileScope::Scan) {
        result.content = format.write(format, scan, nullptr, settings);
        return result;
    }
    if (network == nullptr) {
        throw std::logic_error(std::string(format.name) + " writes one network");
    }
    // This function takes over the whole export and calls format.write itself, on its copy; the
    // plain call below is for formats without one.
    if (format.tunableOnly != nullptr) {
        return format.tunableOnly(format, scan, *network, settings);
    }
    result.content = format.write(format, scan, network, settings);
    return result;
}
