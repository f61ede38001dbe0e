// Windows benchmark (a program, not a test): named measurements, run one
// after the other; give names on the command line to run only those.
//
//   import   fills HKLM\SOFTWARE\anysee\anysee-T\CHANNEL_TV (32-bit view) with
//            1,000 and 10,000 channel keys and times, in turns and in several
//            rounds, each of these in this process against the walk:
//              window          the main window's import as the user sees it:
//                              the click on "Import from Anysee Viewer" to
//                              the summary box shown and painted
//              LoadFromViewer  the import into a new list alone
//              walk            the least registry work that reads the keys:
//                              each channel key opened by its name from the
//                              listed key's handle, in that handle's view,
//                              its ten values read
//              walk asking view  the same, each open asking for the 32-bit
//                              view again (a 64-bit build's road before)
//              summary box     the window's summary box alone, to shown and
//                              painted: the click's share that does not grow
//                              with the scan
//            It prints the median wall time of each, the median of the
//            rounds' wall-time ratios to the walk with their spread (the
//            window's is the figure to go by), and the median processor time
//            of this thread and of Wine's server (where the registry's work
//            is done) and of its ratio to the walk's, the figure a busy
//            machine disturbs least; then it removes the keys again. It
//            refuses to run where a Viewer scan (HKLM\SOFTWARE\anysee)
//            exists, so that a real scan is never touched.
//   startup  starts Kelvarro.exe and a bare window that loads the same system
//            DLLs in turns and prints the time from process start to the
//            main window shown and to it complete (every control of its
//            design made), and the ratios (bench/startup_bench.h).
#include "app/fmain.h"
#include "app/maindesign.h"
#include "app/maintexts.h"
#include "bench/startup_bench.h"
#include "channellist/channellist.h"
#include "channellist/scantexts.h"
#include "channellist/viewer/viewerimport.h"
#include "winlib/application.h"
#include "winlib/codepage.h"
#include "winlib/handles.h"
#include "winlib/registryview.h"
#include "winsupport/messageboxen.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The view the Viewer's keys live in, as the program reads them.
const REGSAM kView = static_cast<REGSAM>(winlib::RegistryViewFlags(sizeof(void*) == 8));
const char* const kScanRoot = "SOFTWARE\\anysee";

bool KeyExists(const std::string& path)
{
    winlib::RegistryKeyHandle key;
    return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | kView, key.Receive()) == ERROR_SUCCESS;
}

bool SetDword(HKEY key, const char* name, uint32_t value)
{
    const DWORD data = value;
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data)) == ERROR_SUCCESS;
}

bool SetString(HKEY key, const char* name, const std::string& text)
{
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

// A cable scan of `channels` TV channels: 4 networks of 50 transponders, the
// ten values the Viewer writes per channel, names of typical length.
bool FillScan(int channels)
{
    winlib::RegistryKeyHandle tv;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kViewerTvKey, 0, nullptr, 0, KEY_ALL_ACCESS | kView, nullptr, tv.Receive(),
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    for (int i = 0; i < channels; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "%05d", i);
        winlib::RegistryKeyHandle key;
        if (RegCreateKeyExA(tv.Get(), name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.Receive(), nullptr) !=
            ERROR_SUCCESS) {
            return false;
        }
        const int network = i % 4;
        const int stream = (i / 4) % 50;
        const bool ok = SetString(key.Get(), "SVC_NAME", "Service channel " + std::to_string(i)) &&
                        SetDword(key.Get(), "CHANNEL_NUMBER", static_cast<uint32_t>(i * 7919 % channels + 1)) &&
                        SetDword(key.Get(), "FREQUENCY", static_cast<uint32_t>(306000000 + stream * 8000000)) &&
                        SetDword(key.Get(), "DUMMY5", 6900000) && SetDword(key.Get(), "BANDWIDTH", 8000000) &&
                        SetDword(key.Get(), "INPUT", static_cast<uint32_t>(2 + stream % 5)) &&
                        SetDword(key.Get(), "SCRAMBLED", static_cast<uint32_t>(i % 3 == 0)) &&
                        SetDword(key.Get(), "NETWORK_ID", static_cast<uint32_t>(1000 + network)) &&
                        SetString(key.Get(), "NETWORK_NAME", "Cable network " + std::to_string(network)) &&
                        SetDword(key.Get(), "AIR_MODE", 3);
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool DeleteTree(HKEY parent, const std::string& name)
{
    {
        winlib::RegistryKeyHandle key;
        if (RegOpenKeyExA(parent, name.c_str(), 0, KEY_ALL_ACCESS | kView, key.Receive()) != ERROR_SUCCESS) {
            return false;
        }
        std::vector<std::string> children;
        char child[256];
        for (DWORD index = 0;; ++index) {
            DWORD length = sizeof(child);
            if (RegEnumKeyExA(key.Get(), index, child, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
                break;
            }
            children.emplace_back(child, length);
        }
        for (const std::string& c : children) {
            DeleteTree(key.Get(), c);
        }
    }
    // RegDeleteKeyA works in the view of the parent key's handle.
    return RegDeleteKeyA(parent, name.c_str()) == ERROR_SUCCESS;
}

bool RemoveScan()
{
    winlib::RegistryKeyHandle software;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_ALL_ACCESS | kView, software.Receive()) != ERROR_SUCCESS) {
        return false;
    }
    return DeleteTree(software.Get(), "anysee");
}

// How a bare walk opens each channel key from the listed key's handle: in
// that handle's view (the least work), or asking for the 32-bit view again.
enum class eChildView { OfParent, Asked };

// The registry work of reading the scan, without the import: list the channel
// keys, open each from the open parent key by its name, one RegQueryValueExA
// per value into a fixed buffer, close. Returns the number of keys read.
int BareWalk(const char* parentPath, eChildView childView)
{
    static const char* const kValues[] = {"SVC_NAME", "CHANNEL_NUMBER", "FREQUENCY",  "DUMMY5",       "BANDWIDTH",
                                          "INPUT",    "SCRAMBLED",      "NETWORK_ID", "NETWORK_NAME", "AIR_MODE"};
    std::vector<std::string> names;
    winlib::RegistryKeyHandle parent;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, parentPath, 0, KEY_READ | kView, parent.Receive()) != ERROR_SUCCESS) {
        return 0;
    }
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof(name);
        if (RegEnumKeyExA(parent.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, length);
    }
    const REGSAM access = childView == eChildView::Asked ? KEY_READ | kView : KEY_READ;
    int read = 0;
    BYTE buffer[512];
    for (const std::string& child : names) {
        winlib::RegistryKeyHandle key;
        if (RegOpenKeyExA(parent.Get(), child.c_str(), 0, access, key.Receive()) != ERROR_SUCCESS) {
            continue;
        }
        bool all = true;
        for (const char* value : kValues) {
            DWORD type = 0;
            DWORD size = sizeof(buffer);
            all = RegQueryValueExA(key.Get(), value, nullptr, &type, buffer, &size) == ERROR_SUCCESS && all;
        }
        read += all ? 1 : 0;
    }
    return read;
}

// Processor time, which a busy machine disturbs far less than the wall
// clock: the nanoseconds that this thread and Wine's server of this prefix
// (where the registry's work is done) have run, from their Linux schedstat
// files read through Wine's drive Z:. The server is the wineserver whose
// environment names this prefix.
class cProcessorTime {
public:
    cProcessorTime() : server(FindServer()) {}

    bool FoundServer() const { return !server.empty(); }

    // This thread's and the server's seconds on a processor so far.
    double Seconds() const { return RunSeconds("Z:\\proc\\thread-self\\schedstat") + RunSeconds(server); }

private:
    static std::string ReadAll(const std::string& path)
    {
        std::string text;
        winlib::KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
        if (!file) {
            return text;
        }
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr) && got > 0) {
            text.append(buffer, got);
        }
        return text;
    }

    static double RunSeconds(const std::string& schedstat)
    {
        return schedstat.empty() ? 0.0 : std::strtod(ReadAll(schedstat).c_str(), nullptr) * 1e-9;
    }

    static std::string FindServer()
    {
        const char* prefix = std::getenv("WINEPREFIX");
        if (prefix == nullptr) {
            return std::string();
        }
        const std::string wanted = std::string("WINEPREFIX=") + prefix + '\0';
        WIN32_FIND_DATAA found{};
        const winlib::FindHandle search(FindFirstFileA("Z:\\proc\\*", &found));
        std::string server;
        if (!search) {
            return server;
        }
        do {
            const std::string process = std::string("Z:\\proc\\") + found.cFileName;
            if (std::isdigit(static_cast<unsigned char>(found.cFileName[0])) &&
                ReadAll(process + "\\comm").rfind("wineserver", 0) == 0 &&
                ReadAll(process + "\\environ").find(wanted) != std::string::npos) {
                server = process + "\\schedstat";
            }
        } while (server.empty() && FindNextFileA(search.Get(), &found));
        return server;
    }

    std::string server;
};

const cProcessorTime& ProcessorTime()
{
    static const cProcessorTime time;
    return time;
}

// Wall-clock and processor seconds of one run.
struct sTimes {
    double wall = 0;
    double cpu = 0;
};

sTimes TimeOnce(const std::function<void()>& step)
{
    const double cpuStart = ProcessorTime().Seconds();
    const auto start = Clock::now();
    step();
    return sTimes{std::chrono::duration<double>(Clock::now() - start).count(), ProcessorTime().Seconds() - cpuStart};
}

// Median, smallest and largest of some figures.
struct sSpread {
    double median = 0;
    double low = 0;
    double high = 0;
};

sSpread SpreadOf(std::vector<double> figures)
{
    if (figures.empty()) {
        return sSpread{};
    }
    std::sort(figures.begin(), figures.end());
    const std::size_t n = figures.size();
    const double median = n % 2 == 1 ? figures[n / 2] : (figures[n / 2 - 1] + figures[n / 2]) / 2;
    return sSpread{median, figures.front(), figures.back()};
}

// The window's import as the user sees it: from the click on "Import from
// Anysee Viewer" to the summary box shown and painted. A hook on this
// thread's window procedures sees a dialog window (the box) shown, paints it
// and its controls at once (the work its message loop would do next), notes
// the time and closes the box. The click then returns after the window's
// refresh.
class cWindowImport {
public:
    cWindowImport()
        : application("Kelvarro"),
          window(std::make_unique<TFMain>()),
          hook(SetWindowsHookExA(WH_CALLWNDPROCRET, BoxShown, nullptr, GetCurrentThreadId()))
    {
        application.ShowMainForm();
        DrainMessages();
    }

    // Clicks the import button; the times run to the box shown, the
    // channels are those the window then holds.
    int Click(sTimes& times)
    {
        boxShownAt.reset();
        const double cpuStart = ProcessorTime().Seconds();
        const auto start = Clock::now();
        SendMessageA(window->Button1->Handle(), BM_CLICK, 0, 0);
        const sMark end = boxShownAt.value_or(sMark{Clock::now(), ProcessorTime().Seconds()});
        times = sTimes{std::chrono::duration<double>(end.time - start).count(), end.cpu - cpuStart};
        DrainMessages();
        return boxShownAt ? static_cast<int>(window->GetChannelList().GetChannelCount()) : -1;
    }

    // The summary box of the window's last import alone, shown as the click
    // shows it, to the box shown and painted: the share of the click that
    // does not grow with the scan.
    int SummaryBox(sTimes& times)
    {
        const cChannelList& list = window->GetChannelList();
        boxShownAt.reset();
        const double cpuStart = ProcessorTime().Seconds();
        const auto start = Clock::now();
        ShowMessageBox(window->Handle(), ImportSummary(list, winlib::ActiveAnsiCodePage()), kImportSuccessfulTitle,
                       MB_OK | MB_ICONINFORMATION);
        const sMark end = boxShownAt.value_or(sMark{Clock::now(), ProcessorTime().Seconds()});
        times = sTimes{std::chrono::duration<double>(end.time - start).count(), end.cpu - cpuStart};
        DrainMessages();
        return boxShownAt ? static_cast<int>(list.GetChannelCount()) : -1;
    }

private:
    static void DrainMessages()
    {
        MSG message{};
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    static LRESULT CALLBACK BoxShown(int code, WPARAM wParam, LPARAM lParam)
    {
        const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && sent->message == WM_WINDOWPOSCHANGED && !boxShownAt &&
            (reinterpret_cast<const WINDOWPOS*>(sent->lParam)->flags & SWP_SHOWWINDOW) != 0) {
            char className[16] = "";
            GetClassNameA(sent->hwnd, className, sizeof className);
            if (std::strcmp(className, "#32770") == 0) {
                RedrawWindow(sent->hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                boxShownAt = sMark{Clock::now(), ProcessorTime().Seconds()};
                PostMessageA(sent->hwnd, WM_COMMAND, IDOK, 0);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }

    // When the box was shown and painted.
    struct sMark {
        Clock::time_point time;
        double cpu;
    };
    static std::optional<sMark> boxShownAt;
    winlib::Application application;
    std::unique_ptr<TFMain> window;
    winlib::HookHandle hook;
};

std::optional<cWindowImport::sMark> cWindowImport::boxShownAt;

// One way of reading the scan: it fills in its times and returns the number
// of channels it read.
struct sReader {
    const char* name;
    std::function<int(sTimes&)> run;
};

// The window's import, LoadFromViewer and the bare walks, for 1,000 and
// 10,000 channels. The runs of a round follow each other closely, so each
// round's ratios compare runs under nearly the same load of the machine;
// their order turns from round to round. The wall time counts the
// registry's work outside this process (Wine's server) too; the processor
// time of this thread does not.
bool MeasureImport()
{
    if (KeyExists(kScanRoot)) {
        std::fprintf(stderr, "HKLM\\%s exists (32-bit view): a Viewer scan is installed; not touching it\n", kScanRoot);
        return false;
    }
    cWindowImport window;
    const auto walk = [](eChildView view) {
        return [view](sTimes& times) {
            int walked = 0;
            times = TimeOnce([&] { walked = BareWalk(kViewerTvKey, view) + BareWalk(kViewerRadioKey, view); });
            return walked;
        };
    };
    // The walk (the first) is what the others are measured against.
    const std::vector<sReader> readers{
        {"walk", walk(eChildView::OfParent)},
        {"window", [&window](sTimes& times) { return window.Click(times); }},
        {"LoadFromViewer",
         [](sTimes& times) {
             cChannelList list;
             times = TimeOnce([&] { list.LoadFromViewer(); });
             return static_cast<int>(list.GetChannelCount());
         }},
        {"walk asking view", walk(eChildView::Asked)},
        {"summary box", [&window](sTimes& times) { return window.SummaryBox(times); }},
    };
    std::printf(
        "window: click on the import button to the summary box shown and painted; walk: channel keys\n"
        "opened from the listed key's handle in its view, ten values read\n"
        "wall ms and ratios to the walk: median of the rounds (smallest..largest); cpu: processor time of this\n"
        "thread and of Wine's server (its registry work), which a busy machine disturbs less\n");
    if (!ProcessorTime().FoundServer()) {
        std::printf("Wine's server of this prefix not found: cpu is this thread's alone\n");
    }
    bool ok = true;
    for (const int channels : {1000, 10000}) {
        if (!FillScan(channels)) {
            std::fprintf(stderr, "could not write %d channel keys\n", channels);
            RemoveScan();
            return false;
        }
        const int rounds = channels <= 1000 ? 15 : 7;
        std::vector<std::vector<sTimes>> results(readers.size());
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t turn = 0; turn < readers.size(); ++turn) {
                const std::size_t i = round % 2 == 0 ? turn : readers.size() - 1 - turn;
                sTimes times;
                const int read = readers[i].run(times);
                if (read != channels) {
                    std::fprintf(stderr, "round %d: %s read %d of %d channels\n", round, readers[i].name, read,
                                 channels);
                    ok = false;
                }
                results[i].push_back(times);
            }
        }
        std::printf("%d channels, %d rounds\n", channels, rounds);
        std::printf("  %-16s %9s %24s %9s %9s\n", "", "wall ms", "wall / walk's", "cpu ms", "cpu ratio");
        for (std::size_t i = 0; i < readers.size(); ++i) {
            std::vector<double> wall;
            std::vector<double> ratio;
            std::vector<double> cpu;
            std::vector<double> cpuMs;
            for (int round = 0; round < rounds; ++round) {
                const sTimes& own = results[i][round];
                const sTimes& base = results[0][round];
                wall.push_back(own.wall * 1e3);
                ratio.push_back(own.wall / base.wall);
                cpu.push_back(base.cpu > 0 ? own.cpu / base.cpu : 0.0);
                cpuMs.push_back(own.cpu * 1e3);
            }
            const sSpread w = SpreadOf(wall);
            const sSpread r = SpreadOf(ratio);
            char ratioText[40];
            std::snprintf(ratioText, sizeof ratioText, "%.3f (%.2f..%.2f)", r.median, r.low, r.high);
            std::printf("  %-16s %9.1f %24s %9.1f %9.3f\n", readers[i].name, w.median, ratioText,
                        SpreadOf(cpuMs).median, SpreadOf(cpu).median);
        }
        std::fflush(stdout);
        if (!RemoveScan()) {
            std::fprintf(stderr, "could not remove HKLM\\%s\n", kScanRoot);
            return false;
        }
    }
    return ok;
}

// The programs are found where the build put them: a Unix path under Wine's
// drive Z:.
std::string WindowsPathOfBuildFile(const char* unixPath)
{
    std::string path = unixPath;
    if (!path.empty() && path[0] == '/') {
        path = "Z:" + path;
    }
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    return path;
}

// Process start to main window visible, Kelvarro.exe and a bare window that
// loads the same system DLLs in turns.
bool MeasureStartup()
{
    constexpr int kRounds = 30;
    const int mainControls = static_cast<int>(MainFormDesign().size());
    const std::vector<sStartupProgram> programs{
        {"Kelvarro", WindowsPathOfBuildFile(KELVARRO_EXE_PATH), "TFMain", mainControls}};
    const sStartupProgram peer{"bare window", WindowsPathOfBuildFile(BARE_WINDOW_EXE_PATH), "KelvarroBareWindow", 1};
    return RunStartupBenchmark(programs, peer, kRounds);
}

struct sMeasurement {
    const char* name;
    bool (*run)();
};

// One line per measurement; a new one is a function and a line here.
const sMeasurement kMeasurements[] = {
    {"import", MeasureImport},
    {"startup", MeasureStartup},
};

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> wanted(argv + 1, argv + argc);
    int failed = 0;
    for (const sMeasurement& measurement : kMeasurements) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), measurement.name) == wanted.end()) {
            continue;
        }
        std::printf("== %s\n", measurement.name);
        std::fflush(stdout);
        if (!measurement.run()) {
            std::printf("%s: FAILED\n", measurement.name);
            ++failed;
        }
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}
