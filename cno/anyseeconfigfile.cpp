#include "cno/anyseeconfigfile.h"

#include <fstream>

cAnyseeConfigFile::cAnyseeConfigFile(const std::string& path) : fileName(path) {}

cAnyseeConfigFile::~cAnyseeConfigFile() = default;

void cAnyseeConfigFile::Read() {
  Clear();
  // Binary mode, so that every platform reads the same bytes; line ends are
  // handled here.
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return;
  std::string line;
  while (std::getline(in, line)) {
    const bool endedByLineFeed = !in.eof();
    if (endedByLineFeed && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    line.clear();
  }
}

std::string cAnyseeConfigFile::GetValue(const std::string& /*section*/, const std::string& key) const {
  for (const std::string& line : lines) {
    const std::size_t position = line.find(key);
    if (position == std::string::npos) continue;
    // Skip the key and the one separator character that follows it.
    const std::size_t start = position + key.size() + 1;
    if (start >= line.size()) return std::string();
    const std::size_t first = line.find_first_not_of(' ', start);
    if (first == std::string::npos) return std::string();
    return line.substr(first);
  }
  return std::string();
}

void cAnyseeConfigFile::Clear() {
  lines.clear();
  lines.shrink_to_fit();
}
