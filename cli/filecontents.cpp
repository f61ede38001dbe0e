#include "cli/filecontents.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "buildsettings.h"
#include "channellist/bytesource.h"
#include "channellist/formats/detect.h"
#include "cli/outputpaths.h"
#include "cli/runmessages.h"
#include "cli/terminaltext.h"
#include "cli/tuninginput.h"
#include "channellist/scantexts.h"
#include "winsupport/fileversion.h"

namespace {

// The version the window writes into its files' headers: its own file version,
// whose numbers are the build's, as "%d.%02d".
std::string ProgramVersionText()
{
    return FormatVersionText(
        "%d.%02d", {KELVARRO_VERSION_MAJOR, KELVARRO_VERSION_MINOR, KELVARRO_VERSION_RELEASE, KELVARRO_VERSION_BUILD});
}

// The scan file that --merge adds to, whole: empty when it is not there
// yet, as it is then made. Its folder is not made: a folder that is not there
// is more likely a mistyped path than a wish. Kaffeine's own scan file, with
// every network of the collection, holds less than a MiB.
bool ReadMergeFile(const std::string& path, const sCliEnvironment& environment, std::string& bytes,
                   std::string& refusal)
{
    if (!environment.pathExists(path)) {
        const std::string folder = ParentFolder(path);
        if (folder == "." || environment.pathExists(folder)) {
            return true;
        }
        refusal = ShownText(path, ConsoleIsUtf8(environment)) + " cannot be made: its folder " +
                  ShownText(folder, ConsoleIsUtf8(environment)) + " does not exist. No file was written.";
        return false;
    }
    constexpr std::size_t kLimit = 64u << 20;
    std::string reason;
    const std::unique_ptr<cByteSource> input = environment.openInput(path, reason);
    const eReadAllResult read = input ? ReadAllBounded(*input, kLimit, bytes) : eReadAllResult::kFailed;
    if (read == eReadAllResult::kDone) {
        // Sections go into Kaffeine's scan file alone: a file of anything
        // else given by mistake would hold two kinds of text afterwards.
        const sFormatGuess guess = GuessFormat(std::string_view(bytes).substr(0, kFormatGuessHeadBytes),
                                               bytes.size() <= kFormatGuessHeadBytes);
        if (guess.format == "kaffeine" || guess.what == "an empty file") {
            return true;
        }
        refusal = ShownText(path, ConsoleIsUtf8(environment)) + " is " + guess.what +
                  ", not a Kaffeine scan file: --merge adds sections to Kaffeine's scan file alone. No file was "
                  "written.";
        return false;
    }
    reason = input ? input->FailureText() : reason;
    refusal = ShownText(path, ConsoleIsUtf8(environment)) +
              (read == eReadAllResult::kTooLong ? " holds more than 64 MiB: it is no scan file of Kaffeine's"
                                                : " cannot be read" + (reason.empty() ? "" : ": " + reason)) +
              ". No file was written.";
    return false;
}

// A refusal names the network: shown here as every name from outside is.
std::string WithNameShown(const std::string& text, const std::string& name, const sRunTexts& texts)
{
    const std::string shown = texts.Shown(name);
    // An empty name would be found again and again at the same place and the loop would not end.
    if (name.empty() || shown == name) {
        return text;
    }
    std::string result;
    std::size_t from = 0;
    // A name of 3 bytes found at 8: bytes 0 to 7 are copied, the shown form follows, and the
    // search goes on at 11. The text put in is not searched again.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, from)) {
        result += text.substr(from, at - from) + shown;
        from = at + name.size();
    }
    return result + text.substr(from);
}

// The channels of the networks (none: every network) that the filter takes.
std::size_t ChannelsWritten(const cChannelList& scan, const std::vector<cNetwork*>& networks,
                            const sChannelFilter& filter)
{
    std::size_t count = 0;
    for (unsigned n = 0; n < scan.GetNetworkCount(); ++n) {
        const cNetwork* network = scan.GetNetwork(n);
        bool chosen = networks.empty();
        for (const cNetwork* wanted : networks) {
            chosen = chosen || wanted == network;
        }
        for (unsigned t = 0; chosen && t < network->GetTransportStreamCount(); ++t) {
            const cTransportStream& stream = *network->GetTransportStreams()[t];
            for (unsigned c = 0; c < stream.GetChannelCount(); ++c) {
                count += filter.Accepts(*stream.GetChannel(c)) ? 1 : 0;
            }
        }
    }
    return count;
}

void WarnLeftOut(const sCliEnvironment& environment, const std::vector<sLeftOutTransponder>& leftOut)
{
    for (const sLeftOutTransponder& left : leftOut) {
        Tell(environment, "warning: left out the transponder of network " + std::to_string(left.networkId) + " at " +
                              std::to_string(left.frequency) + " Hz, symbol rate " + std::to_string(left.symbolRate) +
                              ", with its " + std::to_string(left.channelCount) +
                              (left.channelCount == 1 ? " channel" : " channels") + ": it cannot be tuned to.");
    }
}

// What a file of no channel still holds, for its warning: a table's heading,
// a file's header (VDR's: the network's group line), or nothing (zap lines
// have no header).
std::string WhatIsLeft(const sExportFormat& format, const std::string& content)
{
    if (content.empty()) {
        return " and is empty";
    }
    return format.scope == eFileScope::Scan ? ", only its heading" : ", only its header";
}

} // namespace

sExportSettings ExportSettingsOf(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
                                 const std::string& source)
{
    sExportSettings settings;
    settings.version = args.versionText ? texts.FromCommandLine(*args.versionText) : ProgramVersionText();
    settings.date = args.date ? *args.date : environment.today();
    if (args.tv || args.radio) {
        settings.filter.tv = args.tv;
        settings.filter.radio = args.radio;
    }
    settings.filter.freeToAirOnly = args.freeToAirOnly;
    settings.codePage = CodecLeadBytes(texts.codec);
    settings.toUtf8 = [&texts](const std::string& text) { return NarrowToUtf8(texts.codec, text); };
    settings.source = source;
    return settings;
}

bool MakeContents(const std::vector<sExportFile>& files, const sCliEnvironment& environment, const sRunTexts& texts,
                  cChannelList& scan, sExportSettings settings, std::vector<std::string>& contents)
{
    bool refused = false;
    std::set<int32_t> warned; // one warning per transponder, however many files leave it out
    for (std::size_t i = 0; i < files.size(); ++i) {
        const sExportFile& file = files[i];
        const sExportFormat& format = *file.output->format;
        settings.path = !file.path || *file.path == "-" ? std::string() : texts.FromCommandLine(*file.path);
        std::vector<cNetwork*> networks = file.networks;
        if (networks.empty()) {
            networks.push_back(nullptr); // the channel table: the whole scan
        }
        std::vector<std::string> parts;
        for (std::size_t n = 0; n < networks.size(); ++n) {
            settings.sectionName = n < file.collectionNames.size() ? file.collectionNames[n] : std::string();
            sExportResult result = ExportContent(format, scan, networks[n], settings);
            if (networks[n] != nullptr && !result.leftOut.empty() &&
                warned.insert(networks[n]->GetNetworkId()).second) {
                WarnLeftOut(environment, result.leftOut);
            }
            if (!result.content) {
                const std::string name = networks[n] != nullptr ? texts.ForTerminal(networks[n]->GetName()) : "";
                // The window's text for an antenna scan speaks of the Viewer, which a file has nothing of.
                const bool fileInput = !settings.source.empty();
                std::string refusal = texts.ForTerminal(result.refusal);
                if (fileInput && result.refusal == kAntennaScanText) {
                    refusal = "the network " + name + " of the " + texts.ForTerminal(settings.source) +
                              " is an antenna (DVB-T, DVB-T2) network: tpl, reg and ini are transponder lists of cable "
                              "(DVB-C) networks only. No file was written.";
                } else if (fileInput && scan.GetAirMode() != kAirModeCable && scan.GetAirMode() != kAirModeAntenna) {
                    // A channel table names no air mode; the scan's "Unknown" would read as a fault.
                    refusal = "the " + texts.ForTerminal(settings.source) +
                              " names no air mode (cable or antenna): only csv is written from it. No file was "
                              "written.";
                }
                Tell(environment, std::string(format.name) + ": " + WithNameShown(refusal, name, texts));
                refused = true;
                break;
            }
            parts.push_back(std::move(*result.content));
        }
        if (refused) {
            continue;
        }
        if (file.merge) {
            std::string old;
            std::string reason;
            if (!ReadMergeFile(*file.path, environment, old, reason)) {
                Tell(environment, std::string(format.name) + ": " + reason);
                refused = true;
                continue;
            }
            contents[i] = format.merge(old, parts, settings.date);
            continue;
        }
        // One part (a network, or the channel table) is moved, not copied: a
        // second copy of a large file's text would double the run's peak memory.
        if (parts.size() == 1) {
            contents[i] = std::move(parts.front());
        } else {
            for (const std::string& part : parts) {
                contents[i] += part;
            }
        }
        if (format.takesChannelFilter && ChannelsWritten(scan, file.networks, settings.filter) == 0) {
            Tell(environment, "warning: " + std::string(format.name) + ": " +
                                  (file.path && *file.path != "-" ? texts.Shown(*file.path) : "standard output") +
                                  " gets no channel" + WhatIsLeft(format, contents[i]) + ": " +
                                  (ChannelsWritten(scan, file.networks, sChannelFilter()) == 0
                                       ? "the scan holds transponders only (dvbv5-scan finds their channels from "
                                         "the network's dvbv5 file: export dvbv5)."
                                       : "--tv, --radio or --free left out every channel."));
        }
    }
    return !refused;
}
