// kelvarro-cli: the channel scan of the anysee Viewer on the command line.
// No window and no message box: results on standard output, messages on
// standard error.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "channellist/filewriter.h"
#include "channellist/viewer/regfile.h"
#include "cli/clirun.h"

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

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The files go out byte for byte: no CR before their line feeds.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    sCliEnvironment environment;
    environment.writeStandardOutput = WriteStandardOutput;
    environment.writeMessage = WriteMessage;
    environment.readRegFile = ReadRegistryFile;
    environment.readFile = ReadFile;
    environment.writeFile = WriteFileReplacing;
#ifdef _WIN32
    environment.importRegistry = [](cChannelList& list) { return list.LoadFromViewer(); };
#endif
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return RunCli(args, environment);
    } catch (const std::exception& error) {
        WriteMessage(std::string("kelvarro-cli: ") + error.what());
        return kExitFailure;
    }
}
