/*
 * Settles which files a run makes, and refuses a set of paths in which one file would be lost to
 * another. The check of the paths needs only the arguments and the environment, while the planning
 * also needs the chosen networks and the scan's air mode. Each planned entry ties an output to its
 * networks, names and path, and MakeContents later builds one text per entry. The entries point
 * into args.outputs, so the arguments must outlive them.
 */
#include "cli/outputplan.h"

#include "channellist/formats/exportformats.h"
#include "cli/exitcodes.h"
#include "cli/outputnames.h"
#include "cli/outputpaths.h"
#include "cli/runmessages.h"

namespace {

// The files the run reads and writes. Two outputs that are one file, or an
// output that is an input, would lose a file: refused before anything is read.
std::vector<sFileUse> FileUses(const sCliArgs& args)
{
    std::vector<sFileUse> uses;
    // "-" is standard input, which has no path to compare; outputs to standard output are left out
    // below for the same reason.
    if (const std::optional<std::string>& input = args.InputPath(); input && *input != "-") {
        uses.push_back({*input, false});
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

} // namespace

int CheckFileUses(const sCliArgs& args, const sCliEnvironment& environment)
{
    const std::vector<sFileUse> uses = FileUses(args);
    const std::optional<sFileClash> clash = FindFileClash(uses, environment.identifyFile);
    if (!clash) {
        return kExitSuccess;
    }
    // The clash holds two positions in `uses`, so that list must stay unchanged until the message
    // is made.
    const sFileUse& first = uses[clash->first];
    const sFileUse& second = uses[clash->second];
    if (first.output && second.output) {
        return UsageError(environment, "the outputs " + first.path + " and " + second.path + " are the same file");
    }
    // The message names the output first, whichever of the two came first in the list; at least
    // one of them is taken to be an output.
    const sFileUse& output = first.output ? first : second;
    const sFileUse& input = first.output ? second : first;
    return UsageError(environment, "the output " + output.path + " is the input file " + input.path);
}

int PlanFiles(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
              const std::vector<cNetwork*>& networks, int8_t airMode, std::vector<sExportFile>& files)
{
    const sAnsiCodePage codePage = CodecLeadBytes(texts.codec);
    // Two networks whose names give one file or section name are told apart by their ids.
    std::vector<bool> addId(networks.size(), false);
    // Both networks of a pair are marked, not just the later one. "Kabel Net" and "kabel_net"
    // become "Kabel_Net" and "kabel_net", which are equal without case, so each gets its id.
    for (std::size_t i = 0; i < networks.size(); ++i) {
        for (std::size_t j = 0; j < networks.size(); ++j) {
            addId[i] = addId[i] || (i != j && SameNameIgnoringCase(FileNamePart(networks[i]->GetName(), codePage),
                                                                   FileNamePart(networks[j]->GetName(), codePage)));
        }
    }
    // Kept in step with `networks`: the same index gives a network and its name, here and in
    // MakeContents.
    std::vector<std::string> collectionNames;
    for (std::size_t i = 0; i < networks.size(); ++i) {
        collectionNames.push_back(CollectionName(airMode == kAirModeCable, args.country, networks[i]->GetName(),
                                                 networks[i]->GetNetworkId(), addId[i], codePage));
    }
    for (const sCliOutput& output : args.outputs) {
        const sExportFormat& format = *output.format;
        if (format.scope == eFileScope::Scan) {
            // The empty network list stands for the whole scan when the text is made.
            files.push_back({&output, {}, {}, output.path});
            if (args.outputDir) {
                files.back().path = JoinPath(*args.outputDir, std::string("channels.") + format.fileExtension);
                files.back().inOutputDir = true;
            }
            continue;
        }
        // Kaffeine's sections of every network go into one file (or standard output).
        if (format.scope == eFileScope::Sections && (!args.outputDir || output.path)) {
            files.push_back({&output, networks, collectionNames, output.path});
            files.back().merge = args.mergeFile.has_value();
            continue;
        }
        if (!args.outputDir) {
            // No network at all is refused too, not only several.
            if (networks.size() != 1) {
                return UsageError(environment, std::string(format.name) +
                                                   " writes one network per file: give --output-dir DIR to "
                                                   "write one file for each network");
            }
            files.push_back({&output, networks, collectionNames, output.path});
            continue;
        }
        // Sections without a path of their own also come here and are split into one file per
        // network. A collection name brings a subfolder such as "dvb-c/" with it, so the path can
        // lie deeper than the output folder itself.
        for (std::size_t i = 0; i < networks.size(); ++i) {
            const cNetwork& network = *networks[i];
            const std::string name =
                format.dirNaming == eDirNaming::Collection
                    ? collectionNames[i]
                    : NetworkFileName(network.GetName(), network.GetNetworkId(), format.fileExtension, codePage);
            files.push_back(
                {&output, {networks[i]}, {collectionNames[i]}, JoinPath(*args.outputDir, texts.ForPath(name)), true});
        }
    }
    return kExitSuccess;
}
