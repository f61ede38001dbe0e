#include "cli/runimport.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "channellist/bytesource.h"
#include "channellist/scantexts.h"
#include "channellist/formats/readinput.h"
#include "channellist/formats/tuningfilereader.h"
#include "channellist/viewer/viewerimport.h"
#include "cli/exitcodes.h"
#include "cli/runmessages.h"
#include "cli/tuninginput.h"

namespace {

// The notes on how the file was read: its text's encoding, the registry view.
void TellHowRead(const sCliEnvironment& environment, const std::string& name, const sRegFileReport& report)
{
    if (report.readAsUtf8) {
        Tell(environment, "note: " + name + " is read as UTF-8: its text is valid UTF-8.");
    }
    // The key constants do not include the root key, so it is put before them for the messages.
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

// The key source of a registry export that remembers the key the import
// opened last, for a message naming it.
class cKeyNamingSource : public cRegistryKeySource {
public:
    explicit cKeyNamingSource(cRegistryKeySource& keys_) : keys(keys_) {}

    bool OpenKeyReadOnly(const std::string& path) override
    {
        openPath = path;
        return keys.OpenKeyReadOnly(path);
    }
    void GetKeyNames(std::vector<std::string>& names) override { keys.GetKeyNames(names); }
    std::string ReadString(const std::string& name) override { return keys.ReadString(name); }
    int32_t ReadInteger(const std::string& name) override { return keys.ReadInteger(name); }
    void CloseKey() override { keys.CloseKey(); }

    const std::string& OpenPath() const { return openPath; }

private:
    cRegistryKeySource& keys;
    std::string openPath;
};

// The Viewer's registry export in `input`, read as it comes.
int ImportFromRegFile(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
                      const std::string& name, cByteSource& input, cChannelList& scan)
{
    cRegFileKeys keys;
    sRegFileReport report;
    sRegFileError error;
    if (!environment.readRegFile(input, texts.codec, args.registryView, keys, report, error)) {
        const std::string where = error.line > 0 ? name + ", line " + std::to_string(error.line) : name;
        Tell(environment, std::string(kImportFailedTitle) + ": " + where + ": " + texts.Shown(error.text));
        return kExitFailure;
    }
    TellHowRead(environment, name, report);
    cKeyNamingSource named(keys);
    bool imported = false;
    try {
        imported = ImportViewerScan(scan, named);
    } catch (const std::exception& failure) {
        // A half-read scan is not kept (ImportScan); the key lacks the value
        // or holds it in another kind, as in a file cut off.
        scan.Clear();
        // The import names its keys in the 64-bit view; the file's may be the other's.
        std::string key = named.OpenPath();
        const std::string base64 = kViewerBaseKey64;
        if (report.view.read == eRegistryView::k32 && key.compare(0, base64.size(), base64) == 0) {
            key.replace(0, base64.size(), kViewerBaseKey32);
        }
        const std::string text = texts.Shown(texts.ForTerminal(failure.what()));
        const bool missing = text.rfind("Failed to get data", 0) == 0;
        Tell(environment, std::string(kImportFailedTitle) + ": " + name + ", key [HKEY_LOCAL_MACHINE\\" +
                              texts.ShownName(key) + "]: " + text +
                              (missing ? " (the key lacks the value: is the file cut off?)" : ""));
        return kExitFailure;
    }
    if (!imported) {
        Tell(environment, std::string(kImportFailedTitle) + ": " + name +
                              " holds no channel of the Viewer's scan (keys below " + ViewerKeysText(report.view.read) +
                              ").");
        return kExitFailure;
    }
    return kExitSuccess;
}

// The first name whose bytes the scan's code page could not keep ("Caf\xE9"
// is no UTF-8, a name in Cyrillic has no place in 1252), and how many.
struct sReplacedNames {
    std::size_t count = 0;
    std::string first; // as the file holds it (UTF-8, or not)
    std::string firstKept;
};

// The line of the file that first holds `text`; 0 when none does.
int LineHolding(const std::string& bytes, const std::string& text)
{
    const std::size_t at = text.empty() ? std::string::npos : bytes.find(text);
    if (at == std::string::npos) {
        return 0;
    }
    int line = 1;
    for (std::size_t i = 0; i < at; ++i) {
        line += bytes[i] == '\n' ? 1 : 0;
    }
    return line;
}

// The format the option names, the option as a refusal names it, and the
// file: --reg, --dvbv5 and --channels read their own format alone, --input
// any (-I: the one named).
struct sNamedInput {
    std::string path;
    std::string format; // empty: told by the content
    std::string namedBy;
};

sNamedInput NamedInput(const sCliArgs& args)
{
    if (args.regFile) {
        return {*args.regFile, kViewerExportFormat, "--reg"};
    }
    if (args.dvbv5File) {
        return {*args.dvbv5File, "dvbv5", "--dvbv5"};
    }
    if (args.channelsFile) {
        return {*args.channelsFile, "channels", "--channels"};
    }
    const std::string format = args.inputFormat ? *args.inputFormat : std::string();
    return {*args.inputFile, format, "-I " + format};
}

// Tells the warnings and the faults of a file read from its bytes (UTF-8
// text), and names its networks; the exit code.
int FinishBytesRead(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
                    const std::string& name, bool namedAfterFile, const sInputResult& result,
                    const sReplacedNames& replaced, cChannelList& scan)
{
    for (const std::string& warning : CountedWarnings(result.warnings)) {
        TellQuoting(environment, "warning: " + name, warning);
    }
    if (result.outcome != eInputOutcome::Read) {
        TellQuoting(environment,
                    std::string(kImportFailedTitle) + ": " + name + ", line " + std::to_string(result.error.line) +
                        ": ",
                    result.error.text);
        return kExitFailure;
    }
    if (scan.GetNetworkCount() == 0) {
        Tell(environment, std::string(kImportFailedTitle) + ": " + name +
                              " holds no cable (DVB-C) or antenna (DVB-T, DVB-T2) transponder.");
        return kExitFailure;
    }
    if (!args.networkName && !namedAfterFile && !result.row->namesNetworks) {
        NameUnnamedNetworks(scan, args.InputPath() == std::string("-"));
    }
    if (replaced.count > 0) {
        // The messages quote the file's UTF-8 text.
        const auto forTerminal = [&texts](const std::string& utf8) {
            return texts.utf8System ? utf8 : Utf8ToNarrow(texts.codec, utf8);
        };
        const int line = LineHolding(result.bytes, replaced.first);
        Tell(environment, "warning: " + name + (line > 0 ? ", line " + std::to_string(line) : std::string()) +
                              ": the name \"" + texts.Shown(forTerminal(replaced.first)) + "\" is read as \"" +
                              texts.ShownName(replaced.firstKept) + "\" (" +
                              (IsUtf8(replaced.first) ? "code page " + std::to_string(texts.codec.ansiCodePage) +
                                                            " (--codepage) lacks some of its characters"
                                                      : "its bytes are no UTF-8") +
                              ")" +
                              (replaced.count > 1 ? "; so are " + std::to_string(replaced.count - 1) + " more names"
                                                  : std::string()) +
                              ".");
    }
    return kExitSuccess;
}

// --reg, --dvbv5, --channels or --input FILE ("-": standard input), through
// the one reading of files by their format.
int ImportFromFile(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts, cChannelList& scan,
                   std::string& source)
{
    const sNamedInput named = NamedInput(args);
    const bool standardInput = named.path == "-";
    const std::string name = standardInput ? std::string("(standard input)") : texts.Shown(named.path);
    std::string reason;
    const std::unique_ptr<cByteSource> input = environment.openInput(named.path, reason);
    if (!input) {
        Tell(environment, std::string(kImportFailedTitle) + ": " + name + " cannot be read" +
                              (reason.empty() ? "" : ": " + reason) + ".");
        return kExitFailure;
    }
    sInputRequest request;
    request.name = name;
    request.program = kProgram;
    request.format = named.format;
    request.namedBy = named.namedBy;
    // The collection names its files after their networks.
    const sAnsiCodePage pathCodePage = texts.utf8System ? sAnsiCodePage() : CodecLeadBytes(texts.codec);
    const std::string fileNetworkName = standardInput ? std::string() : NetworkNameOfFile(named.path, pathCodePage);
    request.options.networkName = texts.FromCommandLine(args.networkName ? *args.networkName : fileNetworkName);
    request.options.networkId = args.fileNetworkId;
    sReplacedNames replaced;
    request.options.nameFromUtf8 = [&texts, &replaced](const std::string& utf8) {
        std::string kept = Utf8ToNarrow(texts.codec, utf8);
        // ASCII is kept by every code page; only other names are converted back to be compared.
        const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
        if (!ascii && NarrowToUtf8(texts.codec, kept) != utf8 && replaced.count++ == 0) {
            replaced.first = utf8;
            replaced.firstKept = kept;
        }
        return kept;
    };
    int viewerExit = kExitFailure;
    request.readViewerExport = [&](cByteSource& file, cChannelList& list, sTuningReadMessage&) {
        if (args.networkName || args.fileNetworkId) {
            viewerExit = UsageError(environment, std::string(args.networkName ? "--network-name" : "--network-id") +
                                                     " names the network of a tuning file: " + name +
                                                     " is a registry export of the Viewer's scan");
            return false;
        }
        viewerExit = ImportFromRegFile(args, environment, texts, name, file, list);
        return viewerExit == kExitSuccess;
    };
    const sInputResult result = ReadInput(*input, request, scan);
    // Ctrl-C in a pipeline ends the program that feeds standard input too: what
    // was read is then cut short, and no refusal of it is the run's outcome.
    if (const int interrupted = environment.interruption()) {
        scan.Clear();
        Tell(environment, "the run was interrupted: no file was changed.");
        return interrupted;
    }
    if (result.outcome == eInputOutcome::Refused) {
        Tell(environment, std::string(kImportFailedTitle) + ": " + result.refusal);
        return kExitFailure;
    }
    if (result.row == nullptr) {
        return viewerExit;
    }
    source = texts.FromCommandLine(TuningFileSource(result.row->sourceKind, named.path, pathCodePage));
    return FinishBytesRead(args, environment, texts, name, !fileNetworkName.empty(), result, replaced, scan);
}

} // namespace

int ImportScan(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts, cChannelList& scan,
               std::string& source)
{
    source.clear();
    try {
        if (args.InputPath()) {
            return ImportFromFile(args, environment, texts, scan, source);
        }
        if (!environment.importRegistry) {
            return UsageError(environment, args.registry
                                               ? "--registry reads the Windows registry: give a file with --input FILE "
                                                 "(a registry export of the Viewer's scan, a dvbv5 file, ...)"
                                               : "no input: give a file of any format read with --input FILE, a "
                                                 "registry export of the Viewer's scan with --reg FILE, a dvbv5 file "
                                                 "with --dvbv5 FILE or initial-tuning lines with --channels FILE");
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
