#include "cli/runmessages.h"

#include "cli/exitcodes.h"
#include "cli/terminaltext.h"

bool ConsoleIsUtf8(const sCliEnvironment& environment)
{
    return environment.systemCodePage == 0;
}

// The program's texts break lines with single carriage returns (message boxes);
// a console wants line feeds.
void Tell(const sCliEnvironment& environment, const std::string& text)
{
    std::string line = std::string(kProgram) + ": " + text;
    for (char& c : line) {
        if (c == '\r') {
            c = '\n';
        }
    }
    // Texts from outside come in through ShownText; what is left to show here
    // keeps its line feeds, which are the program's.
    environment.writeMessage(ShownMessage(line, ConsoleIsUtf8(environment)));
}

int UsageError(const sCliEnvironment& environment, const std::string& text, const std::string& moreLines)
{
    Tell(environment, text + " (kelvarro-cli --help shows how to use it)" + moreLines);
    return kExitUsage;
}

int WriteResults(const sCliEnvironment& environment, const std::string& bytes)
{
    if (environment.writeStandardOutput(bytes)) {
        return kExitSuccess;
    }
    Tell(environment, "standard output could not be written: " + environment.standardOutputFailure());
    return kExitFailure;
}
