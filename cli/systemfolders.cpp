#include "cli/systemfolders.h"

#include <cerrno>

#include "cli/outputpaths.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeFolder(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool RemoveFolder(const std::string& path)
{
    return RemoveDirectoryA(path.c_str()) != 0;
}
#else
bool Exists(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

bool MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

bool RemoveFolder(const std::string& path)
{
    return rmdir(path.c_str()) == 0;
}
#endif

} // namespace

bool PathExists(const std::string& path)
{
    return Exists(path);
}

// Each missing folder of the path from the top down. One above that cannot
// be made may be there all the same (a drive, a share, a folder without the
// right to list it).
bool MakeFolders(const std::string& path)
{
    for (const std::string& folder : FolderChain(path)) {
        if (!MakeFolder(folder) && (folder.size() == path.size() || !Exists(folder))) {
            return false;
        }
    }
    return true;
}

// Both systems refuse to remove a folder that holds anything.
bool RemoveEmptyFolder(const std::string& path)
{
    return RemoveFolder(path);
}
