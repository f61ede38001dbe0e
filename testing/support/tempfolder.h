// A fresh folder of its own below the system's temporary folder for a test,
// removed with everything in it (read-only files too) when the object ends.
#pragma once

#include <string>

namespace testsupport {

class TempFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    // The path of a file in this folder.
    std::string File(const std::string& name) const;
    // Writes content (bytes as they are) into the named file; returns its path.
    std::string Write(const std::string& name, const std::string& content) const;
    // Number of entries in the folder (to see that no temporary file stayed).
    unsigned EntryCount() const;

private:
    std::string path;
};

} // namespace testsupport
