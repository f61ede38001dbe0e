/*
 * Carries one run from its arguments to its exit code as a chain of stages, where the first stage
 * that gives anything but kExitSuccess ends the run with that code. RunCli answers help and
 * version at once, then settles the code page, since the import and all later output work with the
 * same sRunTexts. The imported scan goes either to the network table or to Export, which chooses
 * networks, plans files, makes their contents and writes them, in that order.
 */
#include "cli/clirun.h"

#include "buildsettings.h"
#include "cli/cliargs.h"
#include "cli/filecontents.h"
#include "cli/networkchoice.h"
#include "cli/outputplan.h"
#include "cli/runimport.h"
#include "cli/runlist.h"
#include "cli/runmessages.h"
#include "cli/runtexts.h"
#include "cli/runwrite.h"
#include "cli/terminaltext.h"

namespace {

// The chosen networks in the files the outputs ask for.
int Export(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts, cChannelList& scan,
           const std::string& source)
{
    // Stays false when every output covers the whole scan. Without --network the choice is then
    // skipped and the list of networks stays empty, so a scan of several networks does not need
    // one named.
    bool networkFormat = false;
    for (const sCliOutput& output : args.outputs) {
        networkFormat = networkFormat || output.format->scope != eFileScope::Scan;
    }
    // A network named must exist, also when only the channel table is written.
    std::vector<cNetwork*> networks;
    if (networkFormat || args.network) {
        const int chosen = ChooseNetworks(args, environment, texts, scan, networks);
        if (chosen != kExitSuccess) {
            return chosen;
        }
    }
    std::vector<sExportFile> files;
    const int planned = PlanFiles(args, environment, texts, networks, scan.GetAirMode(), files);
    if (planned != kExitSuccess) {
        return planned;
    }
    // Every text is made before anything is written: a refusal writes nothing.
    std::vector<std::string> contents(files.size());
    if (!MakeContents(files, environment, texts, scan, ExportSettingsOf(args, environment, texts, source), contents)) {
        return kExitFailure;
    }
    return WritePlannedFiles(args, environment, texts, files, contents);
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
    // Answered before anything is read, so both work on a machine without a scan.
    if (parsed.command == eCliCommand::Help || parsed.command == eCliCommand::Version) {
        return WriteResults(environment, parsed.command == eCliCommand::Help ? CliHelpText() : VersionText());
    }
    if (parsed.command == eCliCommand::Export) {
        // Comes before the import, so a refused use of files ends the run before the scan is read.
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
    std::string source;
    const int imported = ImportScan(parsed, environment, texts, scan, source);
    if (imported != kExitSuccess) {
        return imported;
    }
    if (parsed.command == eCliCommand::List) {
        return WriteResults(environment, NetworkTable(scan, parsed.layout, texts, environment.outputIsConsole));
    }
    return Export(parsed, environment, texts, scan, source);
}
