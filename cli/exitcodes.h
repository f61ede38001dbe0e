// What a run of kelvarro-cli ends with.
#pragma once

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1; // the import or a write failed, or a format refused the scan
constexpr int kExitUsage = 2;   // the command line is wrong
