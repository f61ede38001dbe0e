#include "bench/startup_bench.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <vector>

#include "winlib/handles.h"

namespace {

// The visible top-level window of that class that belongs to the process.
HWND VisibleWindowOf(DWORD processId, const std::string& windowClass)
{
    // Passing the last match back in continues the search after it, so windows of the same class
    // in other processes are stepped over.
    HWND window = nullptr;
    while ((window = FindWindowExA(nullptr, window, windowClass.c_str(), nullptr)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == processId && IsWindowVisible(window)) {
            return window;
        }
    }
    return nullptr;
}

// True when a child window of the window is visible (with it).
bool HasVisibleChild(HWND window)
{
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child)) {
            return true;
        }
    }
    return false;
}

// Counts direct children only; a control inside another control does not add to the count.
int ChildWindowCount(HWND window)
{
    int count = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        ++count;
    }
    return count;
}

double Milliseconds(LONGLONG ticks)
{
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds from CreateProcess to the main window shown (visible with a
// child control), and to the main window complete.
struct sStartTimes {
    // Below zero means not reached; a start can have a shown time and still no complete one.
    double shown = -1;
    double complete = -1;
};

// One start; negative times when the program did not start or showed no
// complete window in time.
sStartTimes TimeOneStart(const sStartupProgram& program)
{
    std::vector<char> commandLine(program.path.begin(), program.path.end());
    commandLine.push_back('\0');
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER start{};
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(program.path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return sStartTimes{};
    }
    const winlib::KernelHandle thread(process.hThread);
    const winlib::KernelHandle child(process.hProcess);
    sStartTimes times;
    HWND window = nullptr;
    for (;;) {
        if (window == nullptr) {
            window = VisibleWindowOf(process.dwProcessId, program.windowClass);
        }
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        if (window != nullptr && times.shown < 0 && HasVisibleChild(window)) {
            times.shown = Milliseconds(now.QuadPart - start.QuadPart);
        }
        if (times.shown >= 0 && ChildWindowCount(window) >= program.controls) {
            times.complete = Milliseconds(now.QuadPart - start.QuadPart);
            break;
        }
        if (Milliseconds(now.QuadPart - start.QuadPart) > 20000 ||
            WaitForSingleObject(child.Get(), 0) == WAIT_OBJECT_0) {
            break;
        }
        Sleep(1);
    }
    if (window != nullptr) {
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(child.Get(), 10000) != WAIT_OBJECT_0) {
        TerminateProcess(child.Get(), 1);
        WaitForSingleObject(child.Get(), 5000);
    }
    return times;
}

// Takes a copy because sorting reorders it, and needs at least one value. 3, 1, 10, 2 sorts to 1,
// 2, 3, 10 and gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The value a quarter (0.25) or three quarters (0.75) of the way up.
double Quantile(std::vector<double> values, double at)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(at * static_cast<double>(values.size() - 1) + 0.5)];
}

double Mean(const std::vector<double>& values)
{
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

} // namespace

bool RunStartupBenchmark(const std::vector<sStartupProgram>& programs, const sStartupProgram& peer, int rounds)
{
    std::vector<sStartupProgram> all = programs;
    all.push_back(peer);
    std::vector<std::vector<double>> shown(all.size());
    std::vector<std::vector<double>> complete(all.size());
    // A first start of each warms the file cache and Wine's own start-up.
    for (int round = -1; round < rounds; ++round) {
        // Each round begins with the next program, so that none always runs
        // right after the same one (a start is slower while the previous
        // program's processes are still being torn down).
        for (size_t turn = 0; turn < all.size(); ++turn) {
            const size_t i = (turn + static_cast<size_t>(round + 1)) % all.size();
            const sStartTimes times = TimeOneStart(all[i]);
            if (times.complete < 0) {
                std::printf("start-up: %s did not start or showed no complete window\n", all[i].name.c_str());
                return false;
            }
            if (round >= 0) {
                shown[i].push_back(times.shown);
                complete[i].push_back(times.complete);
            }
        }
    }
    const double peerMedian = Median(shown.back());
    std::printf("start-up, %d starts each, in turns; ratios to the peer's window shown\n", rounds);
    // Each round's ratio to the peer's start of the same round: on a busy
    // machine the rounds' ratios drift less than the medians of the times.
    const auto print = [&](const char* what, const std::vector<std::vector<double>>& times) {
        std::printf("to the main window %s\n", what);
        for (size_t i = 0; i < all.size(); ++i) {
            const double median = Median(times[i]);
            std::vector<double> ratios;
            for (size_t round = 0; round < times[i].size(); ++round) {
                ratios.push_back(times[i][round] / shown.back()[round]);
            }
            std::printf("  %-16s median %8.1f ms   mean %8.1f ms   median / peer's %.2f   rounds' ratio %.2f "
                        "(middle half %.2f..%.2f)\n",
                        all[i].name.c_str(), median, Mean(times[i]), median / peerMedian, Median(ratios),
                        Quantile(ratios, 0.25), Quantile(ratios, 0.75));
        }
    };
    print("shown (visible with a child control)", shown);
    print("complete (every control of its design made)", complete);
    return true;
}
