/*
 * Connects the run to the real system: SystemEnvironment hands out a structure of functions and
 * flags, and the rest of the code here supplies them through C stdio, POSIX calls or the Windows
 * API. Input is opened by OpenInput and then pulled piece by piece through a byte source that owns
 * its file. The two writers to standard output return only success or failure; the reason stays in
 * variables shared by the whole process, which StandardOutputFailure turns into words, so it has
 * to be asked after a write has failed.
 */
#include "cli/systemenvironment.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "channellist/fileoutput/filebatch.h"
#include "channellist/fileoutput/fileidentity.h"
#include "channellist/viewer/regfile.h"
#include "cli/consolestreams.h"
#include "cli/systemfolders.h"
#include <sys/stat.h>
#include <sys/types.h>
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
    // Cleared first so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    // The flush belongs to the test: fwrite may only fill the buffer, and a full disk or a closed
    // pipe then shows up when the buffer is emptied.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0) {
        return true;
    }
    standardOutputError = errno;
    return false;
}

#ifdef _WIN32
// The error of the last console write that failed.
DWORD consoleError = ERROR_SUCCESS;
#endif

// SIGPIPE is ignored (main.cpp): a reader that went away gives EPIPE.
std::string StandardOutputFailure()
{
#ifdef _WIN32
    // A console error goes before a stdio one, as the two writers keep their errors apart.
    if (consoleError != ERROR_SUCCESS) {
        return "the console refused the text (system error " + std::to_string(consoleError) + ")";
    }
#endif
    if (standardOutputError == EPIPE) {
        return "the pipe was closed";
    }
    return standardOutputError != 0 ? std::strerror(standardOutputError) : "the system gave no reason";
}

void WriteMessage(const std::string& line)
{
    // The line is passed as an argument, not as the format, so a % in a path is printed as it is.
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// A file or standard input, read as it comes. C stdio rather than file
// streams: the streams' locale machinery would more than double the size of
// the program.
class cFileByteSource : public cByteSource {
public:
    // The file must be open. With owned_ false the destructor leaves it open, as standard input
    // needs.
    explicit cFileByteSource(std::FILE* file_, bool owned_) : file(file_), owned(owned_) {}
    ~cFileByteSource() override
    {
        if (owned) {
            std::fclose(file);
        }
    }
    // A copy would close the same file a second time.
    cFileByteSource(const cFileByteSource&) = delete;
    cFileByteSource& operator=(const cFileByteSource&) = delete;

    // True with got at 0 means the end of the input. An error after some bytes still returns those
    // bytes: if 100 arrive before the fault, this call gives true and 100, and a following call
    // that gets none returns false because the stream's error flag stays set.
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
    // The size of the whole file, wherever reading stands. A pipe, a terminal, an empty file or a
    // failed query gives 0, so 0 means unknown as well as empty.
    std::size_t SizeHint() const override
    {
#ifdef _WIN32
        struct _stati64 info;
        const bool regular = _fstati64(_fileno(file), &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
#else
        struct stat info;
        const bool regular = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
#endif
        return regular && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    }

private:
    std::FILE* file;
    bool owned;
    int failure = 0;
};

// Returns null with `reason` filled in when the input cannot be opened; `reason` may be empty if
// the system set no error. On success it is left untouched.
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
        // No byte source owns the file yet, so it is closed by hand.
        std::fclose(file);
        reason = "it is a folder";
        return nullptr;
    }
#endif
    return std::make_unique<cFileByteSource>(file, true);
}

#ifdef _WIN32
// A process may have no standard handle, or an invalid one; the facts then keep their defaults and
// the handle is not queried further.
sStandardHandleFacts FactsOf(DWORD standardHandle)
{
    const HANDLE handle = GetStdHandle(standardHandle);
    sStandardHandleFacts facts;
    facts.present = handle != nullptr && handle != INVALID_HANDLE_VALUE;
    if (!facts.present) {
        return facts;
    }
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: facts.fileType = eHandleFileType::Disk; break;
    case FILE_TYPE_CHAR: facts.fileType = eHandleFileType::Character; break;
    case FILE_TYPE_PIPE: facts.fileType = eHandleFileType::Pipe; break;
    default: facts.fileType = eHandleFileType::Unknown; break;
    }
    DWORD mode = 0;
    // The mode's value is not used. The call succeeds only for a console, which tells it from
    // other character devices such as NUL.
    facts.consoleModeRead = GetConsoleMode(handle, &mode) != 0;
    return facts;
}

// Consoles before Windows 8 refuse a write much longer than 30,000
// characters (their shared buffer is 64 KB).
constexpr std::size_t kConsoleWriteUnits = 8192;

bool WriteConsoleText(eStandardStream stream, const std::string& utf8)
{
    std::FILE* const file = stream == eStandardStream::Output ? stdout : stderr;
    // Text still in the stdio buffer has to go out first, or it would appear after what is written
    // straight to the handle.
    std::fflush(file);
    const HANDLE console = GetStdHandle(stream == eStandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    std::u16string text;
    // The whole text is converted before the first write, so a text that cannot be converted
    // prints nothing.
    if (!AnsiToUtf16(sTextCodec{CP_UTF8}, utf8, text)) {
        consoleError = ERROR_NO_UNICODE_TRANSLATION;
        return false;
    }
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = ConsolePieceLength(text, at, kConsoleWriteUnits);
        DWORD written = 0;
        // A call that reports success but writes nothing counts as a failure; otherwise `at` would
        // stand still and the loop would not end.
        if (!WriteConsoleW(console, text.data() + at, static_cast<DWORD>(length), &written, nullptr) || written == 0) {
            const DWORD error = GetLastError();
            // ERROR_SUCCESS would read as no console error in StandardOutputFailure, so another
            // code takes its place.
            consoleError = error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT;
            return false;
        }
        // Advances by what was taken, not by what was offered: if 5000 of 8192 units are written,
        // the next piece starts 5000 further on.
        at += written;
    }
    return true;
}
#endif

// Packs the code page and the registry view into the options that ReadRegFile takes, to fit the
// environment's signature.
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
    // ConsoleIsUtf8 takes 0 for a UTF-8 system, so setting a code page here is what makes messages
    // go through conversion.
    environment.systemCodePage = GetACP();
    // Looked up once, when the environment is built; a stream redirected later is not noticed.
    environment.outputIsConsole = IsConsole(FactsOf(STD_OUTPUT_HANDLE));
    environment.errorIsConsole = IsConsole(FactsOf(STD_ERROR_HANDLE));
    environment.writeConsole = WriteConsoleText;
#endif
    return environment;
}
