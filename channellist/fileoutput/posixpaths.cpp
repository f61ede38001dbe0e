/*
 * Resolves symbolic links step by step and splits paths purely as text at the last slash.
 */
#include "channellist/fileoutput/posixpaths.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As many links as the system itself follows before giving ELOOP.
constexpr int kMostLinks = 40;

bool ReadLink(const std::string& path, std::string& target)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t got = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (got < 0) {
            return false;
        }
        // readlink cuts a long target silently and adds no terminator, so a completely filled
        // buffer counts as possibly cut: a 256-byte target is read again with 512.
        if (static_cast<std::size_t>(got) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(got));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

bool FollowLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int followed = 0;; ++followed) {
        struct stat info;
        // lstat looks at the link itself; stat would follow it and hide that it is one.
        if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return true; // the end of the chain, existing or not
        }
        // Tested once another link is found, so a chain of exactly 40 links still resolves.
        if (followed == kMostLinks) {
            errno = ELOOP;
            return false;
        }
        std::string next;
        if (!ReadLink(target, next)) {
            return false;
        }
        // A relative link is relative to the folder the link is in.
        target = !next.empty() && next[0] == '/' ? next : FolderOf(target) + "/" + next;
    }
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // The root slash is kept: "/a" gives "/", while "/a/b" gives "/a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // A path that ends in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ErrorText(int error)
{
    return std::strerror(error);
}
