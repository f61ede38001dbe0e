#include "cno/anyseeconfigfile.h"

#include <cstdio>
#include <memory>

cAnyseeConfigFile::cAnyseeConfigFile(const std::string& path) : fileName(path)
{}

cAnyseeConfigFile::~cAnyseeConfigFile() = default;

void cAnyseeConfigFile::Read()
{
    Clear();
    // Binary mode, so that every platform reads the same bytes; line ends are
    // handled here. C streams rather than iostreams keep the program small.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"), &std::fclose);
    if (!file) {
        return;
    }
    std::string line;
    char buffer[64 * 1024];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                continue;
            }
            line.append(buffer + start, i - start);
            // A carriage return directly before the line feed is part of the line end.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(std::move(line));
            line.clear();
            start = i + 1;
        }
        line.append(buffer + start, got - start);
    }
    // The last line, when the file does not end with a line feed. A read error
    // ends the loop as the end of the file does; the lines read so far stay.
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
}

std::string cAnyseeConfigFile::GetValue(const std::string& key) const
{
    for (const std::string& line : lines) {
        const std::size_t position = line.find(key);
        if (position == std::string::npos) {
            continue;
        }
        // Skip the key and the one separator character that follows it.
        const std::size_t start = position + key.size() + 1;
        if (start >= line.size()) {
            return std::string();
        }
        const std::size_t first = line.find_first_not_of(' ', start);
        if (first == std::string::npos) {
            return std::string();
        }
        return line.substr(first);
    }
    return std::string();
}

void cAnyseeConfigFile::Clear()
{
    lines.clear();
    lines.shrink_to_fit();
}
