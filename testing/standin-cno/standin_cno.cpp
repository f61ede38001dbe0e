// A stand-in for the receiver's configuration program in the Windows tests:
// a visible top-level window titled "anysee CNO". Every start appends
//   start|<command line>|<current directory>|<GetTickCount at the start, ms>
// and the end of the session (WM_ENDSESSION with wParam TRUE) appends, at the
// moment it answers the request,
//   end|<GetTickCount, ms>|<system time, ms since 1601 as GetProcessTimes counts>
// to cno-starts.log in the folder of its own executable (LF line ends). It
// exits at once on WM_ENDSESSION, and on WM_CLOSE.
//
// With the argument /hang its window stops answering as soon as it exists: its
// thread sleeps for two minutes before it takes its first message, as a hung
// program's would, and only then handles what was sent to it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "testing/support/standinwindow.h"
#include "winlib/paths.h"

namespace {

std::string LogPath()
{
    const std::string exe = winlib::ModuleFileName();
    const std::size_t slash = exe.find_last_of('\\');
    return (slash == std::string::npos ? std::string() : exe.substr(0, slash + 1)) + "cno-starts.log";
}

void AppendLine(const std::string& line)
{
    std::FILE* log = std::fopen(LogPath().c_str(), "ab");
    if (log == nullptr) {
        return;
    }
    std::fputs((line + "\n").c_str(), log);
    std::fclose(log);
}

std::string CurrentDirectory()
{
    const DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::vector<char> folder(size + 1);
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(folder.size()), folder.data());
    return std::string(folder.data(), length);
}

unsigned long long SystemTimeMs()
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return ((static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime) / 10000;
}

// How long the window does not answer with /hang.
constexpr DWORD HangMilliseconds = 120000;

bool HasArgument(const char* wanted)
{
    for (int i = 1; i < __argc; ++i) {
        if (std::strcmp(__argv[i], wanted) == 0) {
            return true;
        }
    }
    return false;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ENDSESSION:
        if (wParam != FALSE) {
            AppendLine("end|" + std::to_string(GetTickCount()) + "|" + std::to_string(SystemTimeMs()));
            ReplyMessage(0);
            ExitProcess(0);
        }
        return 0;
    default: return testsupport::StandinWindowProc(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    AppendLine(std::string("start|") + GetCommandLineA() + "|" + CurrentDirectory() + "|" +
               std::to_string(GetTickCount()));
    testsupport::StandinWindowArgs args;
    args.className = "KelvarroStandinCno";
    args.title = "anysee CNO";
    args.style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    args.procedure = WindowProc;
    if (HasArgument("/hang")) {
        args.stallMs = HangMilliseconds;
    }
    return testsupport::RunStandinWindow(instance, args);
}
