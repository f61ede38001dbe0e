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
//
// With the arguments /map <file> it holds the file open for reading (sharing
// reading and writing, not deletion) and mapped, from before its window shows
// until it exits, as CNO holds its list.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "testing/support/standinwindow.h"
#include "winlib/handles.h"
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

// The argument after `option`; empty when there is none.
std::string ArgumentAfter(const char* option)
{
    for (int i = 1; i + 1 < __argc; ++i) {
        if (std::strcmp(__argv[i], option) == 0) {
            return __argv[i + 1];
        }
    }
    return std::string();
}

// A file held open and mapped for reading, as CNO holds its list.
struct sMappedFile {
    winlib::KernelHandle file;
    winlib::KernelHandle mapping;
    const void* view = nullptr;

    explicit sMappedFile(const std::string& path)
        : file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr)),
          mapping(file ? CreateFileMappingA(file.Get(), nullptr, PAGE_READONLY, 0, 0, nullptr) : nullptr),
          view(mapping ? MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0) : nullptr)
    {}
    ~sMappedFile()
    {
        if (view != nullptr) {
            UnmapViewOfFile(view);
        }
    }
    sMappedFile(const sMappedFile&) = delete;
    sMappedFile& operator=(const sMappedFile&) = delete;
};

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
    const std::string mapped = ArgumentAfter("/map");
    std::unique_ptr<sMappedFile> list;
    if (!mapped.empty()) {
        list = std::make_unique<sMappedFile>(mapped);
        if (list->view == nullptr) {
            AppendLine("map failed|" + mapped + "|" + std::to_string(GetLastError()));
            return 1;
        }
    }
    return testsupport::RunStandinWindow(instance, args);
}
