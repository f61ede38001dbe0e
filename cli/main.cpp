// kelvarro-cli: the channel scan of the anysee Viewer on the command line.
// No window and no message box: results on standard output, messages on
// standard error.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/clirun.h"
#include "cli/stopsignals.h"
#include "cli/systemenvironment.h"

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The files go out byte for byte: no CR put before their line feeds.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // A signal ends the run between two steps; a reader that closes the pipe
    // early ends it with a message and exit code 1, not with the signal.
    InstallStopHandlers();
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return RunCli(args, SystemEnvironment());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kelvarro-cli: %s\n", error.what());
        return kExitFailure;
    }
}
