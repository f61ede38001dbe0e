// Start-up time of Kelvarro.exe against a bare window that loads the same
// system DLLs: the time from process creation until the program's main window
// is visible, all programs started in turns in one run.
#pragma once

#include <string>
#include <vector>

struct sStartupProgram {
    std::string name;        // as printed
    std::string path;        // Windows path of the executable
    std::string windowClass; // class of the main window whose showing ends the measurement
};

// Starts each program `rounds` times, in turns (after one start of each that
// is not counted), closes its window each time, and prints the median and
// the mean of each and the ratio of each median to the peer's. False when a
// program could not be started or showed no window.
bool RunStartupBenchmark(const std::vector<sStartupProgram>& programs, const sStartupProgram& peer, int rounds);
