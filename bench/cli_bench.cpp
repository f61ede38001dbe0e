// Benchmark of kelvarro-cli's whole conversion (a program, not a test; Linux):
// for scans of 1,000, 10,000 and 100,000 channels, a registry export as
// regedit writes it (UTF-16) is converted to each format by the real program,
// in a process of its own, beside dvb-format-convert -I dvbv5 -O dvbv5 on the
// same channels' dvbv5 channel file. Prints the wall time and the peak memory
// (the child's maximum resident set) of each, best of three runs.
//   kelvarro_cli_bench [channels...]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/clichild.h"

namespace {

sRun BestOfThree(const std::vector<std::string>& args)
{
    sRun best;
    for (int round = 0; round < 3; ++round) {
        const sRun run = RunChild(args);
        if (!run.ok) {
            return run;
        }
        if (!best.ok || run.seconds < best.seconds) {
            best = run;
        }
    }
    return best;
}

void Print(const char* what, unsigned channels, std::size_t inputBytes, const sRun& run)
{
    if (!run.ok) {
        std::printf("%-36s %7u  failed\n", what, channels);
        return;
    }
    const double input = static_cast<double>(inputBytes);
    const double peak = static_cast<double>(run.peakKb) * 1024.0;
    std::printf("%-36s %7u %9.1f MB %9.3f s %9.1f MB  %5.1f x input\n", what, channels, input / 1e6, run.seconds,
                peak / 1048576.0, peak / input);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<unsigned> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.push_back(static_cast<unsigned>(std::strtoul(argv[i], nullptr, 10)));
    }
    if (sizes.empty()) {
        sizes = {1000, 10000, 100000};
    }
    const std::string cli = KELVARRO_CLI_PATH;
    const std::string converter = "/usr/bin/dvb-format-convert";
    char folderTemplate[] = "/tmp/kelvarro-cli-bench-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (folder == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = folder;
    std::printf("%-36s %7s %12s %11s %12s\n", "conversion", "chans", "input", "wall", "peak memory");
    const char* const formats[] = {"tpl", "reg", "ini", "csv", "dvbv5", "dvbv5-channels", "channels"};
    for (const unsigned channels : sizes) {
        const std::string scan = dir + "/scan.reg";
        const std::string scanBytes = ScanFile(channels);
        if (!WriteFile(scan, scanBytes)) {
            std::perror("scan.reg");
            return 1;
        }
        for (const char* format : formats) {
            const std::string what = std::string("kelvarro-cli .reg -> ") + format;
            Print(what.c_str(), channels, scanBytes.size(),
                  BestOfThree({cli, "--reg", scan, "export", format, "-o", dir + "/out." + format}));
        }
        // The same channels as a dvbv5 channel file, through the dvbv5 library's converter.
        const std::string channelFile = dir + "/out.dvbv5-channels";
        const std::size_t channelBytes = FileSize(channelFile);
        Print("dvb-format-convert dvbv5->dvbv5", channels, channelBytes,
              BestOfThree({converter, "-I", "dvbv5", "-O", "dvbv5", channelFile, dir + "/converted.conf"}));
        std::printf("\n");
    }
    for (const char* name : {"scan.reg", "converted.conf", "out.tpl", "out.reg", "out.ini", "out.csv", "out.dvbv5",
                             "out.dvbv5-channels", "out.channels"}) {
        std::remove((dir + "/" + name).c_str());
    }
    rmdir(folder);
    return 0;
}
