// Paths and errors of the POSIX file output and file identities.
#pragma once

#include <string>

// The path a write to `path` lands on: symbolic links followed one after the
// other, also the last one when its target does not exist yet. False with
// errno set (ELOOP after 40 links, or the error of reading a link).
bool FollowLinks(const std::string& path, std::string& target);

// The folder a path's last part is in ("." for a bare name).
std::string FolderOf(const std::string& path);

// The last part of a path.
std::string NameOf(const std::string& path);

// The system's words for an errno value.
std::string ErrorText(int error);
