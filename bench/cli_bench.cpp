// Benchmark of kelvarro-cli's whole conversion (a program, not a test; Linux):
// for scans of 1,000, 10,000 and 100,000 channels, a registry export as
// regedit writes it (UTF-16) is converted to each format by the real program,
// in a process of its own, beside dvb-format-convert -I dvbv5 -O dvbv5 on the
// same channels' dvbv5 channel file. Prints the wall time and the peak memory
// (the child's maximum resident set) of each, best of three runs.
//   kelvarro_cli_bench [channels...]
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One network of 150 transponders (a FireDTV list's most), names with a
// letter outside ASCII, every 7th channel a radio channel.
std::string ScanFile(unsigned channels)
{
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
    char entry[1024];
    for (unsigned i = 0; i < channels; ++i) {
        const bool radio = i % 7 == 6;
        const unsigned frequency = 114000000u + (i % 150) * 8000000u;
        std::snprintf(
            entry, sizeof entry,
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\%s\\%u]\r\n\"SVC_NAME\"=\"Kan\xC3\xA4l %u\"\r\n"
            "\"CHANNEL_NUMBER\"=dword:%08x\r\n\"FREQUENCY\"=dword:%08x\r\n\"DUMMY5\"=dword:00694920\r\n"
            "\"BANDWIDTH\"=dword:007a1200\r\n\"INPUT\"=dword:00000004\r\n\"SCRAMBLED\"=dword:%08x\r\n"
            "\"NETWORK_ID\"=dword:000004d2\r\n\"NETWORK_NAME\"=\"Kabel Net\"\r\n\"AIR_MODE\"=dword:00000003\r\n"
            "\r\n",
            radio ? "CHANNEL_RADIO" : "CHANNEL_TV", i, i, i + 1, frequency, i % 3 == 0 ? 1u : 0u);
        text += entry;
    }
    // UTF-16LE with its byte order mark, from the UTF-8 above (the only
    // letter outside ASCII is U+00E4).
    std::string bytes = "\xFF\xFE";
    bytes.reserve(text.size() * 2 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xC3) {
            bytes += static_cast<char>(0xE4);
            bytes += '\0';
            ++i;
            continue;
        }
        bytes += text[i];
        bytes += '\0';
    }
    return bytes;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

struct sRun {
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
};

// Runs the program in a child process, its output to /dev/null.
sRun RunChild(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::fflush(stdout); // or the child's copy of the buffer is written too
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    sRun run;
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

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
        std::FILE* probe = std::fopen(channelFile.c_str(), "rb");
        std::size_t channelBytes = 0;
        if (probe != nullptr) {
            std::fseek(probe, 0, SEEK_END);
            channelBytes = static_cast<std::size_t>(std::ftell(probe));
            std::fclose(probe);
        }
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
