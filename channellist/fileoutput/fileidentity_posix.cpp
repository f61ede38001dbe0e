/*
 * Reduces a path to device, inode and name by following its links, then asking stat about the
 * target, or about the target's folder when the target is missing.
 */
#include "channellist/fileoutput/fileidentity.h"
#include "channellist/fileoutput/posixpaths.h"

#include <cerrno>

#include <sys/stat.h>

std::optional<sFileIdentity> IdentifyFile(const std::string& path)
{
    std::string target;
    if (!FollowLinks(path, target)) {
        return std::nullopt;
    }
    struct stat info;
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode)) {
            return std::nullopt;
        }
        return sFileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), std::string()};
    }
    // Only a missing target falls back to its folder; other errors give no identity.
    if (errno != ENOENT) {
        return std::nullopt;
    }
    struct stat folder;
    if (::stat(FolderOf(target).c_str(), &folder) != 0) {
        return std::nullopt;
    }
    // Two missing files in one folder share device and inode, so the name tells them apart.
    return sFileIdentity{static_cast<uint64_t>(folder.st_dev), static_cast<uint64_t>(folder.st_ino), NameOf(target)};
}
