// kelvarro-cli beside its floor and its peer (a program, not a test; Linux):
// for scans of 1,000, 10,000 and 100,000 channels, in one run and in turns,
//   - iconv -f UTF-16 -t UTF-8 on the registry export (the floor: a decode of
//     the file, nothing parsed), output to /dev/null;
//   - kelvarro-cli --reg on the export to csv and to dvbv5-channels;
//   - dvb-format-convert -I dvbv5 -O dvbv5 on the dvbv5 channel file that run
//     wrote (the peer), and kelvarro-cli --dvbv5 on the same file to
//     dvbv5-channels.
// Each program in a child process of its own; the best wall time of the
// rounds, each beside the floor (the export's rows) or the peer (the dvbv5
// rows), and the peak memory (maximum resident set) beside the input's size;
// this process is kept small while they run, as a child's peak starts from it.
// Goals: csv within 2x the floor, dvbv5-channels within 3x, the dvbv5 rewrite
// at most 0.5x the peer, peak memory within 1.3x the input.
//   kelvarro_cli_floor_bench [--rounds N] [--cli PATH] [--before PATH] [channels...]
// --cli: another build of kelvarro-cli measured in place of this one's;
// --before: a second build (the one before a change) whose three
// conversions run in the same rounds, printed under this one's, "before:".
// The dvbv5 channel file is written by the first build.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/clichild.h"

namespace {

struct sConversion {
    const char* what;
    std::vector<std::string> args;
    std::string output; // the child's standard output
    std::size_t inputBytes = 0;
    sRun best;
};

void Print(const sConversion& conversion, unsigned channels, const sConversion& base, const char* baseName)
{
    if (!conversion.best.ok) {
        std::printf("%-34s %7u  failed\n", conversion.what, channels);
        return;
    }
    const double input = static_cast<double>(conversion.inputBytes);
    const double peak = static_cast<double>(conversion.best.peakKb) * 1024.0;
    char ratio[32] = "";
    if (&conversion != &base && base.best.ok) {
        std::snprintf(ratio, sizeof ratio, "%5.2f x %s", conversion.best.seconds / base.best.seconds, baseName);
    }
    std::printf("%-34s %7u %8.1f MB %8.3f s %-13s %8.1f MB %5.2f x input\n", conversion.what, channels, input / 1e6,
                conversion.best.seconds, ratio, peak / 1048576.0, peak / input);
}

// Every conversion once a round, in turns, so that a busy moment of the
// machine falls on all of them alike; the best of each.
void RunRounds(std::vector<sConversion*> conversions, int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        for (sConversion* conversion : conversions) {
            if (round > 0 && !conversion->best.ok) {
                continue;
            }
            const sRun run = RunChild(conversion->args, conversion->output);
            if (!run.ok) {
                conversion->best = run;
                continue;
            }
            if (round == 0 || run.seconds < conversion->best.seconds) {
                conversion->best = run;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Large blocks always from the system and back to it when freed (no
    // threshold raised by earlier frees): see the export's bytes below.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    int rounds = 5;
    std::string cli = KELVARRO_CLI_PATH;
    std::string before;
    std::vector<unsigned> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
            continue;
        }
        if (std::strcmp(argv[i], "--cli") == 0 && i + 1 < argc) {
            cli = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--before") == 0 && i + 1 < argc) {
            before = argv[++i];
            continue;
        }
        sizes.push_back(static_cast<unsigned>(std::strtoul(argv[i], nullptr, 10)));
    }
    if (sizes.empty()) {
        sizes = {1000, 10000, 100000};
    }
    char folderTemplate[] = "/tmp/kelvarro-cli-floor-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (folder == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = folder;
    const std::string scan = dir + "/scan.reg";
    const std::string channelFile = dir + "/channels.conf";
    std::printf("%s, best of %d rounds\n%-34s %7s %11s %10s %-13s %11s\n", cli.c_str(), rounds, "conversion", "chans",
                "input", "wall", "ratio", "peak memory");
    for (const unsigned channels : sizes) {
        // The export's bytes are let go before any child runs: a child of
        // fork() starts its peak memory at this process's size, which would
        // otherwise be the export's (the children would all seem to need it).
        std::size_t scanSize = 0;
        {
            const std::string scanBytes = ScanFile(channels);
            if (!WriteFile(scan, scanBytes)) {
                std::perror("scan.reg");
                return 1;
            }
            scanSize = scanBytes.size();
        }
        // The dvbv5 channel file the peer and the rewrite read, written once before.
        if (!RunChild({cli, "--reg", scan, "export", "dvbv5-channels", "-o", channelFile}).ok) {
            std::fprintf(stderr, "kelvarro-cli could not write %s\n", channelFile.c_str());
            return 1;
        }
        const std::size_t channelBytes = FileSize(channelFile);
        sConversion floor{"iconv -f UTF-16 -t UTF-8 (floor)",
                          {"/usr/bin/iconv", "-f", "UTF-16", "-t", "UTF-8", scan},
                          "/dev/null",
                          scanSize,
                          {}};
        sConversion csv{
            ".reg -> csv", {cli, "--reg", scan, "export", "csv", "-o", dir + "/out.csv"}, "/dev/null", scanSize, {}};
        sConversion channelsOut{".reg -> dvbv5-channels",
                                {cli, "--reg", scan, "export", "dvbv5-channels", "-o", dir + "/out.conf"},
                                "/dev/null",
                                scanSize,
                                {}};
        sConversion peer{
            "dvb-format-convert dvbv5 (peer)",
            {"/usr/bin/dvb-format-convert", "-I", "dvbv5", "-O", "dvbv5", channelFile, dir + "/converted.conf"},
            "/dev/null",
            channelBytes,
            {}};
        sConversion rewrite{"dvbv5 channels -> dvbv5-channels",
                            {cli, "--dvbv5", channelFile, "export", "dvbv5-channels", "-o", dir + "/rewritten.conf"},
                            "/dev/null",
                            channelBytes,
                            {}};
        // The same three conversions by the build before, if given.
        sConversion csvBefore = csv;
        sConversion channelsOutBefore = channelsOut;
        sConversion rewriteBefore = rewrite;
        csvBefore.what = "before: .reg -> csv";
        channelsOutBefore.what = "before: .reg -> dvbv5-channels";
        rewriteBefore.what = "before: dvbv5 -> dvbv5-channels";
        for (sConversion* conversion : {&csvBefore, &channelsOutBefore, &rewriteBefore}) {
            conversion->args[0] = before;
        }
        std::vector<sConversion*> all = {&floor, &csv, &channelsOut, &peer, &rewrite};
        if (!before.empty()) {
            all.insert(all.end(), {&csvBefore, &channelsOutBefore, &rewriteBefore});
        }
        RunRounds(all, rounds);
        for (const sConversion* conversion : {&floor, &csv, &channelsOut}) {
            Print(*conversion, channels, floor, "floor");
        }
        if (!before.empty()) {
            Print(csvBefore, channels, floor, "floor");
            Print(channelsOutBefore, channels, floor, "floor");
        }
        for (const sConversion* conversion : {&peer, &rewrite}) {
            Print(*conversion, channels, peer, "peer");
        }
        if (!before.empty()) {
            Print(rewriteBefore, channels, peer, "peer");
        }
        std::printf("\n");
    }
    for (const char* name : {"scan.reg", "channels.conf", "out.csv", "out.conf", "converted.conf", "rewritten.conf"}) {
        std::remove((dir + "/" + name).c_str());
    }
    rmdir(folder);
    return 0;
}
