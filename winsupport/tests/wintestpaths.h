#pragma once
// Windows paths of the build's files for the tests under Wine, which maps the
// Unix root to drive Z:.
#include <string>

inline std::string WindowsPathOf(const std::string& unixPath) {
  if (unixPath.size() >= 2 && unixPath[1] == ':') return unixPath;  // already a Windows path
  std::string path = "Z:" + unixPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}
