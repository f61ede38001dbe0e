#include "cli/clirun.h"

#include <exception>
#include <optional>
#include <set>

#include "buildsettings.h"
#include "channellist/bytesource.h"
#include "channellist/exportformats.h"
#include "channellist/kaffeinescanfile.h"
#include "channellist/scantexts.h"
#include "channellist/tuningfilereader.h"
#include "channellist/viewer/viewerimport.h"
#include "cli/cliargs.h"
#include "cli/outputnames.h"
#include "cli/terminaltext.h"
#include "winsupport/fileversion.h"

namespace {

const char* const kProgram = "kelvarro-cli";

// The terminal reads UTF-8 where the system has no ANSI code page (not Windows).
bool ConsoleIsUtf8(const sCliEnvironment& environment)
{
    return environment.systemCodePage == 0;
}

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
    // Texts from outside come in through ShownText; what is left to show here
    // keeps its line feeds, which are the program's.
    environment.writeMessage(ShownMessage(line, ConsoleIsUtf8(environment)));
}

// The fault on the first line, the lines that explain it after the hint.
int UsageError(const sCliEnvironment& environment, const std::string& text, const std::string& moreLines = "")
{
    Tell(environment, text + " (kelvarro-cli --help shows how to use it)" + moreLines);
    return kExitUsage;
}

// Results on standard output; a failure says why.
int WriteResults(const sCliEnvironment& environment, const std::string& bytes)
{
    if (environment.writeStandardOutput(bytes)) {
        return kExitSuccess;
    }
    Tell(environment, "standard output could not be written: " + environment.standardOutputFailure());
    return kExitFailure;
}

// The version the window writes into its files' headers: its own file version,
// whose numbers are the build's, as "%d.%02d".
std::string ProgramVersionText()
{
    return FormatVersionText(
        "%d.%02d", {KELVARRO_VERSION_MAJOR, KELVARRO_VERSION_MINOR, KELVARRO_VERSION_RELEASE, KELVARRO_VERSION_BUILD});
}

// ---- import -----------------------------------------------------------------

struct sRunTexts {
    sTextCodec codec;
    // The terminal, the paths and the command line are UTF-8 (not Windows).
    bool utf8System = false;

    // A text of the scan (a name, or a message holding one) for the terminal.
    std::string ForTerminal(const std::string& text) const { return utf8System ? NarrowToUtf8(codec, text) : text; }
    // A text from outside (a name converted ForTerminal, a path, a word of
    // the command line) with its control characters shown as \xNN.
    std::string Shown(const std::string& text) const { return ShownText(text, utf8System); }
    // A name of the scan as the terminal shows it.
    std::string ShownName(const std::string& name) const { return Shown(ForTerminal(name)); }
    // A name of the scan in a file name: UTF-8 where the paths are.
    std::string ForPath(const std::string& text) const { return ForTerminal(text); }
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

// ---- list -------------------------------------------------------------------

// A text that stands in one field of one line: a tab as a blank (it would
// end the field), other control characters as \xNN.
std::string InField(const std::string& text, const sRunTexts& texts)
{
    std::string field = text;
    for (char& c : field) {
        if (c == '\t') {
            c = ' ';
        }
    }
    return texts.Shown(field);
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
        rows.push_back({std::to_string(network.GetNetworkId()), InField(texts.ForTerminal(network.GetName()), texts),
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

std::string JoinedPaths(const std::vector<std::string>& paths)
{
    std::string joined;
    for (const std::string& path : paths) {
        joined += (joined.empty() ? "" : ", ") + path;
    }
    return joined;
}

// The files the run reads and writes. Two outputs that are one file, or an
// output that is an input, would lose a file: refused before anything is read.
std::vector<sFileUse> FileUses(const sCliArgs& args)
{
    std::vector<sFileUse> uses;
    for (const std::optional<std::string>& input : {args.regFile, args.dvbv5File, args.channelsFile}) {
        if (input && *input != "-") {
            uses.push_back({*input, false});
        }
    }
    // Kaffeine's scan file is read, changed and written back.
    if (args.mergeFile) {
        uses.push_back({*args.mergeFile, false, true});
    }
    for (const sCliOutput& output : args.outputs) {
        if (!output.ToStandardOutput()) {
            uses.push_back({*output.path, true});
        }
    }
    return uses;
}

int CheckFileUses(const sCliArgs& args, const sCliEnvironment& environment)
{
    const std::vector<sFileUse> uses = FileUses(args);
    const std::optional<sFileClash> clash = FindFileClash(uses, environment.identifyFile);
    if (!clash) {
        return kExitSuccess;
    }
    const sFileUse& first = uses[clash->first];
    const sFileUse& second = uses[clash->second];
    if (first.output && second.output) {
        return UsageError(environment, "the outputs " + first.path + " and " + second.path + " are the same file");
    }
    const sFileUse& output = first.output ? first : second;
    const sFileUse& input = first.output ? second : first;
    return UsageError(environment, "the output " + output.path + " is the input file " + input.path);
}

// "  1234  Kabel Net" for each network, at most `shown` of them, and how many
// more there are.
std::string NetworkLines(const std::vector<const cNetwork*>& networks, const sRunTexts& texts, std::size_t shown = 20)
{
    std::string lines;
    for (std::size_t i = 0; i < networks.size() && i < shown; ++i) {
        lines += "\n  " + std::to_string(networks[i]->GetNetworkId()) + "  " + texts.ShownName(networks[i]->GetName());
    }
    if (networks.size() > shown) {
        lines += "\n  and " + std::to_string(networks.size() - shown) + " more (kelvarro-cli list shows them all)";
    }
    return lines;
}

std::vector<const cNetwork*> NetworksOf(const cChannelList& scan)
{
    std::vector<const cNetwork*> networks;
    for (unsigned i = 0; i < scan.GetNetworkCount(); ++i) {
        networks.push_back(scan.GetNetwork(i));
    }
    return networks;
}

// The networks --network names: "all", an id of the scan, or a name in any
// case (an id wins over a network named by digits); without --network the
// scan's only network. Returns an exit code other than success on a fault.
int ChooseNetworks(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
                   const cChannelList& scan, std::vector<int32_t>& ids)
{
    const std::vector<const cNetwork*> networks = NetworksOf(scan);
    if (!args.network) {
        if (networks.size() != 1) {
            return UsageError(environment,
                              "the scan holds " + std::to_string(networks.size()) +
                                  " networks: choose one with --network ID, --network NAME or "
                                  "--network all",
                              NetworkLines(networks, texts));
        }
        ids.push_back(networks.front()->GetNetworkId());
        return kExitSuccess;
    }
    if (args.AllNetworks()) {
        for (const cNetwork* network : networks) {
            ids.push_back(network->GetNetworkId());
        }
        return kExitSuccess;
    }
    const std::optional<int32_t> id = ParseNetworkId(*args.network);
    // The scan's names are in its code page, the command line's words not always.
    const std::string name = texts.FromCommandLine(*args.network);
    std::vector<const cNetwork*> named;
    for (const cNetwork* network : networks) {
        if (id && network->GetNetworkId() == *id) {
            ids.push_back(*id);
            return kExitSuccess;
        }
        if (SameNameIgnoringCase(network->GetName(), name)) {
            named.push_back(network);
        }
    }
    if (named.size() == 1) {
        ids.push_back(named.front()->GetNetworkId());
        return kExitSuccess;
    }
    if (named.size() > 1) {
        return UsageError(environment,
                          std::to_string(named.size()) + " networks are named " + texts.Shown(*args.network) +
                              ": choose one by its id",
                          NetworkLines(named, texts, named.size()));
    }
    return UsageError(environment, "the scan holds no network " + texts.Shown(*args.network) + "; its networks:",
                      NetworkLines(networks, texts));
}

// One file of the run: a format, the networks it holds (none for the channel
// table) with their names in the collection's tree, and where it goes (none:
// standard output).
struct sExportFile {
    const sCliOutput* output;
    std::vector<cNetwork*> networks;
    std::vector<std::string> collectionNames;
    std::optional<std::string> path;
    bool inOutputDir = false;
    bool merge = false; // kaffeine's sections into the file that is there
};

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || folder.back() == '/'
#ifdef _WIN32
        || folder.back() == '\\'
#endif
    ) {
        return folder + name;
    }
    return folder + "/" + name;
}

// The folder a path names its file in ("." for none).
std::string FolderOf(const std::string& path)
{
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.rfind('/');
#endif
    return slash == std::string::npos ? std::string(".") : slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

// The files the outputs make: one per output, or with --output-dir one per
// network and format (one for csv). Returns an exit code other than success
// on a fault.
int PlanFiles(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
              const std::vector<cNetwork*>& networks, int8_t airMode, std::vector<sExportFile>& files)
{
    const sAnsiCodePage codePage = CodecLeadBytes(texts.codec);
    // Two networks whose names give one file or section name are told apart by their ids.
    std::vector<bool> addId(networks.size(), false);
    for (std::size_t i = 0; i < networks.size(); ++i) {
        for (std::size_t j = 0; j < networks.size(); ++j) {
            addId[i] = addId[i] || (i != j && SameNameIgnoringCase(FileNamePart(networks[i]->GetName(), codePage),
                                                                   FileNamePart(networks[j]->GetName(), codePage)));
        }
    }
    std::vector<std::string> collectionNames;
    for (std::size_t i = 0; i < networks.size(); ++i) {
        collectionNames.push_back(CollectionName(airMode == kAirModeCable, args.country, networks[i]->GetName(),
                                                 networks[i]->GetNetworkId(), addId[i], codePage));
    }
    for (const sCliOutput& output : args.outputs) {
        const sExportFormat& format = *output.format;
        if (format.family == eExportFamily::ChannelTable) {
            files.push_back({&output, {}, {}, output.path});
            if (args.outputDir) {
                files.back().path = JoinPath(*args.outputDir, "channels.csv");
                files.back().inOutputDir = true;
            }
            continue;
        }
        // Kaffeine's sections of every network go into one file (or standard output).
        if (format.family == eExportFamily::KaffeineSection && (!args.outputDir || output.path)) {
            files.push_back({&output, networks, collectionNames, output.path});
            files.back().merge = args.mergeFile.has_value();
            continue;
        }
        if (!args.outputDir) {
            if (networks.size() != 1) {
                return UsageError(environment, std::string(format.name) +
                                                   " writes one network per file: give --output-dir DIR to "
                                                   "write one file for each network");
            }
            files.push_back({&output, networks, collectionNames, output.path});
            continue;
        }
        for (std::size_t i = 0; i < networks.size(); ++i) {
            const cNetwork& network = *networks[i];
            const std::string name =
                format.fileExtension == nullptr
                    ? collectionNames[i]
                    : NetworkFileName(network.GetName(), network.GetNetworkId(), format.fileExtension, codePage);
            files.push_back(
                {&output, {networks[i]}, {collectionNames[i]}, JoinPath(*args.outputDir, texts.ForPath(name)), true});
        }
    }
    return kExitSuccess;
}

// The scan file that --merge adds to, whole. Kaffeine's own, with every
// network of the collection, holds less than a MiB.
bool ReadMergeFile(const std::string& path, const sCliEnvironment& environment, std::string& bytes,
                   std::string& refusal)
{
    constexpr std::size_t kLimit = 64u << 20;
    std::string reason;
    const std::unique_ptr<cByteSource> input = environment.openInput(path, reason);
    const eReadAllResult read = input ? ReadAllBounded(*input, kLimit, bytes) : eReadAllResult::kFailed;
    if (read == eReadAllResult::kDone) {
        return true;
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
    if (name.empty() || shown == name) {
        return text;
    }
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, from)) {
        result += text.substr(from, at - from) + shown;
        from = at + name.size();
    }
    return result + text.substr(from);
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

// Makes the text of each file: every network's part of it, put together
// (Kaffeine's sections one after the other, or merged into the file that is
// there). False when a format refuses the scan or the file to merge into
// cannot be read, with the reasons told.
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
                Tell(environment,
                     std::string(format.name) + ": " + WithNameShown(texts.ForTerminal(result.refusal), name, texts));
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
            if (environment.pathExists(*file.path) && !ReadMergeFile(*file.path, environment, old, reason)) {
                Tell(environment, std::string(format.name) + ": " + reason);
                refused = true;
                continue;
            }
            contents[i] = MergedKaffeineScanFile(old, parts, settings.date);
            continue;
        }
        for (const std::string& part : parts) {
            contents[i] += part;
        }
    }
    return !refused;
}

int Export(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts, cChannelList& scan)
{
    bool networkFormat = false;
    for (const sCliOutput& output : args.outputs) {
        networkFormat = networkFormat || output.format->family != eExportFamily::ChannelTable;
    }
    // A network named must exist, also when only the channel table is written.
    std::vector<cNetwork*> networks;
    if (networkFormat || args.network) {
        std::vector<int32_t> ids;
        const int chosen = ChooseNetworks(args, environment, texts, scan, ids);
        if (chosen != kExitSuccess) {
            return chosen;
        }
        for (const int32_t id : ids) {
            for (unsigned i = 0; i < scan.GetNetworkCount(); ++i) {
                if (scan.GetNetwork(i)->GetNetworkId() == id) {
                    networks.push_back(scan.GetNetwork(i));
                }
            }
        }
    }
    std::vector<sExportFile> files;
    const int planned = PlanFiles(args, environment, texts, networks, scan.GetAirMode(), files);
    if (planned != kExitSuccess) {
        return planned;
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
    std::vector<std::string> contents(files.size());
    if (!MakeContents(files, environment, texts, scan, settings, contents)) {
        return kExitFailure;
    }
    // Files in --output-dir are new ones unless --force says otherwise.
    bool existing = false;
    for (const sExportFile& file : files) {
        if (file.inOutputDir && !args.force && environment.pathExists(*file.path)) {
            Tell(environment, texts.Shown(*file.path) + " exists: --force writes over it");
            existing = true;
        }
    }
    if (existing) {
        Tell(environment, "No file was written.");
        return kExitFailure;
    }
    for (const sExportFile& file : files) {
        if (file.inOutputDir && !environment.makeFolders(FolderOf(*file.path))) {
            Tell(environment,
                 "the folder " + texts.Shown(FolderOf(*file.path)) + " cannot be made. No file was written.");
            return kExitFailure;
        }
    }

    // The files first, all or none; standard output only once they are all
    // in place, as what it gets cannot be called back.
    std::vector<sFileToWrite> batch;
    std::optional<std::size_t> toStandardOutput;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const sExportFile& file = files[i];
        if (!file.path || *file.path == "-") {
            toStandardOutput = i;
        } else {
            batch.push_back({*file.path, std::move(contents[i])});
        }
    }
    if (!batch.empty()) {
        if (const std::optional<sFileWriteFailure> failure = environment.writeFiles(batch)) {
            Tell(environment, WriteFailedText(texts.Shown(failure->path)) + ": " + failure->reason + "\r" +
                                  (failure->notRestored.empty() ? std::string("No file was changed.")
                                                                : "These files could not get their old content back: " +
                                                                      JoinedPaths(failure->notRestored) + "."));
            return kExitFailure;
        }
    }
    return toStandardOutput ? WriteResults(environment, contents[*toStandardOutput]) : kExitSuccess;
}

// "kelvarro-cli 1.0.0.0": the name and the build's version, for help2man
// and packaging scripts.
std::string VersionText()
{
    return std::string(kProgram) + " " + KELVARRO_VERSION_STRING + "\n";
}

} // namespace

int RunCli(const std::vector<std::string>& args, const sCliEnvironment& environment)
{
    sCliArgs parsed;
    std::string error;
    if (!ParseCliArgs(args, parsed, error)) {
        return UsageError(environment, ShownText(error, ConsoleIsUtf8(environment)));
    }
    if (parsed.command == eCliCommand::Help || parsed.command == eCliCommand::Version) {
        return WriteResults(environment, parsed.command == eCliCommand::Help ? CliHelpText() : VersionText());
    }
    if (parsed.command == eCliCommand::Export) {
        const int checked = CheckFileUses(parsed, environment);
        if (checked != kExitSuccess) {
            return checked;
        }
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
        return WriteResults(environment, NetworkTable(scan, parsed.layout, texts));
    }
    return Export(parsed, environment, texts, scan);
}
