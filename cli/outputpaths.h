// Paths of the files a run writes: joined, cut at their folders, and the
// folders above them, with the system's separators ('/', and '\' on Windows).
#pragma once

#include <string>
#include <vector>

bool IsPathSeparator(char c);

// The name in the folder: "DIR/name" ("DIR/" keeps its separator).
std::string JoinPath(const std::string& folder, const std::string& name);

// The folder a path names its file in ("." for none).
std::string ParentFolder(const std::string& path);

// The folders a folder's path passes through, from the top down, the folder
// itself last: "a/b/c" gives "a", "a/b", "a/b/c"; "/srv/x" gives "/srv",
// "/srv/x". Repeated separators name no folder of their own.
std::vector<std::string> FolderChain(const std::string& path);
