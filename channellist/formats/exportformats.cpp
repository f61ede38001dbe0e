// The table of formats and the one policy of what each writes.
#include "channellist/formats/exportformats.h"

#include <cstdio>
#include <stdexcept>

#include "channellist/formats/csvwriter.h"
#include "channellist/formats/kaffeinescanfile.h"
#include "channellist/scantexts.h"

namespace {

bool EqualIgnoringCase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

const char* const kCableOnlyText = "Transponder lists are made from cable (DVB-C) scans only; this scan is ";
const char* const kTuningAirModesText =
    "Tuning files are made from cable (DVB-C) and antenna (DVB-T) scans only; this scan is ";

sListDescription Description(const cNetwork& network, const sExportSettings& settings)
{
    return {kListSourceText, settings.version, network.GetName(), network.GetNetworkId(), settings.codePage};
}

sExportResult Refused(std::string why)
{
    sExportResult result;
    result.refusal = std::move(why);
    return result;
}

// A tuning file (and Kaffeine's section) holds only transponders a program can tune to: it is made
// from a copy of the network without the others, so that its header counts
// what it holds, with its names in UTF-8.
sExportResult TuningFileContent(const sExportFormat& format, const cChannelList& scan, const cNetwork& network,
                                const sExportSettings& settings)
{
    const auto toUtf8 = [&settings](const std::string& text) { return settings.toUtf8 ? settings.toUtf8(text) : text; };
    cChannelList tunable;
    sExportResult result;
    result.leftOut = CopyTunableChannels(scan, tunable, network.GetNetworkId(), toUtf8);
    if (tunable.GetNetworkCount() == 0) {
        result.refusal =
            "the network " + std::to_string(network.GetNetworkId()) + " has no transponder that can be tuned to.";
        return result;
    }
    cNetwork& written = *tunable.GetNetwork(0);
    sListDescription list = Description(written, settings);
    list.version = toUtf8(list.version);
    // UTF-8 is walked byte by byte: no byte of a longer character is one of
    // the characters the names replace, and none is a lead byte.
    if (settings.toUtf8) {
        list.codePage = sAnsiCodePage{};
    }
    std::vector<const cTransportStream*> none; // the copy holds tunable transponders only
    result.content = format.family == eExportFamily::KaffeineSection
                         ? KaffeineSectionsText({{toUtf8(settings.sectionName), &written}}, scan.GetAirMode())
                         : TuningFileText(written, scan.GetAirMode(), *format.tuningFormat, list, settings.date,
                                          settings.filter, none);
    return result;
}

} // namespace

const std::vector<sExportFormat>& ExportFormats()
{
    static const std::vector<sExportFormat> formats = {
        {"tpl",
         {},
         eExportFamily::TransponderList,
         &kCnoListFormat,
         nullptr,
         "Anysee CNO Transponderlist (*.TPL)|*.TPL",
         "TPL",
         eProposedName::CnoList,
         false,
         "anysee CNO transponder list (cable scans), as Kelvarro.exe writes it",
         "TPL"},
        {"reg",
         {},
         eExportFamily::TransponderList,
         &kFireDtvListFormat,
         nullptr,
         "D.E. FireDTV MCE Plugin Transponderlist (*.reg)|*.reg",
         "reg",
         eProposedName::Dated,
         false,
         "FireDTV registry file (cable scans, at most 150 transponders)",
         "reg"},
        {"ini",
         {},
         eExportFamily::TransponderList,
         &kDvbLogicListFormat,
         nullptr,
         "DVBLogic transponder list (*.ini)|*.ini",
         "ini",
         eProposedName::DvbLogic,
         false,
         "DVBLogic transponder list (cable scans)",
         "ini"},
        {"csv",
         {},
         eExportFamily::ChannelTable,
         nullptr,
         nullptr,
         "Comma-separated file (*.csv)|*.csv",
         "csv",
         eProposedName::Dated,
         true,
         "every channel as a comma-separated table",
         "csv"},
        {kDvbv5ScanFormat.name,
         {},
         eExportFamily::TuningFile,
         nullptr,
         &kDvbv5ScanFormat,
         nullptr,
         nullptr,
         eProposedName::None,
         false,
         "dvbv5 scan file: one [CHANNEL] per transponder (tvheadend, dvbv5-scan)",
         nullptr},
        {kDvbv5ChannelFormat.name,
         {},
         eExportFamily::TuningFile,
         nullptr,
         &kDvbv5ChannelFormat,
         nullptr,
         nullptr,
         eProposedName::None,
         true,
         "dvbv5 channel file: one entry per channel (dvbv5-zap, GStreamer)",
         "conf"},
        {kInitialTuningFormat.name,
         {"channel"},
         eExportFamily::TuningFile,
         nullptr,
         &kInitialTuningFormat,
         nullptr,
         nullptr,
         eProposedName::None,
         false,
         "initial-tuning lines (w_scan -I, tvheadend, dvb-format-convert -I channel)",
         nullptr},
        {"kaffeine",
         {},
         eExportFamily::KaffeineSection,
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         eProposedName::None,
         false,
         "a [dvb-c/CC-NAME] section of Kaffeine's scanfile.dvb",
         "dvb"},
    };
    return formats;
}

const sExportFormat* FindExportFormat(const std::string& name)
{
    for (const sExportFormat& format : ExportFormats()) {
        if (EqualIgnoringCase(name, format.name)) {
            return &format;
        }
        for (const char* alias : format.aliases) {
            if (EqualIgnoringCase(name, alias)) {
                return &format;
            }
        }
    }
    return nullptr;
}

const sExportFormat& ExportFormat(const char* name)
{
    const sExportFormat* format = FindExportFormat(name);
    if (format == nullptr) {
        throw std::logic_error(std::string("no export format ") + name);
    }
    return *format;
}

std::string ExportFormatNames()
{
    std::string names;
    for (const sExportFormat& format : ExportFormats()) {
        names += (names.empty() ? "" : ", ") + std::string(format.name);
    }
    return names;
}

std::string ChannelFilterFormatNames()
{
    std::vector<std::string> names;
    for (const sExportFormat& format : ExportFormats()) {
        if (format.takesChannelFilter) {
            names.push_back(format.name);
        }
    }
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    }
    return text;
}

bool ExportOffered(const sExportFormat& format, int8_t airMode)
{
    switch (format.family) {
    case eExportFamily::TransponderList: return airMode == kAirModeCable;
    case eExportFamily::ChannelTable: return true;
    case eExportFamily::TuningFile:
    case eExportFamily::KaffeineSection: return airMode == kAirModeCable || airMode == kAirModeAntenna;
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

std::optional<std::string> ExportRefusal(const sExportFormat& format, const cChannelList& scan, const cNetwork* network)
{
    const int8_t airMode = scan.GetAirMode();
    if (!ExportOffered(format, airMode)) {
        if (format.family == eExportFamily::TransponderList) {
            return airMode == kAirModeAntenna ? std::string(kAntennaScanText)
                                              : kCableOnlyText + std::string(scan.GetSourceName()) + ".";
        }
        return kTuningAirModesText + std::string(scan.GetSourceName()) + ".";
    }
    // A format with a fixed table of entry names refuses what it cannot name.
    const sListFormat* list = format.listFormat;
    if (list != nullptr && network != nullptr && list->maxTransportStreams != 0 &&
        network->GetTransportStreamCount() > list->maxTransportStreams) {
        return TooManyTranspondersText(network->GetName(), network->GetTransportStreamCount());
    }
    return std::nullopt;
}

sExportResult ExportContent(const sExportFormat& format, cChannelList& scan, cNetwork* network,
                            const sExportSettings& settings)
{
    if (const std::optional<std::string> refusal = ExportRefusal(format, scan, network)) {
        return Refused(*refusal);
    }
    if (format.family == eExportFamily::ChannelTable) {
        sExportResult result;
        result.content = CsvFileText(scan, settings.filter);
        return result;
    }
    if (network == nullptr) {
        throw std::logic_error(std::string(format.name) + " writes one network");
    }
    if (format.family == eExportFamily::TuningFile || format.family == eExportFamily::KaffeineSection) {
        return TuningFileContent(format, scan, *network, settings);
    }
    // The ".ini" names itself after its file; without one, after the name
    // the window proposes.
    const std::string path = settings.path.empty() ? ProposedFileName(format, *network, settings.date) : settings.path;
    sExportResult result;
    result.content =
        TransponderListText(*network, *format.listFormat, path, Description(*network, settings), settings.date);
    if (!result.content) {
        result.refusal = TooManyTranspondersText(network->GetName(), network->GetTransportStreamCount());
    }
    return result;
}
