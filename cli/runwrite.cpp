/*
 * Carries a run's planned files to their targets in steps ordered by how hard each is to undo.
 * Checks come first, then folders, then the batch of files, and standard output last. The plan and
 * the contents are parallel lists joined by index, and the contents are used up on the way. The
 * environment is asked for an interruption before the batch and again after it, so a stop request
 * takes effect between steps. Each early return tells its reason and gives a nonzero code.
 */
#include "cli/runwrite.h"

#include <optional>

#include "channellist/scantexts.h"
#include "cli/exitcodes.h"
#include "cli/outputfolders.h"
#include "cli/outputpaths.h"
#include "cli/runmessages.h"

namespace {

std::string JoinedPaths(const std::vector<std::string>& paths)
{
    std::string joined;
    for (const std::string& path : paths) {
        joined += (joined.empty() ? "" : ", ") + path;
    }
    return joined;
}

} // namespace

int WritePlannedFiles(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
                      const std::vector<sExportFile>& files, std::vector<std::string>& contents)
{
    // Files in --output-dir are new ones unless --force says otherwise.
    bool existing = false;
    // The loop runs to its end so that one run names each file in the way, not just the first. An
    // entry with inOutputDir set must have a path, as it is dereferenced here unchecked.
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
    // Made only after the check above, so a run refused for existing files creates no folder.
    cOutputFolders folders(environment);
    for (const sExportFile& file : files) {
        if (file.inOutputDir && !folders.Make(ParentFolder(*file.path))) {
            Tell(environment,
                 "the folder " + texts.Shown(ParentFolder(*file.path)) + " cannot be made. No file was written.");
            return kExitFailure;
        }
    }

    // A run stopped before its files were begun changes nothing.
    if (const int interrupted = environment.interruption()) {
        Tell(environment, "the run was interrupted: no file was changed.");
        return interrupted;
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
            // Moves the content out of the caller's list: afterwards only the entry for standard
            // output still holds its text.
            batch.push_back({*file.path, std::move(contents[i])});
        }
    }
    if (!batch.empty()) {
        std::vector<sFileBatchNote> notes;
        const std::optional<sFileWriteFailure> failure = environment.writeFiles(batch, notes);
        // Told before the failure is looked at, so notes appear whether or not the batch
        // succeeded.
        for (const sFileBatchNote& note : notes) {
            Tell(environment, texts.Shown(note.path) + ": " + note.text + ".");
        }
        // Must come before the general failure below, which would also match. The fallback code
        // keeps an interrupted batch from ending as a success when no request is on record.
        if (failure && failure->interrupted) {
            Tell(environment, "the run was interrupted: no file was changed.");
            return environment.interruption() != 0 ? environment.interruption() : kExitFailure;
        }
        if (failure) {
            // Tell turns the carriage return into a line feed, so the state of the files stands on
            // a second line.
            Tell(environment, WriteFailedText(texts.Shown(failure->path)) + ": " + failure->reason + "\r" +
                                  (failure->notRestored.empty() ? std::string("No file was changed.")
                                                                : "These files could not get their old content back: " +
                                                                      JoinedPaths(failure->notRestored) + "."));
            return kExitFailure;
        }
    }
    // Returns before this point leave the folders unkept; a failed write to standard output after
    // it does not.
    folders.Keep();
    // Once begun, the files were all written; what standard output would get waits no more.
    if (const int interrupted = environment.interruption()) {
        Tell(environment, std::string("the run was interrupted: ") +
                              (batch.empty() ? "no file was changed." : "every file was written."));
        return interrupted;
    }
    return toStandardOutput ? WriteFileContent(environment, contents[*toStandardOutput]) : kExitSuccess;
}
