/*
 * Creates a uniquely named folder in the constructor, builds paths and writes files below it, and
 * deletes the whole tree in the destructor. The stored path is set once and serves all other
 * methods.
 */
#include "testing/support/tempfolder.h"

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>

#include "testing/support/files.h"

namespace fs = std::filesystem;

namespace testsupport {

TempFolder::TempFolder()
{
    // Several test programs may run side by side: a random name, tried until one is new.
    std::mt19937_64 random(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           std::random_device{}());
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("kelvarro-test-" + std::to_string(random()));
        std::error_code error;
        // False without an exception both when the name is taken and when creation fails; either
        // way another random name is tried, up to 100 times.
        if (fs::create_directory(candidate, error)) {
            path = candidate.string();
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder below " + base.string());
}

TempFolder::~TempFolder()
{
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(path, error)) {
        // Windows refuses to delete read-only files, so the state is cleared throughout the tree
        // before remove_all.
        SetReadOnly(entry.path().string(), false);
    }
    fs::remove_all(path, error);
}

std::string TempFolder::File(const std::string& name) const
{
    // An absolute name would replace the folder instead of being appended to it, so names must be
    // relative.
    return (fs::path(path) / name).string();
}

std::string TempFolder::Write(const std::string& name, const std::string& content) const
{
    const std::string file = File(name);
    WriteWholeFile(file, content);
    return file;
}

unsigned TempFolder::EntryCount() const
{
    unsigned count = 0;
    // Counts direct entries only: a subfolder is one entry, whatever it holds.
    for (auto it = fs::directory_iterator(path); it != fs::directory_iterator(); ++it) {
        ++count;
    }
    return count;
}

} // namespace testsupport
