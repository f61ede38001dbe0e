// Signals (POSIX) and console control events (Windows) that end a run of
// kelvarro-cli between two of its steps rather than where they strike.
#pragma once

// Installs the handlers: SIGINT, SIGTERM and SIGHUP (SIGPIPE stays ignored, so
// that a reader that closes the pipe gives EPIPE); on Windows Ctrl-C,
// Ctrl-Break, the console window closed, logging off and shutting down. Each
// handler only asks the file batch to stop (RequestFileBatchStop) with the
// run's exit code: 128 + the signal, on Windows 130 for Ctrl-C and Ctrl-Break
// and 129 (a hang-up) for the others. Later signals find the request made and
// change nothing: a second Ctrl-C does not cut the run short.
void InstallStopHandlers();

// The exit code for a console control event (CTRL_C_EVENT and the others);
// 0 for an event that is not ours to take. Windows values, on every system.
int ExitCodeForConsoleEvent(unsigned long event);
