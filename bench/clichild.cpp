/*
 * Builds a synthetic registry export in memory, moves files to and from disk, and times a program
 * in a forked child. The functions share no state, and failures come back as false, 0 or a default
 * sRun.
 */
#include "bench/clichild.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

std::string ScanFile(unsigned channels)
{
    std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
    char entry[1024];
    for (unsigned i = 0; i < channels; ++i) {
        const bool radio = i % 7 == 6;
        // Repeats after 150 channels: i = 149 gives 1306000000, which still fits 32 bits, and i =
        // 150 is back at 114000000.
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
    // UTF-16LE from the UTF-8 above (the only letter outside ASCII is U+00E4).
    std::string bytes = "\xFF\xFE";
    bytes.reserve(text.size() * 2 + 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xC3) {
            bytes += static_cast<char>(0xE4);
            bytes += '\0';
            // Skips the second UTF-8 byte (0xA4), since both bytes became one UTF-16 unit.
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
    // fclose comes first so the file is closed even after a short write; it also reports a failed
    // final flush.
    return std::fclose(file) == 0 && ok;
}

std::size_t FileSize(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fclose(file);
    // ftell gives -1 on failure, which ends up as 0 like an empty file.
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

sRun RunChild(const std::vector<std::string>& args, const std::string& output)
{
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        // Borrowed pointers: args must stay unchanged until execv has run.
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::fflush(stdout); // or the child's copy of the buffer is written too
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (std::freopen(output.c_str(), "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr) {
            // _exit leaves the stdio buffers and exit handlers inherited from the parent alone.
            _exit(126);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails; the nonzero status makes run.ok false.
        _exit(127);
    }
    sRun run;
    int status = 0;
    rusage usage{};
    // wait4 reports this child's own usage, so earlier runs don't raise the peak.
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    // A child ended by a signal is not ok, though its time and peak are kept.
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}
