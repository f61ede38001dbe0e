// Peak memory of kelvarro-cli reading a registry export (a program, not a
// test): for scans of 1,000, 10,000 and 100,000 channels in the form regedit
// writes (UTF-16LE), a real `kelvarro-cli --reg FILE export tpl -o FILE` run
// in a child process. Prints the file's size, the size of the channel model
// the scan makes (heap bytes it holds, measured in this process), the child's
// peak resident memory and wall time, and the peak's ratio to the file's
// size. The goal: a peak of at most twice the file's size plus the model,
// above what the program takes before it reads anything.
//   kelvarro_cli_memory_bench [CHANNELS...]
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "channellist/bytesource.h"
#include "channellist/channellist.h"
#include "channellist/viewer/regfile.h"
#include "channellist/viewer/viewerimport.h"

namespace {

const char* const kTv = "HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV";

std::string Hex(uint32_t number)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08x", number);
    return text;
}

// One network; 8 channels on each transponder, names of 12 to 20 characters.
std::string ScanText(int channels)
{
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n[" + std::string(kTv) + "]\r\n\r\n";
    for (int i = 0; i < channels; ++i) {
        const uint32_t frequency = 114000000u + static_cast<uint32_t>(i / 8 % 800) * 1000000u;
        text += "[" + std::string(kTv) + "\\" + std::to_string(i) + "]\r\n\"SVC_NAME\"=\"Programm " +
                std::to_string(i * 7919 % 100000) + (i % 3 == 0 ? " Regional" : "") + "\"\r\n" +
                "\"CHANNEL_NUMBER\"=dword:" + Hex(static_cast<uint32_t>(i + 1)) +
                "\r\n\"FREQUENCY\"=dword:" + Hex(frequency) + "\r\n\"DUMMY5\"=dword:" + Hex(6900000) +
                "\r\n\"BANDWIDTH\"=dword:" + Hex(8000000) +
                "\r\n\"INPUT\"=dword:" + Hex(static_cast<uint32_t>(4 + i % 2)) +
                "\r\n\"SCRAMBLED\"=dword:" + Hex(static_cast<uint32_t>(i % 5 == 0)) +
                "\r\n\"NETWORK_ID\"=dword:" + Hex(1234) +
                "\r\n\"NETWORK_NAME\"=\"Kabel Deutschland\"\r\n\"AIR_MODE\"=dword:00000003\r\n\r\n";
    }
    return text;
}

std::string Utf16File(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + ascii.size() * 2);
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

struct sHeld {
    double keys = 0;  // MB the key tree read from the file holds
    double model = 0; // MB the channel model holds once the keys are gone
};

// Bytes the heap has handed out, mapped blocks included.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap bytes of the key tree and of the channel model the file makes.
sHeld HeldBytes(std::string file)
{
    sHeld held;
    cMemoryByteSource source(std::move(file));
    const std::size_t before = HeapInUse();
    cChannelList list;
    {
        cRegFileKeys keys;
        sRegFileReport report;
        sRegFileError error;
        if (!ReadRegFile(source, sRegFileOptions{}, keys, report, error)) {
            std::fprintf(stderr, "the scan could not be read: line %d: %s\n", error.line, error.text.c_str());
            std::exit(1);
        }
        held.keys = static_cast<double>(HeapInUse() - before) / 1e6;
        if (!ImportViewerScan(list, keys)) {
            std::fprintf(stderr, "the scan holds no channel\n");
            std::exit(1);
        }
    }
    held.model = static_cast<double>(HeapInUse() - before) / 1e6;
    return held;
}

struct sChildRun {
    int status = -1;
    long peakKiB = 0;
    double seconds = 0;
};

sChildRun RunCli(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(KELVARRO_CLI_PATH));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    sChildRun run;
    const auto start = std::chrono::steady_clock::now();
    // A forked child counts the parent's pages as its own until it runs the
    // program: the parent holds no file then, and gives back what it freed.
    malloc_trim(0);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr) {
            _exit(126);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    rusage usage{};
    if (child < 0 || wait4(child, &run.status, 0, &usage) != child) {
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::atoi(argv[i]));
    }
    if (counts.empty()) {
        counts = {1000, 10000, 100000};
    }
    char folder[] = "/tmp/kelvarro-memory-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string scanPath = std::string(folder) + "/scan.reg";
    const std::string outputPath = std::string(folder) + "/scan.tpl";
    // What the program takes before it reads anything.
    const double program = static_cast<double>(RunCli({"--help"}).peakKiB) * 1024 / 1e6;
    std::printf("kelvarro-cli --help (the program itself): peak %.1f MB\n", program);
    std::printf("bound: the program + twice the file + the model; keys: the key tree read from the file\n");
    std::printf("%9s %8s %8s %8s %8s %8s %8s %10s\n", "channels", "file MB", "keys MB", "model MB", "peak MB",
                "bound MB", "seconds", "peak/file");
    for (const int count : counts) {
        double fileMb = 0;
        {
            const std::string file = Utf16File(ScanText(count));
            std::FILE* out = std::fopen(scanPath.c_str(), "wb");
            if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
                std::fclose(out) != 0) {
                std::fprintf(stderr, "%s could not be written\n", scanPath.c_str());
                return 1;
            }
            fileMb = static_cast<double>(file.size()) / 1e6;
        }
        const sChildRun run = RunCli({"--reg", scanPath, "export", "tpl", "-o", outputPath});
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
            std::fprintf(stderr, "kelvarro-cli failed (status %d)\n", run.status);
            return 1;
        }
        const sHeld held = HeldBytes(Utf16File(ScanText(count)));
        const double peak = static_cast<double>(run.peakKiB) * 1024 / 1e6;
        std::printf("%9d %8.1f %8.1f %8.1f %8.1f %8.1f %8.2f %10.2f\n", count, fileMb, held.keys, held.model, peak,
                    program + 2 * fileMb + held.model, run.seconds, peak / fileMb);
    }
    std::remove(scanPath.c_str());
    std::remove(outputPath.c_str());
    rmdir(folder);
    return 0;
}
