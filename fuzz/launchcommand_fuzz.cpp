// Fuzz target: the launcher's command lines for any options, program path and
// arguments, read back the way Windows and the command interpreter read them.
//
// Input: 16-bit options, then the program path and the arguments, each a text
// after its 16-bit length.
#include <algorithm>
#include <string>
#include <vector>

#include "cno/launchcommand.h"
#include "cno/tests/windowsargv.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzinput.h"

namespace {

const std::string kSystemDirectory = "C:\\windows\\system32";
const std::string kOutputFile = "C:\\Users\\u\\AppData\\Local\\Temp\\CNOA1.tmp";
const std::string kExitClause = " & exit /b !errorlevel!";

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What the command interpreter runs for the text after its /c or /k switch
// when that text holds more than two quotes: the first character, a quote,
// and the last quote of the line are removed.
std::string InterpreterCommand(const std::string& afterSwitch)
{
    FUZZ_CHECK(!afterSwitch.empty() && afterSwitch[0] == '"', "the interpreter's command does not begin with a quote");
    const std::size_t last = afterSwitch.rfind('"');
    FUZZ_CHECK(last > 0, "the interpreter's command has one quote only");
    return afterSwitch.substr(1, last - 1) + afterSwitch.substr(last + 1);
}

// The program path in quotes at the start of what the interpreter runs, and
// the exit clause at its end, whatever the arguments.
void CheckInterpreterCommand(const std::string& afterSwitch, const std::string& programPath)
{
    const std::string command = InterpreterCommand(afterSwitch);
    if (programPath.find('"') == std::string::npos) {
        // A Windows path never holds a quote; this one stands whole between its quotes.
        FUZZ_CHECK(command.compare(0, programPath.size() + 3, "\"" + programPath + "\" ") == 0,
                   "the program path does not stand whole in quotes at the start of the command");
    }
    FUZZ_CHECK(EndsWith(command, kExitClause), "the command does not end with the exit clause");
}

void CheckDirectStart(const sLaunchCommand& command, const std::string& programPath, uint16_t flags,
                      const std::string& arguments)
{
    FUZZ_CHECK(command.applicationName == programPath, "the application is not the program path");
    const sSplitArguments seen = SplitWindowsCommandLine(command.commandLine);
    FUZZ_CHECK(!seen.arguments.empty() && seen.arguments[0] == "placeholder", "argument 0 is not \"placeholder\"");
    const std::vector<std::string> given = SplitWindowsArguments(arguments).arguments;
    const std::vector<std::string> tail(seen.arguments.begin() + 1, seen.arguments.end());
    if ((flags & LaunchPauseOnError) == 0) {
        FUZZ_CHECK(tail == given, "the program does not see exactly the arguments given");
        return;
    }
    // The pause clause follows as words of their own, unless the arguments
    // leave a quote open (they are passed on unchanged, without quoting).
    if (!SplitWindowsArguments(arguments).endsInsideQuotes) {
        const std::vector<std::string> clause = {"&", "if", "not", "!errorlevel!==0", "pause"};
        FUZZ_CHECK(tail.size() == given.size() + clause.size(),
                   "the pause clause is not five words after the arguments");
        FUZZ_CHECK(std::equal(given.begin(), given.end(), tail.begin()), "the arguments do not come first");
        FUZZ_CHECK(std::equal(clause.begin(), clause.end(), tail.begin() + static_cast<long>(given.size())),
                   "the pause clause is not whole");
    }
}

void CheckInterpreterStart(const sLaunchCommand& command, const std::string& programPath, uint16_t flags)
{
    FUZZ_CHECK(command.applicationName == kSystemDirectory + "\\cmd.exe", "the application is not cmd.exe");
    const std::string lead = std::string("placeholder /d /v:on ") + ((flags & LaunchKeepCmdOpen) != 0 ? "/k " : "/c ");
    FUZZ_CHECK(command.commandLine.compare(0, lead.size(), lead) == 0, "the interpreter's switches are not first");
    const sSplitArguments seen = SplitWindowsCommandLine(command.commandLine);
    FUZZ_CHECK(seen.arguments.size() >= 4 && seen.arguments[0] == "placeholder" && seen.arguments[1] == "/d" &&
                   seen.arguments[2] == "/v:on",
               "argument 0 and the switches are not read back");
    CheckInterpreterCommand(command.commandLine.substr(lead.size()), programPath);
}

void CheckElevatedStart(const sLaunchCommand& command, const std::string& programPath, uint16_t flags,
                        const std::string& arguments)
{
    if ((flags & LaunchViaCmd) == 0) {
        FUZZ_CHECK(command.applicationName == programPath, "the shell does not open the program path");
        FUZZ_CHECK(command.commandLine == arguments, "the shell does not get the arguments unchanged");
        return;
    }
    FUZZ_CHECK(command.applicationName == kSystemDirectory + "\\cmd.exe", "the shell does not open cmd.exe");
    const std::string lead = "/d /v:on /c ";
    FUZZ_CHECK(command.commandLine.compare(0, lead.size(), lead) == 0, "the interpreter's switches are not first");
    CheckInterpreterCommand(command.commandLine.substr(lead.size()), programPath);
}

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cFuzzInput in(data, size);
    const uint16_t flags = in.U16();
    const std::string programPath = in.Text16();
    const std::string arguments = in.Text16();
    const std::string outputFile = CapturesOutput(flags) ? kOutputFile : std::string();

    const sLaunchCommand command = BuildLaunchCommand(programPath, flags, arguments, outputFile, kSystemDirectory);
    if ((flags & LaunchViaCmd) == 0) {
        CheckDirectStart(command, programPath, flags, arguments);
    } else {
        CheckInterpreterStart(command, programPath, flags);
    }
    CheckElevatedStart(BuildElevatedCommand(programPath, flags, arguments, outputFile, kSystemDirectory), programPath,
                       flags, arguments);

    // The prefix of the temporary file's name must be valid in any file name.
    const std::string prefix = TempFilePrefix(programPath);
    FUZZ_CHECK(!prefix.empty() && prefix.size() <= 3, "the temporary prefix is not 1 to 3 characters");
    for (char c : prefix) {
        FUZZ_CHECK(IsAsciiLetterOrDigit(c), "the temporary prefix holds a character other than a letter or digit");
    }
    return 0;
}
