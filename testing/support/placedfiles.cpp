/*
 * Places files for a test and keeps two lists, the files written or tracked and the folders newly
 * made, from which RemoveAll undoes the work. Write and Copy both make the folders first, then
 * track the file, then fill it.
 */
#include "testing/support/placedfiles.h"

#include <windows.h>

#include <algorithm>

#include "testing/support/files.h"
#include "winlib/paths.h"

namespace testsupport {

void PlacedFiles::MakeFoldersFor(const std::string& path)
{
    // From the first folder below the drive ("C:\x") down to the file's own.
    for (std::size_t slash = path.find('\\', 3); slash != std::string::npos; slash = path.find('\\', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // For "C:\a\b\f.txt" this tries "C:\a", then "C:\a\b". Only a folder made here is
        // recorded, so one that existed before is never removed.
        if (!PathExists(folder) && CreateDirectoryA(folder.c_str(), nullptr)) {
            folders.push_back(folder);
        }
    }
}

bool PlacedFiles::Write(const std::string& path, const std::string& content)
{
    MakeFoldersFor(path);
    // Tracked before the write, so that a file left by a failed write is removed too.
    Track(path);
    WriteWholeFile(path, content);
    return ReadWholeFile(path) == content;
}

bool PlacedFiles::Copy(const std::string& from, const std::string& to)
{
    MakeFoldersFor(to);
    Track(to);
    return CopyFileA(from.c_str(), to.c_str(), FALSE) != FALSE;
}

void PlacedFiles::Track(const std::string& path)
{
    if (std::find(files.begin(), files.end(), path) == files.end()) {
        files.push_back(path);
    }
}

void PlacedFiles::Remove(const std::string& path)
{
    // DeleteFileA refuses a read-only file.
    SetReadOnly(path, false);
    DeleteFileA(path.c_str());
}

void PlacedFiles::RemoveAll()
{
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        Remove(*it);
    }
    files.clear();
    // Parents were recorded before their children, and RemoveDirectoryA takes only empty folders,
    // hence the reverse order.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        RemoveDirectoryA(it->c_str());
    }
    folders.clear();
}

std::string ShellFolder(int csidl)
{
    return winlib::ShellFolderPath(csidl).value_or(std::string());
}

} // namespace testsupport
