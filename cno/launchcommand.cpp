#include "cno/launchcommand.h"

namespace {

std::string CmdPath(const std::string& systemDirectory) { return systemDirectory + "\\cmd.exe"; }

std::string Redirection(const std::string& outputFile) { return " >" + outputFile + " 2>&1"; }

const char* const exitClause = " & exit /b !errorlevel!";

}  // namespace

bool CapturesOutput(uint16_t launchFlags) {
  return (launchFlags & LaunchViaCmd) != 0 && (launchFlags & LaunchCaptureOutput) != 0;
}

sLaunchCommand BuildLaunchCommand(const std::string& programPath, uint16_t launchFlags, const std::string& arguments,
                                  const std::string& outputFile, const std::string& systemDirectory) {
  sLaunchCommand command;
  const bool viaCmd = (launchFlags & LaunchViaCmd) != 0;
  if (viaCmd) {
    command.applicationName = CmdPath(systemDirectory);
    command.commandLine = "/d /v:on ";
    command.commandLine += (launchFlags & LaunchKeepCmdOpen) != 0 ? "/k " : "/c ";
    command.commandLine += "\"" + programPath + "\" ";
  } else {
    command.applicationName = programPath;
  }
  command.commandLine = "placeholder " + command.commandLine + arguments;
  if ((launchFlags & LaunchPauseOnError) != 0) command.commandLine += " & if not !errorlevel!==0 pause";
  if (CapturesOutput(launchFlags)) command.commandLine += Redirection(outputFile);
  if (viaCmd) command.commandLine += exitClause;
  return command;
}

sLaunchCommand BuildElevatedCommand(const std::string& programPath, uint16_t launchFlags,
                                    const std::string& arguments, const std::string& outputFile,
                                    const std::string& systemDirectory) {
  if ((launchFlags & LaunchViaCmd) == 0) return {programPath, arguments};
  std::string parameters = "/d /v:on /c \"" + programPath + "\" " + arguments;
  if (CapturesOutput(launchFlags)) parameters += Redirection(outputFile);
  parameters += exitClause;
  return {CmdPath(systemDirectory), parameters};
}

std::string TempFilePrefix(const std::string& programPath) {
  const std::size_t slash = programPath.find_last_of("\\/:");
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  std::string prefix;
  for (std::size_t i = start; i < programPath.size() && prefix.size() < 3; ++i) {
    const char c = programPath[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) prefix += c;
  }
  return prefix.empty() ? "out" : prefix;
}

bool IsElevatedIntegrityLevel(uint32_t level) { return level > 0x2000; }
