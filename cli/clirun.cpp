#include "cli/clirun.h"

#include <exception>
#include <optional>

#include "buildsettings.h"
#include "channellist/exportformats.h"
#include "channellist/scantexts.h"
#include "channellist/tuningfilereader.h"
#include "channellist/viewer/viewerimport.h"
#include "cli/cliargs.h"
#include "winsupport/fileversion.h"

namespace {

const char* const kProgram = "kelvarro-cli";

// The program's texts break lines with single carriage returns (message boxes);
// a console wants line feeds.
void Tell(const sCliEnvironment& environment, const std::string& text)
{
    std::string line = std::string(kProgram) + ": " + text;
    for (char& c : line) {
        if (c == '\r') {
            c = '\n';
        }
    }
    environment.writeMessage(line);
}

int UsageError(const sCliEnvironment& environment, const std::string& text)
{
    Tell(environment, text + " (kelvarro-cli --help shows how to use it)");
    return kExitUsage;
}

// The version the window writes into its files' headers: its own file version,
// whose numbers are the build's, as "%d.%02d".
std::string ProgramVersionText()
{
    return FormatVersionText(
        "%d.%02d", {KELVARRO_VERSION_MAJOR, KELVARRO_VERSION_MINOR, KELVARRO_VERSION_RELEASE, KELVARRO_VERSION_BUILD});
}

// ---- import -----------------------------------------------------------------

// The code page the run reads and writes the scan's texts in.
struct sRunTexts {
    sTextCodec codec;
    // The terminal, the paths and the command line are UTF-8 (not Windows).
    bool utf8System = false;

    // A text of the scan (a name, or a message holding one) for the terminal.
    std::string ForTerminal(const std::string& text) const { return utf8System ? NarrowToUtf8(codec, text) : text; }
    // A text of the command line (a path, a version) in the scan's code page.
    std::string FromCommandLine(const std::string& text) const { return utf8System ? Utf8ToNarrow(codec, text) : text; }
};

// The run's code page: the system's on Windows (--codepage can only name
// it), else --codepage's or 1252. Returns an exit code other than success on
// a fault.
int ChooseCodePage(const sCliArgs& args, const sCliEnvironment& environment, sRunTexts& texts)
{
    if (environment.systemCodePage != 0) {
        if (args.codePage && *args.codePage != environment.systemCodePage) {
            return UsageError(environment, "--codepage " + std::to_string(*args.codePage) +
                                               ": the scan's texts are in the system's ANSI code page, " +
                                               std::to_string(environment.systemCodePage));
        }
        texts.codec.ansiCodePage = environment.systemCodePage;
        texts.utf8System = false;
        return kExitSuccess;
    }
    texts.codec.ansiCodePage = args.codePage.value_or(kDefaultAnsiCodePage);
    texts.utf8System = true;
    if (!CodePageAvailable(texts.codec)) {
        return UsageError(environment,
                          "--codepage " + std::to_string(texts.codec.ansiCodePage) + ": no such code page here");
    }
    return kExitSuccess;
}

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
    const std::string name = path == "-" ? std::string("(standard input)") : path;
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
        Tell(environment, std::string(kImportFailedTitle) + ": " + where + ": " + error.text);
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
        Tell(environment, std::string(kImportFailedTitle) + ": " + texts.ForTerminal(error.what()));
        return kExitFailure;
    }
    return kExitSuccess;
}

// ---- list -------------------------------------------------------------------

// A text that stands in one field of one line.
std::string InField(const std::string& text)
{
    std::string field = text;
    for (char& c : field) {
        if (c == '\t' || c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return field;
}

// The columns a text takes on the console: on Windows one per byte (the ANSI
// code page), elsewhere one per UTF-8 character.
std::size_t DisplayWidth(const std::string& text)
{
#ifdef _WIN32
    return text.size();
#else
    std::size_t width = 0;
    for (unsigned char c : text) {
        width += (c & 0xC0u) != 0x80u ? 1 : 0;
    }
    return width;
#endif
}

std::string Padded(const std::string& text, std::size_t width, bool right)
{
    const std::size_t used = DisplayWidth(text);
    const std::string padding(used < width ? width - used : 0, ' ');
    return right ? padding + text : text + padding;
}

std::string NetworkTable(const cChannelList& scan, eListLayout layout, const sRunTexts& texts)
{
    std::vector<std::vector<std::string>> rows;
    if (layout == eListLayout::Table) {
        rows.push_back({"ID", "Name", "Air mode", "Transponders", "Channels"});
    }
    for (unsigned i = 0; i < scan.GetNetworkCount(); ++i) {
        const cNetwork& network = *scan.GetNetwork(i);
        rows.push_back({std::to_string(network.GetNetworkId()), InField(texts.ForTerminal(network.GetName())),
                        scan.GetSourceName(), std::to_string(network.GetTransportStreamCount()),
                        std::to_string(network.GetChannelCount())});
    }
    std::string text;
    if (layout == eListLayout::Tsv) {
        for (const auto& row : rows) {
            text += row[0] + '\t' + row[1] + '\t' + row[2] + '\t' + row[3] + '\t' + row[4] + '\n';
        }
        return text;
    }
    std::vector<std::size_t> widths(5, 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
        }
    }
    for (const auto& row : rows) {
        std::string line = Padded(row[0], widths[0], true) + "  " + Padded(row[1], widths[1], false) + "  " +
                           Padded(row[2], widths[2], false) + "  " + Padded(row[3], widths[3], true) + "  " +
                           Padded(row[4], widths[4], true);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + '\n';
    }
    return text;
}

// ---- export -----------------------------------------------------------------

// The network a network format writes: the one --network names, or the
// scan's only one. Returns an exit code other than success on a fault.
int ChooseNetwork(const sCliArgs& args, const sCliEnvironment& environment, cChannelList& scan, cNetwork*& chosen)
{
    std::string ids;
    std::optional<int32_t> id = args.networkId;
    for (unsigned i = 0; i < scan.GetNetworkCount(); ++i) {
        ids += (i == 0 ? "" : ", ") + std::to_string(scan.GetNetwork(i)->GetNetworkId());
        if (!args.networkId && scan.GetNetworkCount() == 1) {
            id = scan.GetNetwork(i)->GetNetworkId();
        }
    }
    if (!id) {
        return UsageError(environment, "the scan holds " + std::to_string(scan.GetNetworkCount()) + " networks (ids " +
                                           ids + "): choose one with --network ID");
    }
    for (unsigned i = 0; i < scan.GetNetworkCount(); ++i) {
        if (scan.GetNetwork(i)->GetNetworkId() == *id) {
            chosen = scan.GetNetwork(i);
            return kExitSuccess;
        }
    }
    return UsageError(environment,
                      "the scan holds no network " + std::to_string(*id) + " (its networks: ids " + ids + ")");
}

void WarnLeftOut(const sCliEnvironment& environment, const std::vector<sLeftOutTransponder>& leftOut)
{
    for (const sLeftOutTransponder& left : leftOut) {
        Tell(environment, "warning: left out the transponder of network " + std::to_string(left.networkId) + " at " +
                              std::to_string(left.frequency) + " Hz, symbol rate " + std::to_string(left.symbolRate) +
                              ", with its " + std::to_string(left.channelCount) +
                              " channel(s): it cannot be tuned to.");
    }
}

int Export(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts, cChannelList& scan)
{
    bool networkFormat = false;
    for (const sCliOutput& output : args.outputs) {
        networkFormat = networkFormat || output.format->family != eExportFamily::ChannelTable;
    }
    // A network named must exist, also when only the channel table is written.
    cNetwork* network = nullptr;
    if (networkFormat || args.networkId) {
        const int chosen = ChooseNetwork(args, environment, scan, network);
        if (chosen != kExitSuccess) {
            return chosen;
        }
    }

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

    // Every text is made before anything is written: a refusal writes nothing.
    std::vector<std::string> contents(args.outputs.size());
    bool refused = false;
    bool warned = false;
    for (std::size_t i = 0; i < args.outputs.size(); ++i) {
        const sCliOutput& output = args.outputs[i];
        settings.path = output.ToStandardOutput() ? std::string() : texts.FromCommandLine(*output.path);
        sExportResult result = ExportContent(*output.format, scan, network, settings);
        // One warning per transponder, however many tuning files leave it out.
        if (!warned && !result.leftOut.empty()) {
            WarnLeftOut(environment, result.leftOut);
            warned = true;
        }
        if (!result.content) {
            Tell(environment, std::string(output.format->name) + ": " + texts.ForTerminal(result.refusal));
            refused = true;
            continue;
        }
        contents[i] = std::move(*result.content);
    }
    if (refused) {
        return kExitFailure;
    }

    int exitCode = kExitSuccess;
    for (std::size_t i = 0; i < args.outputs.size(); ++i) {
        const sCliOutput& output = args.outputs[i];
        const bool written = output.ToStandardOutput() ? environment.writeStandardOutput(contents[i])
                                                       : environment.writeFile(*output.path, contents[i]);
        if (!written) {
            Tell(environment, WriteFailedText(output.ToStandardOutput() ? "(standard output)" : *output.path));
            exitCode = kExitFailure;
        }
    }
    return exitCode;
}

} // namespace

int RunCli(const std::vector<std::string>& args, const sCliEnvironment& environment)
{
    sCliArgs parsed;
    std::string error;
    if (!ParseCliArgs(args, parsed, error)) {
        return UsageError(environment, error);
    }
    if (parsed.command == eCliCommand::Help) {
        return environment.writeStandardOutput(CliHelpText()) ? kExitSuccess : kExitFailure;
    }

    sRunTexts texts;
    const int chosen = ChooseCodePage(parsed, environment, texts);
    if (chosen != kExitSuccess) {
        return chosen;
    }
    cChannelList scan;
    const int imported = ImportScan(parsed, environment, texts, scan);
    if (imported != kExitSuccess) {
        return imported;
    }
    if (parsed.command == eCliCommand::List) {
        return environment.writeStandardOutput(NetworkTable(scan, parsed.layout, texts)) ? kExitSuccess : kExitFailure;
    }
    return Export(parsed, environment, texts, scan);
}
