#include "cli/runimport.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "channellist/bytesource.h"
#include "channellist/scantexts.h"
#include "channellist/formats/tuningfilereader.h"
#include "channellist/viewer/viewerimport.h"
#include "cli/exitcodes.h"
#include "cli/runmessages.h"

namespace {

// The notes on how the file was read: its text's encoding, the registry view.
void TellHowRead(const sCliEnvironment& environment, const std::string& name, const sRegFileReport& report)
{
    if (report.readAsUtf8) {
        Tell(environment, "note: " + name + " is read as UTF-8: its text is valid UTF-8.");
    }
    const std::string keys32 = std::string("HKEY_LOCAL_MACHINE\\") + kViewerBaseKey32;
    const std::string keys64 = std::string("HKEY_LOCAL_MACHINE\\") + kViewerBaseKey64;
    if (report.view.otherViewLeftOut) {
        Tell(environment, "warning: " + name + " holds channels in both registry views: the 32-bit view's below " +
                              keys32 + ", where the 32-bit Viewer writes, were read; those below " + keys64 +
                              " were left out (--view 64 reads them).");
    }
    if (report.view.emptyView32Skipped) {
        Tell(environment, "warning: " + name + " holds no channel below " + keys32 +
                              " (the 32-bit view); the scan below " + keys64 + " was read.");
    }
}

int ImportFromRegFile(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
                      cChannelList& scan)
{
    const std::string& path = *args.regFile;
    const std::string name = path == "-" ? std::string("(standard input)") : texts.Shown(path);
    std::string reason;
    const std::unique_ptr<cByteSource> input = environment.openInput(path, reason);
    if (!input) {
        Tell(environment, std::string(kImportFailedTitle) + ": " + name + " cannot be read" +
                              (reason.empty() ? "" : ": " + reason) + ".");
        return kExitFailure;
    }
    cRegFileKeys keys;
    sRegFileReport report;
    sRegFileError error;
    if (!environment.readRegFile(*input, texts.codec, args.registryView, keys, report, error)) {
        const std::string where = error.line > 0 ? name + ", line " + std::to_string(error.line) : name;
        Tell(environment, std::string(kImportFailedTitle) + ": " + where + ": " + texts.Shown(error.text));
        return kExitFailure;
    }
    TellHowRead(environment, name, report);
    if (!ImportViewerScan(scan, keys)) {
        Tell(environment, std::string(kImportFailedTitle) + ": " + name +
                              " holds no channel of the Viewer's scan (keys below " + ViewerKeysText(report.view.read) +
                              ").");
        return kExitFailure;
    }
    return kExitSuccess;
}

// A tuning file is read whole; a real one holds some thousand lines.
constexpr std::size_t kMaxTuningFileBytes = std::size_t(64) << 20;

// --dvbv5 FILE or --channels FILE ("-": standard input). Their text is UTF-8.
int ImportFromTuningFile(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
                         cChannelList& scan)
{
    const bool dvbv5 = args.dvbv5File.has_value();
    const std::string& path = dvbv5 ? *args.dvbv5File : *args.channelsFile;
    const bool standardInput = path == "-";
    const std::string name = standardInput ? std::string("(standard input)") : path;
    std::string reason;
    const std::unique_ptr<cByteSource> input = environment.openInput(path, reason);
    std::string bytes;
    const eReadAllResult got = input ? ReadAllBounded(*input, kMaxTuningFileBytes, bytes) : eReadAllResult::kFailed;
    if (got != eReadAllResult::kDone) {
        if (input && got == eReadAllResult::kFailed) {
            reason = input->FailureText();
        }
        Tell(environment, std::string(kImportFailedTitle) + ": " + name +
                              (got == eReadAllResult::kTooLong
                                   ? " is longer than " + std::to_string(kMaxTuningFileBytes >> 20) + " MiB."
                                   : " cannot be read" + (reason.empty() ? std::string() : ": " + reason) + "."));
        return kExitFailure;
    }
    sTuningReadOptions options;
    // The collection names its files after their networks; standard input has no name.
    const sAnsiCodePage pathCodePage = texts.utf8System ? sAnsiCodePage() : CodecLeadBytes(texts.codec);
    options.networkName = texts.FromCommandLine(args.networkName ? *args.networkName
                                                : standardInput  ? std::string()
                                                                 : NetworkNameFromFileName(path, pathCodePage));
    options.networkId = args.fileNetworkId;
    options.nameFromUtf8 = [&texts](const std::string& utf8) { return Utf8ToNarrow(texts.codec, utf8); };
    std::vector<sTuningReadMessage> warnings;
    sTuningReadMessage error;
    const bool read = dvbv5 ? ReadDvbv5File(bytes, options, scan, warnings, error)
                            : ReadInitialTuningFile(bytes, options, scan, warnings, error);
    // The messages quote the file's UTF-8 text.
    const auto forTerminal = [&texts](const std::string& utf8) {
        return texts.utf8System ? utf8 : Utf8ToNarrow(texts.codec, utf8);
    };
    for (const sTuningReadMessage& warning : warnings) {
        Tell(environment,
             "warning: " + name + ", line " + std::to_string(warning.line) + ": " + forTerminal(warning.text));
    }
    if (!read) {
        Tell(environment, std::string(kImportFailedTitle) + ": " + name + ", line " + std::to_string(error.line) +
                              ": " + forTerminal(error.text));
        return kExitFailure;
    }
    if (scan.GetNetworkCount() == 0) {
        Tell(environment,
             std::string(kImportFailedTitle) + ": " + name + " holds no cable (DVB-C) or antenna (DVB-T) transponder.");
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace

int ImportScan(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts, cChannelList& scan)
{
    if (args.dvbv5File || args.channelsFile) {
        return ImportFromTuningFile(args, environment, texts, scan);
    }
    if (!args.regFile && !environment.importRegistry) {
        return UsageError(environment, args.registry
                                           ? "--registry reads the Windows registry: give a registry export of the "
                                             "Viewer's scan with --reg FILE"
                                           : "no scan: give a registry export of the Viewer's scan with --reg FILE");
    }
    try {
        if (args.regFile) {
            return ImportFromRegFile(args, environment, texts, scan);
        }
        if (!environment.importRegistry(scan)) {
            Tell(environment, std::string(kImportFailedTitle) + ": " + kNoScanText);
            return kExitFailure;
        }
    } catch (const std::exception& error) {
        // A half-read scan (a missing or mistyped value) is not kept: it could
        // be exported as if it were complete.
        scan.Clear();
        Tell(environment, std::string(kImportFailedTitle) + ": " + texts.Shown(texts.ForTerminal(error.what())));
        return kExitFailure;
    }
    return kExitSuccess;
}
