// What kelvarro-cli takes from the machine it runs on: standard output and
// error, the clock, the Windows registry (on Windows), files, and the reader
// of registry exports.
#pragma once

#include "cli/clirun.h"

sCliEnvironment SystemEnvironment();
