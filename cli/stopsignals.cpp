#include "cli/stopsignals.h"

#include "channellist/fileoutput/filebatch.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>

#include <signal.h>
#endif

namespace {

// The console events' numbers (wincon.h), so that the table is the same everywhere.
constexpr unsigned long kCtrlC = 0;
constexpr unsigned long kCtrlBreak = 1;
constexpr unsigned long kClose = 2;
constexpr unsigned long kLogoff = 5;
constexpr unsigned long kShutdown = 6;

constexpr int kExitInterrupt = 128 + 2; // SIGINT
constexpr int kExitHangup = 128 + 1;    // SIGHUP

#ifdef _WIN32

// Runs in a thread of its own. Ctrl-C and Ctrl-Break are taken and the run
// goes on to its next step. For the others Windows ends the process as soon as
// the handler returns: it waits here, and the run ends the process itself
// (within the seconds Windows grants before it ends it anyway).
BOOL WINAPI OnConsoleEvent(DWORD event)
{
    const int code = ExitCodeForConsoleEvent(event);
    if (code == 0) {
        return FALSE;
    }
    RequestFileBatchStop(code);
    if (event == kCtrlC || event == kCtrlBreak) {
        return TRUE;
    }
    for (;;) {
        Sleep(INFINITE);
    }
}

#else

extern "C" void OnStopSignal(int signal)
{
    RequestFileBatchStop(128 + signal);
}

#endif

} // namespace

int ExitCodeForConsoleEvent(unsigned long event)
{
    switch (event) {
    case kCtrlC:
    case kCtrlBreak: return kExitInterrupt;
    case kClose:
    case kLogoff:
    case kShutdown: return kExitHangup;
    default: return 0;
    }
}

void InstallStopHandlers()
{
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
#endif
}
