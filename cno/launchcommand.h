#pragma once
// How cApplicationLauncher starts a program: the options and the command line
// it builds from them. Pure, so that it is the same on every platform.

#include <cstdint>
#include <string>

// Options of cApplicationLauncher (bits of its 16-bit option word).
inline constexpr uint16_t LaunchViaCmd = 0x0001;        // through cmd.exe, passing on the exit code
inline constexpr uint16_t LaunchHidden = 0x0002;        // direct start: window hidden
inline constexpr uint16_t LaunchKeepCmdOpen = 0x0008;   // with LaunchViaCmd: "/k" instead of "/c"
inline constexpr uint16_t LaunchPauseOnError = 0x0010;  // pause when the program fails
inline constexpr uint16_t LaunchInSystemDir = 0x0020;   // direct start: in the system directory
inline constexpr uint16_t LaunchCaptureOutput = 0x0040; // with LaunchViaCmd: output into a temporary file
inline constexpr uint16_t LaunchElevated = 0x0080;      // through the shell's "runas"
inline constexpr uint16_t LaunchNotElevated = 0x0100;   // with the shell's token when this process is elevated

// Output is captured only through the command interpreter.
bool CapturesOutput(uint16_t launchFlags);

// The program to start and its command line. The command line begins with
// the word "placeholder", which the started program sees as its argument 0.
struct sLaunchCommand {
    std::string applicationName;
    std::string commandLine;
};

// The direct and the not-elevated start. Without LaunchViaCmd the application
// is the program and the command line reads "placeholder <arguments>"
// followed by the pause clause (LaunchPauseOnError). With LaunchViaCmd the
// application is <systemDirectory>\cmd.exe and the command line reads
// "placeholder /d /v:on /c " ("/k " with LaunchKeepCmdOpen) and then, in one
// pair of quotes: the quoted program, a blank, the arguments, the pause
// clause, the redirection into the quoted outputFile (when capturing) and
// " & exit /b !errorlevel!".
sLaunchCommand BuildLaunchCommand(const std::string& programPath, uint16_t launchFlags, const std::string& arguments,
                                  const std::string& outputFile, const std::string& systemDirectory);

// The elevated start: the file the shell opens and its parameters. Without
// LaunchViaCmd the program and the arguments; with it cmd.exe of the system
// directory and "/d /v:on /c " followed, in one pair of quotes, by the quoted
// program, the arguments, the redirection when capturing, and
// " & exit /b !errorlevel!".
sLaunchCommand BuildElevatedCommand(const std::string& programPath, uint16_t launchFlags, const std::string& arguments,
                                    const std::string& outputFile, const std::string& systemDirectory);

// The prefix of the temporary output file's name: the first three characters
// of the program's file name that are letters or digits, "out" when it has
// none.
std::string TempFilePrefix(const std::string& programPath);

// The roads a start takes: CreateProcessA, the not-elevated start
// (CreateProcessW, or CreateProcessWithTokenW with the shell's token), and
// the shell's "runas".
enum class eLaunchRoad { Direct, NotElevated, Elevated };

// The current directory the started program is given; "" for none (it then
// inherits this process's). A start folder of the program's own is used on
// every road; without one, only the direct start knows LaunchInSystemDir.
std::string StartDirectory(eLaunchRoad road, uint16_t launchFlags, const std::string& startFolder,
                           const std::string& systemDirectory);

// A process of an integrity level above medium (0x2000,
// SECURITY_MANDATORY_MEDIUM_RID) runs elevated: medium-plus (0x2100), high
// (0x3000) and system (0x4000) do; untrusted (0), low (0x1000) and medium do
// not.
bool IsElevatedIntegrityLevel(uint32_t level);
