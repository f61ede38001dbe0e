// Names and folders on the machine's file system, for --output-dir.
#pragma once

#include <string>

// True when anything has that name: a file, a folder, a link (dangling too).
bool PathExists(const std::string& path);

// Makes a folder and the missing folders above it, as mkdir -p does.
bool MakeFolders(const std::string& path);

// Removes the folder if it is empty (a folder that holds anything stays).
bool RemoveEmptyFolder(const std::string& path);
