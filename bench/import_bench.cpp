// Windows benchmark (a program, not a test): named measurements, run one
// after the other; give names on the command line to run only those.
//
//   import   fills HKLM\SOFTWARE\anysee\anysee-T\CHANNEL_TV (32-bit view) with
//            1,000 and 10,000 channel keys and times, in turns and in several
//            rounds, cChannelList::LoadFromViewer against two bare walks of
//            the same keys in this process: the walk (the least registry
//            work that reads them: channel keys opened from their listed
//            parent) and the root walk (every key opened by its path from the
//            root). It prints the median wall time of each, the median of the
//            rounds' wall-time ratios with their spread (import to walk is
//            the figure to go by), and the processor time ratio, then removes
//            the keys again. It refuses to run where
//            a Viewer scan (HKLM\SOFTWARE\anysee) exists, so that a real scan
//            is never touched.
//   startup  starts Kelvarro.exe and a bare window that loads the same system
//            DLLs in turns and prints the time from process start to the
//            main window shown, and the ratio (bench/startup_bench.h).
#include "channellist/channellist.h"
#include "bench/startup_bench.h"
#include "channellist/viewer/viewerimport.h"
#include "winlib/handles.h"
#include "winlib/registryview.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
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

// How a bare walk opens the channel keys.
enum class eOpenFrom { Root, Parent };

// The registry work of reading the scan, without the import: list the channel
// keys, open each (from the root by its path, or from the open parent key by
// its name), one RegQueryValueExA per value into a fixed buffer, close.
// Returns the number of keys read.
int BareWalk(const char* parentPath, eOpenFrom from)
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
    int read = 0;
    BYTE buffer[512];
    for (const std::string& child : names) {
        winlib::RegistryKeyHandle key;
        const LONG opened = from == eOpenFrom::Root
                                ? RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(parentPath) + "\\" + child).c_str(), 0,
                                                KEY_READ | kView, key.Receive())
                                : RegOpenKeyExA(parent.Get(), child.c_str(), 0, KEY_READ | kView, key.Receive());
        if (opened != ERROR_SUCCESS) {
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

// Time this thread spent in the processor (user and kernel), in seconds: less
// disturbed than the wall clock by other work on a busy machine, but blind to
// the time the registry spends in other processes (Wine's server).
double ThreadCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) {
        return 0;
    }
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>(static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime);
    };
    return (ticks(kernel) + ticks(user)) * 100e-9;
}

// Wall-clock and processor seconds of one run.
struct sTimes {
    double wall = 0;
    double cpu = 0;
};

sTimes TimeOnce(const std::function<void()>& step)
{
    const double cpuStart = ThreadCpuSeconds();
    const auto start = Clock::now();
    step();
    return sTimes{std::chrono::duration<double>(Clock::now() - start).count(), ThreadCpuSeconds() - cpuStart};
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

// The figures of one round's runs: the import and the two walks.
struct sRound {
    sTimes import;
    sTimes rootWalk;
    sTimes parentWalk;
};

// LoadFromViewer against the bare walks, for 1,000 and 10,000 channels. The
// three runs of a round follow each other closely, so each round's ratios
// compare runs under nearly the same load of the machine; their order turns
// from round to round. The wall time counts the registry's work outside this
// process (Wine's server) too; the processor time of this thread does not.
bool MeasureImport()
{
    if (KeyExists(kScanRoot)) {
        std::fprintf(stderr, "HKLM\\%s exists (32-bit view): a Viewer scan is installed; not touching it\n", kScanRoot);
        return false;
    }
    std::printf("wall ms and ratios: median of the rounds (smallest..largest); cpu: this thread's processor time\n");
    std::printf("walk: channel keys opened from their parent; root walk: every key opened by its path from the root\n");
    std::printf("%-8s %6s %9s %9s %9s %21s %21s %9s\n", "channels", "rounds", "import", "walk", "root walk",
                "import/walk", "import/root walk", "cpu ratio");
    bool ok = true;
    double importOf1000 = 0;
    for (const int channels : {1000, 10000}) {
        if (!FillScan(channels)) {
            std::fprintf(stderr, "could not write %d channel keys\n", channels);
            RemoveScan();
            return false;
        }
        const int rounds = channels <= 1000 ? 15 : 7;
        std::vector<sRound> results;
        for (int round = 0; round < rounds; ++round) {
            sRound r;
            cChannelList list;
            bool loaded = false;
            int rootWalked = 0;
            int parentWalked = 0;
            const std::function<void()> runs[] = {
                [&] { r.import = TimeOnce([&] { loaded = list.LoadFromViewer(); }); },
                [&] {
                    r.rootWalk = TimeOnce([&] {
                        rootWalked =
                            BareWalk(kViewerTvKey, eOpenFrom::Root) + BareWalk(kViewerRadioKey, eOpenFrom::Root);
                    });
                },
                [&] {
                    r.parentWalk = TimeOnce([&] {
                        parentWalked =
                            BareWalk(kViewerTvKey, eOpenFrom::Parent) + BareWalk(kViewerRadioKey, eOpenFrom::Parent);
                    });
                },
            };
            if (round % 2 == 0) {
                std::for_each(std::begin(runs), std::end(runs), [](const std::function<void()>& run) { run(); });
            } else {
                std::for_each(std::rbegin(runs), std::rend(runs), [](const std::function<void()>& run) { run(); });
            }
            if (!loaded || list.GetChannelCount() != static_cast<unsigned>(channels) || rootWalked != channels ||
                parentWalked != channels) {
                std::fprintf(stderr, "round %d: imported %u, walked %d and %d of %d channels\n", round,
                             list.GetChannelCount(), rootWalked, parentWalked, channels);
                ok = false;
            }
            results.push_back(r);
        }
        const auto spread = [&results](double (*figure)(const sRound&)) {
            std::vector<double> figures;
            for (const sRound& r : results) {
                figures.push_back(figure(r));
            }
            return SpreadOf(figures);
        };
        const sSpread importMs = spread([](const sRound& r) { return r.import.wall * 1e3; });
        const sSpread walkMs = spread([](const sRound& r) { return r.parentWalk.wall * 1e3; });
        const sSpread rootMs = spread([](const sRound& r) { return r.rootWalk.wall * 1e3; });
        const sSpread toWalk = spread([](const sRound& r) { return r.import.wall / r.parentWalk.wall; });
        const sSpread toRoot = spread([](const sRound& r) { return r.import.wall / r.rootWalk.wall; });
        const sSpread cpu =
            spread([](const sRound& r) { return r.parentWalk.cpu > 0 ? r.import.cpu / r.parentWalk.cpu : 0.0; });
        char walkRatio[32];
        char rootRatio[32];
        std::snprintf(walkRatio, sizeof(walkRatio), "%.3f (%.2f..%.2f)", toWalk.median, toWalk.low, toWalk.high);
        std::snprintf(rootRatio, sizeof(rootRatio), "%.3f (%.2f..%.2f)", toRoot.median, toRoot.low, toRoot.high);
        std::printf("%-8d %6d %9.1f %9.1f %9.1f %21s %21s %9.3f\n", channels, rounds, importMs.median, walkMs.median,
                    rootMs.median, walkRatio, rootRatio, cpu.median);
        if (channels == 1000) {
            importOf1000 = importMs.median;
        } else if (importOf1000 > 0) {
            std::printf("import time for 10 times the channels: %.2f times\n", importMs.median / importOf1000);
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
    const std::vector<sStartupProgram> programs{{"Kelvarro", WindowsPathOfBuildFile(KELVARRO_EXE_PATH), "TFMain"}};
    const sStartupProgram peer{"bare window", WindowsPathOfBuildFile(BARE_WINDOW_EXE_PATH), "KelvarroBareWindow"};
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
