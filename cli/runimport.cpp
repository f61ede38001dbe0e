#include "cli/runimport.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "channellist/bytesource.h"
#include "channellist/scantexts.h"
#include "channellist/formats/exportformats.h"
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

// A tuning file is read whole; a real one holds some thousand lines.
constexpr std::size_t kMaxTuningFileBytes = std::size_t(64) << 20;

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

// Networks the file's name names nothing of get a name of their own.
void NameUnnamedNetworks(cChannelList& scan, bool standardInput)
{
    for (unsigned i = 0; i < scan.GetNetworkCount(); ++i) {
        cNetwork& network = *scan.GetNetwork(i);
        network.SetName(standardInput ? kStandardInputNetworkName : NetworkNameOfId(network.GetNetworkId()));
    }
}

// --dvbv5 FILE or --channels FILE ("-": standard input). Their text is UTF-8.
int ImportFromTuningFile(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
                         cChannelList& scan)
{
    const bool dvbv5 = args.dvbv5File.has_value();
    const std::string& path = dvbv5 ? *args.dvbv5File : *args.channelsFile;
    const bool standardInput = path == "-";
    const std::string name = standardInput ? std::string("(standard input)") : texts.Shown(path);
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
    const char* const option = dvbv5 ? "--dvbv5" : "--channels";
    if (const std::optional<std::size_t> at = NotTextAt(bytes)) {
        static const char digits[] = "0123456789ABCDEF";
        const unsigned char byte = static_cast<unsigned char>(bytes[*at]);
        Tell(environment, std::string(kImportFailedTitle) + ": " + name + " is not a text file (byte " +
                              std::to_string(*at) + " is 0x" + digits[byte >> 4] + digits[byte & 15] + "): " + option +
                              " reads " + (dvbv5 ? "a dvbv5 file" : "initial-tuning lines") + ", UTF-8 text.");
        return kExitFailure;
    }
    sTuningReadOptions options;
    // The collection names its files after their networks.
    const sAnsiCodePage pathCodePage = texts.utf8System ? sAnsiCodePage() : CodecLeadBytes(texts.codec);
    const std::string fileNetworkName = standardInput ? std::string() : NetworkNameOfFile(path, pathCodePage);
    options.networkName = texts.FromCommandLine(args.networkName ? *args.networkName : fileNetworkName);
    options.networkId = args.fileNetworkId;
    sReplacedNames replaced;
    options.nameFromUtf8 = [&texts, &replaced](const std::string& utf8) {
        std::string kept = Utf8ToNarrow(texts.codec, utf8);
        // ASCII is kept by every code page; only other names are converted back to be compared.
        const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
        if (!ascii && NarrowToUtf8(texts.codec, kept) != utf8 && replaced.count++ == 0) {
            replaced.first = utf8;
            replaced.firstKept = kept;
        }
        return kept;
    };
    std::vector<sTuningReadMessage> warnings;
    sTuningReadMessage error;
    const sExportFormat& format = *FormatReadBy(ExportFormats(), dvbv5 ? "--dvbv5" : "--channels");
    const bool read = format.read(bytes, options, scan, warnings, error);
    // The messages quote the file's UTF-8 text.
    for (const std::string& warning : CountedWarnings(warnings)) {
        TellQuoting(environment, "warning: " + name, warning);
    }
    if (!read) {
        TellQuoting(environment,
                    std::string(kImportFailedTitle) + ": " + name + ", line " + std::to_string(error.line) + ": ",
                    error.text);
        return kExitFailure;
    }
    if (scan.GetNetworkCount() == 0) {
        Tell(environment,
             std::string(kImportFailedTitle) + ": " + name + " holds no cable (DVB-C) or antenna (DVB-T) transponder.");
        return kExitFailure;
    }
    if (!args.networkName && fileNetworkName.empty()) {
        NameUnnamedNetworks(scan, standardInput);
    }
    if (replaced.count > 0) {
        const auto forTerminal = [&texts](const std::string& utf8) {
            return texts.utf8System ? utf8 : Utf8ToNarrow(texts.codec, utf8);
        };
        const int line = LineHolding(bytes, replaced.first);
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
                                           : "no input: give a registry export of the Viewer's scan with --reg FILE, "
                                             "a dvbv5 file with --dvbv5 FILE or initial-tuning lines with --channels "
                                             "FILE");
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
