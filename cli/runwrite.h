// Writing a run's files: every file or none, standard output last.
#pragma once

#include <string>
#include <vector>

#include "cli/cliargs.h"
#include "cli/clienvironment.h"
#include "cli/outputplan.h"
#include "cli/runtexts.h"

// Writes each planned file with its content (the same index): files in
// --output-dir only where none is there (or with --force), their folders
// made, then every file through the environment's batch, and standard output
// once they are all in place. A run that fails removes the folders it made.
// Returns the exit code.
int WritePlannedFiles(const sCliArgs& args, const sCliEnvironment& environment, const sRunTexts& texts,
                      const std::vector<sExportFile>& files, std::vector<std::string>& contents);
