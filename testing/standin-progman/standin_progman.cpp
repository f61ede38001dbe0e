// A stand-in for the shell's desktop window in the Windows tests: a hidden
// window of class "Progman", whose process token the not-elevated start
// borrows. Runs until the window is closed (WM_CLOSE) or the process is ended.
#include <windows.h>

#include "testing/support/standinwindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    testsupport::StandinWindowArgs args;
    args.className = "Progman";
    args.title = "Program Manager";
    args.left = 0;
    args.top = 0;
    args.width = 100;
    args.height = 100;
    return testsupport::RunStandinWindow(instance, args);
}
