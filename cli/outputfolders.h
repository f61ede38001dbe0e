// The folders a run makes for the files of --output-dir.
#pragma once

#include <string>
#include <vector>

#include "cli/clienvironment.h"

// Makes folders and, unless the run's files were put in place, removes the
// ones it made again when it goes: a run that fails leaves no new folder
// behind. Only empty folders go, and never one that was there before.
class cOutputFolders {
public:
    explicit cOutputFolders(const sCliEnvironment& environment_) : environment(environment_) {}
    ~cOutputFolders();
    cOutputFolders(const cOutputFolders&) = delete;
    cOutputFolders& operator=(const cOutputFolders&) = delete;

    // Makes the folder and the missing folders above it; false when it
    // cannot be made.
    bool Make(const std::string& folder);
    // The files are in place: every folder made stays.
    void Keep() { made.clear(); }

private:
    const sCliEnvironment& environment;
    std::vector<std::string> made; // a folder always after the one above it
};
