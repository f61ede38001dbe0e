#include "cno/launchcommand.h"

namespace {

std::string CmdPath(const std::string& systemDirectory)
{
    return systemDirectory + "\\cmd.exe";
}

// The file's name in quotes: the temporary folder may have blanks in its name
// (a user name with a blank, say).
std::string Redirection(const std::string& outputFile)
{
    return " >\"" + outputFile + "\" 2>&1";
}

// The command the interpreter runs: the quoted program, the rest of its
// command line and the exit clause, all in one more pair of quotes. The
// interpreter removes the first and the last quote of what follows "/c" or
// "/k" whenever the line holds more than two; without the outer pair it would
// take the program's own quotes, and a program path or an argument in quotes
// would no longer be found.
std::string InterpreterCommand(const std::string& programPath, const std::string& command)
{
    return "\"\"" + programPath + "\" " + command + " & exit /b !errorlevel!\"";
}

} // namespace

bool CapturesOutput(uint16_t launchFlags)
{
    return (launchFlags & LaunchViaCmd) != 0 && (launchFlags & LaunchCaptureOutput) != 0;
}

sLaunchCommand BuildLaunchCommand(const std::string& programPath, uint16_t launchFlags, const std::string& arguments,
                                  const std::string& outputFile, const std::string& systemDirectory)
{
    // What the program's own command line holds, clauses included.
    std::string command = arguments;
    if ((launchFlags & LaunchPauseOnError) != 0) {
        command += " & if not !errorlevel!==0 pause";
    }
    if (CapturesOutput(launchFlags)) {
        command += Redirection(outputFile);
    }
    if ((launchFlags & LaunchViaCmd) == 0) {
        return {programPath, "placeholder " + command};
    }

    const char* keep = (launchFlags & LaunchKeepCmdOpen) != 0 ? "/k " : "/c ";
    return {CmdPath(systemDirectory),
            "placeholder /d /v:on " + std::string(keep) + InterpreterCommand(programPath, command)};
}

sLaunchCommand BuildElevatedCommand(const std::string& programPath, uint16_t launchFlags, const std::string& arguments,
                                    const std::string& outputFile, const std::string& systemDirectory)
{
    if ((launchFlags & LaunchViaCmd) == 0) {
        return {programPath, arguments};
    }
    std::string command = arguments;
    if (CapturesOutput(launchFlags)) {
        command += Redirection(outputFile);
    }
    return {CmdPath(systemDirectory), "/d /v:on /c " + InterpreterCommand(programPath, command)};
}

std::string TempFilePrefix(const std::string& programPath)
{
    const std::size_t slash = programPath.find_last_of("\\/:");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::string prefix;
    for (std::size_t i = start; i < programPath.size() && prefix.size() < 3; ++i) {
        const char c = programPath[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            prefix += c;
        }
    }
    return prefix.empty() ? "out" : prefix;
}

std::string StartDirectory(eLaunchRoad road, uint16_t launchFlags, const std::string& startFolder,
                           const std::string& systemDirectory)
{
    if (!startFolder.empty()) {
        return startFolder;
    }
    if (road == eLaunchRoad::Direct && (launchFlags & LaunchInSystemDir) != 0) {
        return systemDirectory;
    }
    return std::string();
}

bool IsElevatedIntegrityLevel(uint32_t level)
{
    return level > 0x2000;
}
