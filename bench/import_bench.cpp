// Windows benchmark (a program, not a test): named measurements, run one
// after the other; give names on the command line to run only those.
//
//   import   fills HKLM\SOFTWARE\anysee\anysee-T\CHANNEL_TV (32-bit view) with
//            1,000 and 10,000 channel keys, times cChannelList::LoadFromViewer
//            against a bare walk of the same keys in this process (runs
//            alternating, best of N), prints both and their ratio, and
//            removes the keys again. It refuses to run where a Viewer scan
//            (HKLM\SOFTWARE\anysee) exists, so that a real scan is never touched.
#include "channellist/channellist.h"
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

// The registry work the import cannot avoid: list the channel keys, open each
// from the root (as the import does), one RegQueryValueExA per value into a
// fixed buffer, close. Returns the number of keys read.
int BareWalk(const char* parentPath)
{
    static const char* const kValues[] = {"SVC_NAME", "CHANNEL_NUMBER", "FREQUENCY",  "DUMMY5",       "BANDWIDTH",
                                          "INPUT",    "SCRAMBLED",      "NETWORK_ID", "NETWORK_NAME", "AIR_MODE"};
    std::vector<std::string> names;
    {
        winlib::RegistryKeyHandle parent;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, parentPath, 0, KEY_READ | kView, parent.Receive()) != ERROR_SUCCESS) {
            return 0;
        }
        char name[256];
        for (DWORD index = 0;; ++index) {
            DWORD length = sizeof(name);
            if (RegEnumKeyExA(parent.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS) {
                break;
            }
            names.emplace_back(name, length);
        }
    }
    int read = 0;
    BYTE buffer[512];
    for (const std::string& name : names) {
        const std::string path = std::string(parentPath) + "\\" + name;
        winlib::RegistryKeyHandle key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | kView, key.Receive()) != ERROR_SUCCESS) {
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

// Wall-clock and processor seconds of one step.
struct sTimes {
    double wall = 1e9;
    double cpu = 1e9;
};

void TimeBest(const std::function<void()>& step, sTimes& best)
{
    const double cpuStart = ThreadCpuSeconds();
    const auto start = Clock::now();
    step();
    best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - start).count());
    best.cpu = std::min(best.cpu, ThreadCpuSeconds() - cpuStart);
}

// LoadFromViewer against the bare walk, for 1,000 and 10,000 channels.
bool MeasureImport()
{
    if (KeyExists(kScanRoot)) {
        std::fprintf(stderr, "HKLM\\%s exists (32-bit view): a Viewer scan is installed; not touching it\n", kScanRoot);
        return false;
    }
    // Best of the runs; "cpu" is this thread's processor time.
    std::printf("%-8s %4s %11s %11s %7s %11s %11s %7s\n", "channels", "runs", "import ms", "walk ms", "ratio",
                "import cpu", "walk cpu", "ratio");
    bool ok = true;
    double importOf1000 = 0;
    for (const int channels : {1000, 10000}) {
        if (!FillScan(channels)) {
            std::fprintf(stderr, "could not write %d channel keys\n", channels);
            RemoveScan();
            return false;
        }
        const int runs = channels <= 1000 ? 9 : 5;
        sTimes import;
        sTimes walk;
        for (int run = 0; run < runs; ++run) {
            cChannelList list;
            bool loaded = false;
            TimeBest([&] { loaded = list.LoadFromViewer(); }, import);
            int walked = 0;
            TimeBest([&] { walked = BareWalk(kViewerTvKey) + BareWalk(kViewerRadioKey); }, walk);
            if (!loaded || list.GetChannelCount() != static_cast<unsigned>(channels) || walked != channels) {
                std::fprintf(stderr, "run %d: imported %u, walked %d of %d channels\n", run, list.GetChannelCount(),
                             walked, channels);
                ok = false;
            }
        }
        std::printf("%-8d %4d %11.1f %11.1f %7.3f %11.1f %11.1f %7.3f\n", channels, runs, import.wall * 1e3,
                    walk.wall * 1e3, import.wall / walk.wall, import.cpu * 1e3, walk.cpu * 1e3,
                    walk.cpu > 0 ? import.cpu / walk.cpu : 0.0);
        if (channels == 1000) {
            importOf1000 = import.wall;
        } else {
            std::printf("import time for 10 times the channels: %.2f times\n", import.wall / importOf1000);
        }
        if (!RemoveScan()) {
            std::fprintf(stderr, "could not remove HKLM\\%s\n", kScanRoot);
            return false;
        }
    }
    return ok;
}

struct sMeasurement {
    const char* name;
    bool (*run)();
};

// One line per measurement; a new one is a function and a line here.
const sMeasurement kMeasurements[] = {
    {"import", MeasureImport},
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
