#include "cli/systemenvironment.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "channellist/fileoutput/filebatch.h"
#include "channellist/fileoutput/fileidentity.h"
#include "channellist/viewer/regfile.h"
#include "cli/systemfolders.h"
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif
#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#endif

namespace {

// The error of the last write to standard output that failed.
int standardOutputError = 0;

bool WriteStandardOutput(const std::string& bytes)
{
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) {
        return true;
    }
    standardOutputError = errno;
    return false;
}

// SIGPIPE is ignored (main.cpp): a reader that went away gives EPIPE.
std::string StandardOutputFailure()
{
    if (standardOutputError == EPIPE) {
        return "the pipe was closed";
    }
    return standardOutputError != 0 ? std::strerror(standardOutputError) : "the system gave no reason";
}

void WriteMessage(const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// A file or standard input, read as it comes. C stdio rather than file
// streams: the streams' locale machinery would more than double the size of
// the program.
class cFileByteSource : public cByteSource {
public:
    explicit cFileByteSource(std::FILE* file_, bool owned_) : file(file_), owned(owned_) {}
    ~cFileByteSource() override
    {
        if (owned) {
            std::fclose(file);
        }
    }
    cFileByteSource(const cFileByteSource&) = delete;
    cFileByteSource& operator=(const cFileByteSource&) = delete;

    bool Read(char* buffer, std::size_t capacity, std::size_t& got) override
    {
        errno = 0;
        got = std::fread(buffer, 1, capacity, file);
        if (got == 0 && std::ferror(file) != 0) {
            failure = errno;
            return false;
        }
        return true;
    }
    std::string FailureText() const override
    {
        return failure != 0 ? std::string(std::strerror(failure)) : "the system gave no reason";
    }

private:
    std::FILE* file;
    bool owned;
    int failure = 0;
};

std::unique_ptr<cByteSource> OpenInput(const std::string& path, std::string& reason)
{
    if (path == "-") {
#ifdef _WIN32
        // Byte for byte: no CR LF turned into LF, no end at a Ctrl-Z.
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        return std::make_unique<cFileByteSource>(stdin, false);
    }
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = errno != 0 ? std::strerror(errno) : "";
        return nullptr;
    }
#ifndef _WIN32
    // A folder opens here and fails at the first read (Windows does not open it).
    struct stat status {};
    if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file);
        reason = "it is a folder";
        return nullptr;
    }
#endif
    return std::make_unique<cFileByteSource>(file, true);
}

bool ReadRegistryFile(cByteSource& source, const sTextCodec& codec, eRegistryView view, cRegFileKeys& keys,
                      sRegFileReport& report, sRegFileError& error)
{
    return ReadRegFile(source, sRegFileOptions{codec, view}, keys, report, error);
}

} // namespace

sCliEnvironment SystemEnvironment()
{
    sCliEnvironment environment;
    environment.writeStandardOutput = WriteStandardOutput;
    environment.standardOutputFailure = StandardOutputFailure;
    environment.writeMessage = WriteMessage;
    environment.today = GetLocalDate;
    environment.readRegFile = ReadRegistryFile;
    environment.openInput = OpenInput;
    environment.writeFiles = [](const std::vector<sFileToWrite>& files, std::vector<sFileBatchNote>& notes) {
        return WriteFilesAllOrNothing(files, notes);
    };
    environment.interruption = FileBatchStopRequested;
    environment.identifyFile = IdentifyFile;
    environment.pathExists = PathExists;
    environment.makeFolders = MakeFolders;
    environment.removeEmptyFolder = RemoveEmptyFolder;
#ifdef _WIN32
    // The window's import: the Viewer's keys in the registry's 32-bit view.
    environment.importRegistry = [](cChannelList& list) { return list.LoadFromViewer(); };
    environment.systemCodePage = GetACP();
#endif
    return environment;
}
