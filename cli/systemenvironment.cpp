#include "cli/systemenvironment.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "channellist/filewriter.h"
#include "channellist/viewer/regfile.h"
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

#ifdef _WIN32
bool PathExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeFolder(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool IsSeparator(char c)
{
    return c == '/' || c == '\\';
}
#else
bool PathExists(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

bool MakeFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

bool IsSeparator(char c)
{
    return c == '/';
}
#endif

// Each missing folder of the path from the top down, as mkdir -p makes them.
bool MakeFolders(const std::string& path)
{
    for (std::size_t end = 1; end <= path.size(); ++end) {
        if ((end == path.size() || IsSeparator(path[end])) && !IsSeparator(path[end - 1]) &&
            !MakeFolder(path.substr(0, end)) && (end == path.size() || !PathExists(path.substr(0, end)))) {
            return false;
        }
    }
    return true;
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
