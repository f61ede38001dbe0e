#include "cli/runmessages.h"

#include "channellist/viewer/textcodec.h"
#include "cli/exitcodes.h"
#include "cli/terminaltext.h"

namespace {

// The program's texts break lines with single carriage returns (message boxes);
// a console wants line feeds.
std::string WithLineFeeds(std::string text)
{
    for (char& c : text) {
        if (c == '\r') {
            c = '\n';
        }
    }
    return text;
}

// A text of the run (in the system's ANSI code page on Windows) as UTF-8, for a console.
std::string SystemTextAsUtf8(const sCliEnvironment& environment, const std::string& text)
{
    return ConsoleIsUtf8(environment) ? text : NarrowToUtf8(sTextCodec{environment.systemCodePage}, text);
}

} // namespace

bool ConsoleIsUtf8(const sCliEnvironment& environment)
{
    return environment.systemCodePage == 0;
}

void Tell(const sCliEnvironment& environment, const std::string& text)
{
    TellQuoting(environment, text, "");
}

void TellQuoting(const sCliEnvironment& environment, const std::string& text, const std::string& utf8Quote)
{
    const std::string line = WithLineFeeds(std::string(kProgram) + ": " + text);
    const std::string quote = WithLineFeeds(utf8Quote);
    // Texts from outside come in through ShownText; what is left to show here
    // keeps its line feeds, which are the program's.
    if (environment.errorIsConsole && environment.writeConsole) {
        environment.writeConsole(eStandardStream::Error,
                                 ShownMessage(SystemTextAsUtf8(environment, line) + quote, true) + "\n");
        return;
    }
    const bool utf8 = ConsoleIsUtf8(environment);
    const std::string quoted = utf8 ? quote : Utf8ToNarrow(sTextCodec{environment.systemCodePage}, quote);
    environment.writeMessage(ShownMessage(line + quoted, utf8));
}

int UsageError(const sCliEnvironment& environment, const std::string& text, const std::string& moreLines)
{
    Tell(environment, text + " (kelvarro-cli --help shows how to use it)" + moreLines);
    return kExitUsage;
}

int WriteResults(const sCliEnvironment& environment, const std::string& text)
{
    if (!environment.outputIsConsole || !environment.writeConsole) {
        return WriteFileContent(environment, text);
    }
    if (environment.writeConsole(eStandardStream::Output, ShownMessage(SystemTextAsUtf8(environment, text), true))) {
        return kExitSuccess;
    }
    Tell(environment, "standard output could not be written: " + environment.standardOutputFailure());
    return kExitFailure;
}

int WriteFileContent(const sCliEnvironment& environment, const std::string& bytes)
{
    if (environment.writeStandardOutput(bytes)) {
        return kExitSuccess;
    }
    Tell(environment, "standard output could not be written: " + environment.standardOutputFailure());
    return kExitFailure;
}
