// Times the four writers on a realistic scan: a few networks of about 50
// transponders each, 1,000 and 10,000 channels, written into a temp folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>

#include "channellist/channellist.h"
#include "channellist/fileoutput/filewriter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kNetworks = 4;
constexpr int32_t kStreamsPerNetwork = 50;

void Fill(cChannelList& list, int32_t channels)
{
    list.Clear();
    for (int32_t i = 0; i < channels; ++i) {
        const int32_t network = i % kNetworks;
        const int32_t stream = (i / kNetworks) % kStreamsPerNetwork;
        const int32_t number = (i * 7919) % channels + 1; // numbers arrive in no order
        list.AddChannel(1000 + network, "Cable network " + std::to_string(network), 3, 306000000 + stream * 8000000,
                        static_cast<uint8_t>(2 + stream % 5), 6900000 - (stream % 3) * 25000, 8000000,
                        "Service " + std::to_string(number), number, i % 3 == 0, i % 8 == 0);
    }
}

// Runs the step for at least 0.5 s (and 5 runs); returns the best time of
// one run in seconds, the figure least disturbed by other work on the machine.
double Time(const std::function<bool()>& step, bool& ok)
{
    std::chrono::duration<double> best{1e9};
    std::chrono::duration<double> total{};
    int runs = 0;
    while (total.count() < 0.5 || runs < 5) {
        const auto start = Clock::now();
        ok = step() && ok;
        const std::chrono::duration<double> elapsed = Clock::now() - start;
        best = std::min(best, elapsed);
        total += elapsed;
        ++runs;
    }
    return best.count();
}

} // namespace

int main()
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "kelvarro-bench";
    fs::create_directories(folder);
    const auto file = [&folder](const char* name) { return (folder / name).string(); };

    std::printf("%-8s %-28s %12s %14s\n", "channels", "step", "best ms/run", "us per channel");
    bool ok = true;
    for (int32_t channels : {1000, 10000}) {
        cChannelList list;
        const double fill = Time(
            [&] {
                Fill(list, channels);
                return true;
            },
            ok);
        std::printf("%-8d %-28s %12.3f %14.3f\n", channels, "fill model (AddChannel)", fill * 1e3,
                    fill * 1e6 / channels);

        // The three network writers write every network, so each run covers all channels.
        const auto everyNetwork = [&list](const std::function<bool(cNetwork&)>& write) {
            bool all = true;
            for (unsigned n = 0; n < list.GetNetworkCount(); ++n) {
                all = write(*list.GetNetwork(n)) && all;
            }
            return all;
        };
        const sAnsiCodePage codePage; // the file names here are plain
        const struct {
            const char* name;
            std::string path;
            unsigned files; // files written per run
            std::function<bool()> write;
        } writers[] = {
            {"WriteCnoTransponderList", file("bench.TPL"), list.GetNetworkCount(),
             [&] {
                 return everyNetwork([&](cNetwork& network) {
                     return network.WriteCnoTransponderList(file("bench.TPL"), "Anysee viewer", "1.00",
                                                            network.GetName(), network.GetNetworkId());
                 });
             }},
            {"WriteFireDtvRegFile", file("bench.reg"), list.GetNetworkCount(),
             [&] {
                 return everyNetwork([&](cNetwork& network) {
                     return network.WriteFireDtvRegFile(file("bench.reg"), "Anysee viewer", "1.00", network.GetName(),
                                                        network.GetNetworkId());
                 });
             }},
            {"WriteDvbLogicIni", file("bench.ini"), list.GetNetworkCount(),
             [&] {
                 return everyNetwork([&](cNetwork& network) {
                     return network.WriteDvbLogicIni(file("bench.ini"), "Anysee viewer", "1.00", network.GetName(),
                                                     network.GetNetworkId(), codePage);
                 });
             }},
            {"WriteCsvFile", file("bench.csv"), 1, [&] { return list.WriteCsvFile(file("bench.csv")); }},
        };
        for (const auto& writer : writers) {
            const double seconds = Time(writer.write, ok);
            std::printf("%-8d %-28s %12.3f %14.3f\n", channels, writer.name, seconds * 1e3, seconds * 1e6 / channels);
            // The share of the safe file output (temporary file, flush, swap): the
            // last file written, put out again as often as a run writes files.
            std::ifstream in(writer.path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const double output = Time(
                [&] {
                    bool all = true;
                    for (unsigned n = 0; n < writer.files; ++n) {
                        all = WriteFileReplacing(writer.path, bytes) && all;
                    }
                    return all;
                },
                ok);
            std::printf("%-8d   %-26s %12.3f %14.3f\n", channels, "of which file output", output * 1e3,
                        output * 1e6 / channels);
        }
    }
    std::error_code error;
    fs::remove_all(folder, error);
    if (!ok) {
        std::fprintf(stderr, "a writer failed\n");
        return 1;
    }
    return 0;
}
