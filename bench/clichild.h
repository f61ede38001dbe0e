// What the benchmarks of kelvarro-cli share (Linux): the registry export they
// convert, and a run of a program in a child process of its own.
#pragma once

#include <string>
#include <vector>

// A registry export as regedit writes it (UTF-16LE with its byte order
// mark) of `channels` channels in one network of 150 transponders (a FireDTV
// list's most), names with a letter outside ASCII, every 7th channel a radio
// channel.
std::string ScanFile(unsigned channels);

bool WriteFile(const std::string& path, const std::string& bytes);
// The size of a file, 0 when it cannot be read.
std::size_t FileSize(const std::string& path);

struct sRun {
    bool ok = false;
    double seconds = 0;
    long peakKb = 0; // the child's maximum resident set
};

// Runs `args[0]` with `args` in a child process, its standard output to
// `output` (/dev/null by default) and its standard error to /dev/null.
sRun RunChild(const std::vector<std::string>& args, const std::string& output = "/dev/null");
