#include "cli/systemfolders.h"

#include <cerrno>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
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

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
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

bool IsSeparator(char c)
{
    return c == '/';
}
#endif

} // namespace

bool PathExists(const std::string& path)
{
    return Exists(path);
}

// Each missing folder of the path from the top down.
bool MakeFolders(const std::string& path)
{
    for (std::size_t end = 1; end <= path.size(); ++end) {
        if ((end == path.size() || IsSeparator(path[end])) && !IsSeparator(path[end - 1]) &&
            !MakeFolder(path.substr(0, end)) && (end == path.size() || !Exists(path.substr(0, end)))) {
            return false;
        }
    }
    return true;
}
