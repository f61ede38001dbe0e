// How a run speaks: messages on standard error under the program's name,
// usage errors with the hint to --help, results on standard output.
#pragma once

#include <string>

#include "cli/clienvironment.h"

constexpr const char* kProgram = "kelvarro-cli";

// The terminal reads UTF-8 where the system has no ANSI code page (not Windows).
bool ConsoleIsUtf8(const sCliEnvironment& environment);

// One message, "kelvarro-cli: " first.
void Tell(const sCliEnvironment& environment, const std::string& text);

// The fault on the first line, the lines that explain it after the hint.
// Returns kExitUsage.
int UsageError(const sCliEnvironment& environment, const std::string& text, const std::string& moreLines = "");

// Results on standard output; a failure says why. Returns the exit code.
int WriteResults(const sCliEnvironment& environment, const std::string& bytes);
