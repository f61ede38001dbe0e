#include "cli/outputfolders.h"

#include <algorithm>

#include "cli/outputpaths.h"

cOutputFolders::~cOutputFolders()
{
    if (!environment.removeEmptyFolder) {
        return;
    }
    // The deepest first: a folder is empty only once those below it are gone.
    // Removing is a courtesy to the user; the run's message has been told.
    try {
        for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
            environment.removeEmptyFolder(*folder);
        }
    } catch (...) {
    }
}

bool cOutputFolders::Make(const std::string& folder)
{
    // What is missing now is what this run makes.
    std::vector<std::string> missing;
    for (const std::string& above : FolderChain(folder)) {
        if (!environment.pathExists(above) && std::find(made.begin(), made.end(), above) == made.end()) {
            missing.push_back(above);
        }
    }
    const bool madeAll = environment.makeFolders(folder);
    // A failure may leave the upper ones made.
    for (const std::string& one : missing) {
        if (madeAll || environment.pathExists(one)) {
            made.push_back(one);
        }
    }
    return madeAll;
}
