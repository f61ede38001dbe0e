#include "cli/systemenvironment.h"

#include <cstdio>
#include <memory>

#include "channellist/filewriter.h"
#include "channellist/viewer/regfile.h"
#include "cli/systemfolders.h"
#ifdef _WIN32
#include "winlib/codepage.h"
#endif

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

// C stdio rather than file streams: the streams' locale machinery would more
// than double the size of the program.
bool ReadFile(const std::string& path, std::string& bytes)
{
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        return false;
    }
    bytes.clear();
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        bytes.append(buffer, got);
    }
    return std::ferror(file.get()) == 0;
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
    environment.pathExists = PathExists;
    environment.makeFolders = MakeFolders;
#ifdef _WIN32
    // The window's import: the Viewer's keys in the registry's 32-bit view.
    environment.importRegistry = [](cChannelList& list) { return list.LoadFromViewer(); };
    environment.codePage = winlib::ActiveAnsiCodePage();
#endif
    return environment;
}
