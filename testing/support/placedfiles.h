// Files and folders that a Windows test places into the prefix (a CNO.EXE
// below Program Files, a CNO.CNO in the common application data folder, ...)
// and removes again when the object ends: files first, then the folders it
// made, deepest first. Paths are Windows paths.
#pragma once

#include <windows.h>
#include <shlobj.h> // the CSIDL values of ShellFolder

#include <string>
#include <vector>

namespace testsupport {

class PlacedFiles {
public:
    PlacedFiles() = default;
    ~PlacedFiles() { RemoveAll(); }
    PlacedFiles(const PlacedFiles&) = delete;
    PlacedFiles& operator=(const PlacedFiles&) = delete;

    // Writes the bytes to path, making the folders that are missing.
    bool Write(const std::string& path, const std::string& content);
    // Copies a file to path, making the folders that are missing.
    bool Copy(const std::string& from, const std::string& to);
    // A file that something else makes (a log) but the test removes.
    void Track(const std::string& path);
    // Removes one file now (it stays tracked).
    void Remove(const std::string& path);
    void RemoveAll();
    // Makes the folders of path (up to its last separator) that are missing;
    // they are removed again with the files.
    void MakeFoldersFor(const std::string& path);

private:
    std::vector<std::string> files;
    std::vector<std::string> folders;
};

// A shell folder of this process (SHGetFolderPathA); "" when there is none.
std::string ShellFolder(int csidl);

} // namespace testsupport
