#include "cli/systemenvironment.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "channellist/filewriter.h"
#include "channellist/viewer/regfile.h"

namespace {

bool WriteStandardOutput(const std::string& bytes)
{
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

void WriteMessage(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

bool ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// A "REGEDIT4" file is read in the system's ANSI code page (Windows), or in
// Windows' Western European one elsewhere.
bool ReadRegistryFile(const std::string& bytes, cMemoryKeySource& keys, int& line, std::string& text)
{
    sRegFileError error;
    if (ReadRegFile(bytes, sTextCodec(), keys, error)) {
        return true;
    }
    line = error.line;
    text = error.text;
    return false;
}

} // namespace

sCliEnvironment SystemEnvironment()
{
    sCliEnvironment environment;
    environment.writeStandardOutput = WriteStandardOutput;
    environment.writeMessage = WriteMessage;
    environment.today = GetLocalDate;
    environment.readRegFile = ReadRegistryFile;
    environment.readFile = ReadFile;
    environment.writeFile = WriteFileReplacing;
#ifdef _WIN32
    // The window's import: the Viewer's keys in the registry's 32-bit view.
    environment.importRegistry = [](cChannelList& list) { return list.LoadFromViewer(); };
#endif
    return environment;
}
