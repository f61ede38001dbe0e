// Start-up time of Kelvarro.exe against a bare window that loads the same
// system DLLs: the time from process creation until the program's main window
// is visible with a child control, and until it has every control of its
// design, all programs started in turns in one run.
#pragma once

#include <string>
#include <vector>

struct sStartupProgram {
    std::string name;        // as printed
    std::string path;        // Windows path of the executable
    std::string windowClass; // class of the main window whose showing ends the measurement
    int controls = 1;        // child windows of the main window once it is complete
};

// Starts each program `rounds` times, in turns (after one start of each that
// is not counted), closes its window each time, and prints the median and
// the mean of each, the ratio of each median to the peer's shown window and
// the median of the rounds' ratios (each start against the peer's start of
// the same round) with their middle half, for the window shown and for the
// window complete. False when a
// program could not be started or showed no window.
bool RunStartupBenchmark(const std::vector<sStartupProgram>& programs, const sStartupProgram& peer, int rounds);
