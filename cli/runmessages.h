// How a run speaks: messages on standard error under the program's name,
// usage errors with the hint to --help, results on standard output.
#pragma once

#include <string>

#include "cli/clienvironment.h"

constexpr const char* kProgram = "kelvarro-cli";

// The terminal reads UTF-8 where the system has no ANSI code page (not Windows).
bool ConsoleIsUtf8(const sCliEnvironment& environment);

// One message, "kelvarro-cli: " first. Its text is the run's: in the
// system's ANSI code page on Windows, UTF-8 elsewhere; on a console it is
// shown as characters.
void Tell(const sCliEnvironment& environment, const std::string& text);

// The same ending in a quote of a tuning file's UTF-8 text: on a console the
// quote is shown as it is; elsewhere on Windows it is narrowed to the ANSI
// code page ('?' for what it cannot hold), as the rest of the message is.
void TellQuoting(const sCliEnvironment& environment, const std::string& text, const std::string& utf8Quote);

// The fault on the first line, the lines that explain it after the hint.
// Returns kExitUsage.
int UsageError(const sCliEnvironment& environment, const std::string& text, const std::string& moreLines = "");

// Results for people (the table, --help) on standard output, in the run's
// texts as Tell takes them; a failure says why. Returns the exit code.
int WriteResults(const sCliEnvironment& environment, const std::string& text);

// A file's content on standard output, byte for byte also on a console.
int WriteFileContent(const sCliEnvironment& environment, const std::string& bytes);
