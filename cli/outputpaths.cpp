/*
 * Cuts and joins paths as plain text, without asking the file system.
 */
#include "cli/outputpaths.h"

bool IsPathSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    if (folder.empty() || IsPathSeparator(folder.back())) {
        return folder + name;
    }
    return folder + "/" + name;
}

std::string ParentFolder(const std::string& path)
{
    std::size_t slash = std::string::npos;
    for (std::size_t at = 0; at < path.size(); ++at) {
        slash = IsPathSeparator(path[at]) ? at : slash;
    }
    // "scan.conf" gives ".", "/scan.conf" gives "/" and "a/b/scan.conf" gives "a/b".
    return slash == std::string::npos ? std::string(".") : slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::vector<std::string> FolderChain(const std::string& path)
{
    std::vector<std::string> chain;
    for (std::size_t end = 1; end <= path.size(); ++end) {
        // A folder ends where a separator or the end follows a character that is none: "a//b"
        // gives "a" and "a//b", "a/" only "a".
        if ((end == path.size() || IsPathSeparator(path[end])) && !IsPathSeparator(path[end - 1])) {
            chain.push_back(path.substr(0, end));
        }
    }
    return chain;
}
