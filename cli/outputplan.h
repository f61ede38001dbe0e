// The files a run writes: where each output goes (one file per network and
// format in --output-dir), and the refusal of outputs that are one file or
// an input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "channellist/channellist.h"
#include "cli/cliargs.h"
#include "cli/clienvironment.h"
#include "cli/runtexts.h"

// Two outputs that are one file, or an output that is an input, would lose a
// file: a usage error, told before anything is read. Returns an exit code.
int CheckFileUses(const sCliArgs& args, const sCliEnvironment& environment);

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

// The files the outputs make: one per output, or with --output-dir one per
// network and format (one for csv). Returns an exit code other than success
// on a fault.
int PlanFiles(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
              const std::vector<cNetwork*>& networks, int8_t airMode, std::vector<sExportFile>& files);
