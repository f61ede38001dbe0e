// One run of kelvarro-cli: read the command line, import the scan, list its
// networks or write the files asked for. Everything the run takes from the
// machine comes in through the environment, so that tests can run it whole.
#pragma once

#include <string>
#include <vector>

#include "cli/clienvironment.h"
#include "cli/exitcodes.h"
#include "winlib/ansitext.h"

// Runs the command line (the arguments after the program's name); returns the exit code.
int RunCli(const std::vector<std::string>& args, const sCliEnvironment& environment);

// The text of --help.
std::string CliHelpText();
