// Everything a run of kelvarro-cli takes from the machine, handed in, so
// that tests can run it whole over a machine of their own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channellist/bytesource.h"
#include "channellist/channellist.h"
#include "channellist/fileoutput/filebatch.h"
#include "channellist/fileoutput/fileidentity.h"
#include "channellist/localdate.h"
#include "channellist/viewer/regfile.h"
#include "channellist/viewer/textcodec.h"

enum class eStandardStream { Output, Error };

struct sCliEnvironment {
    // Results; false when they could not be written.
    std::function<bool(const std::string& bytes)> writeStandardOutput;
    // Why standard output could not be written, after writeStandardOutput
    // gave false: the system's words, or that the reader closed the pipe.
    std::function<std::string()> standardOutputFailure;
    // Messages, one line each, without the line end.
    std::function<void(const std::string& line)> writeMessage;
    // Today, for the files' headers when --date is not given.
    std::function<sLocalDate()> today = GetLocalDate;
    // The window's import from the Viewer's registry keys into the list (it
    // raises the registry's errors); none where there is no registry.
    std::function<bool(cChannelList& list)> importRegistry;
    // Opens an input to be read as it comes: the file at `path`, or standard
    // input for "-". None when it cannot be opened, with `reason` saying why.
    std::function<std::unique_ptr<cByteSource>(const std::string& path, std::string& reason)> openInput;
    // Reads a registry export into the keys (ReadRegFile), its texts in the
    // codec's code page.
    std::function<bool(cByteSource& source, const sTextCodec& codec, eRegistryView view, cRegFileKeys& keys,
                       sRegFileReport& report, sRegFileError& error)>
        readRegFile;
    // Writes every file or none through the program's safe output (each old
    // file stays when any write fails); the failure names the file and why.
    // `notes` gets what it put back or removed for runs that were cut short.
    std::function<std::optional<sFileWriteFailure>(const std::vector<sFileToWrite>& files,
                                                   std::vector<sFileBatchNote>& notes)>
        writeFiles;
    // The exit code a signal or a console's Ctrl-C asked the run to end with
    // (130 for SIGINT); 0 while none came. The batch of files looks at the
    // same request itself (RequestFileBatchStop).
    std::function<int()> interruption = [] { return 0; };
    // What tells two paths to one file apart (fileidentity.h).
    FileIdentifier identifyFile;
    // True when something (a file, a folder, a link, dangling or not) has
    // that name.
    std::function<bool(const std::string& path)> pathExists;
    // Makes a folder and the folders above it that are missing; false when
    // it cannot be made.
    std::function<bool(const std::string& path)> makeFolders;
    // Removes a folder if it is empty; false when it is not removed. None
    // where the machine lends no such service: folders then stay.
    std::function<bool(const std::string& path)> removeEmptyFolder;
    // The system's ANSI code page (Windows), which the scan's texts are in
    // and which --codepage can only name; 0 where the system has none: there
    // --codepage chooses it (default 1252), and the terminal, the paths and
    // the command line are UTF-8.
    unsigned systemCodePage = 0;
    // Whether standard output and standard error are consoles (Windows:
    // consolestreams.h). The texts for people (the table, --help, the
    // messages) then go through writeConsole as characters, so that every
    // console code page shows the names as they are; a file's content on
    // standard output keeps its bytes. False elsewhere and where a stream is
    // redirected: its bytes stay what they are.
    bool outputIsConsole = false;
    bool errorIsConsole = false;
    // Writes UTF-8 text to the console of that stream; false when it could
    // not be written (standardOutputFailure then says why).
    std::function<bool(eStandardStream stream, const std::string& utf8)> writeConsole;
};
