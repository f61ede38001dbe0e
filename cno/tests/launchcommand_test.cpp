// The command lines the launcher builds for its options.
#include <gtest/gtest.h>

#include "cno/launchcommand.h"

namespace {
// The blank in this path matters to the interpreter cases, where the program must stand in quotes
// to stay one word. Its file name also gives the prefix CNO expected in the last test.
const std::string program = "C:\\Program Files\\Anysee\\Driver\\CNO.exe";
const std::string out = "C:\\temp\\CNOA1.tmp";
const std::string sys = "C:\\windows\\system32";
// Must stay sys plus "\cmd.exe": the builders are handed only sys, and the interpreter cases
// expect this application name back.
const std::string cmd = "C:\\windows\\system32\\cmd.exe";
} // namespace

// Compares whole strings, so a changed blank or quote fails. Without the interpreter, the program
// is the application name and the word placeholder fills argument 0; empty arguments therefore
// leave a trailing blank. Through the interpreter, cmd.exe is the application and the quoted
// program moves into the text after /c or /k.
TEST(LaunchCommand, DirectAndNotElevatedStarts)
{
    const struct {
        uint16_t flags;
        const char* arguments;
        std::string application;
        // In the interpreter rows /v:on turns on delayed expansion, so !errorlevel! is read after
        // the program has run. The %errorlevel% form would be replaced while the line is parsed,
        // before the program starts.
        std::string commandLine;
    } cases[] = {
        {LaunchNotElevated, "", program, "placeholder "},
        {0, "-a \"b c\"", program, "placeholder -a \"b c\""},
        {LaunchHidden | LaunchInSystemDir | 0x0004, "x", program, "placeholder x"},
        // Capture needs the command interpreter: no redirection without it.
        {LaunchCaptureOutput, "x", program, "placeholder x"},
        // The pause clause is appended even without the interpreter.
        {LaunchPauseOnError, "x", program, "placeholder x & if not !errorlevel!==0 pause"},
        // Through the interpreter the whole command stands in one more pair of
        // quotes, which the interpreter removes again.
        {LaunchViaCmd, "x \"y z\"", cmd,
         "placeholder /d /v:on /c \"\"" + program + "\" x \"y z\" & exit /b !errorlevel!\""},
        {LaunchViaCmd | LaunchKeepCmdOpen, "", cmd,
         "placeholder /d /v:on /k \"\"" + program + "\"  & exit /b !errorlevel!\""},
        {LaunchViaCmd | LaunchCaptureOutput, "x", cmd,
         "placeholder /d /v:on /c \"\"" + program + "\" x >\"" + out + "\" 2>&1 & exit /b !errorlevel!\""},
        {LaunchViaCmd | LaunchCaptureOutput | LaunchPauseOnError | LaunchNotElevated, "x", cmd,
         "placeholder /d /v:on /c \"\"" + program + "\" x & if not !errorlevel!==0 pause >\"" + out +
             "\" 2>&1 & exit /b !errorlevel!\""},
    };
    for (const auto& c : cases) {
        // The output file is named only when the flags really capture. The row with
        // LaunchCaptureOutput alone thus passes an empty name and expects no redirection.
        const std::string outputFile = CapturesOutput(c.flags) ? out : std::string();
        const sLaunchCommand command = BuildLaunchCommand(program, c.flags, c.arguments, outputFile, sys);
        EXPECT_EQ(command.applicationName, c.application) << std::hex << c.flags;
        EXPECT_EQ(command.commandLine, c.commandLine) << std::hex << c.flags;
    }
}

// The redirection target needs its own quotes, or cmd.exe would end the file name at the blank.
// The rows cover /c and /k, with and without the pause clause.
TEST(LaunchCommand, OutputFileInAFolderWithBlanks)
{
    // The temporary folder of a user whose name has a blank.
    const std::string spaced = "C:\\Users\\Anna Maria\\AppData\\Local\\Temp\\CNOA1.tmp";
    const struct {
        uint16_t flags;
        std::string commandLine;
    } cases[] = {
        {LaunchViaCmd | LaunchCaptureOutput,
         "placeholder /d /v:on /c \"\"" + program + "\" x >\"" + spaced + "\" 2>&1 & exit /b !errorlevel!\""},
        {LaunchViaCmd | LaunchCaptureOutput | LaunchKeepCmdOpen | LaunchPauseOnError,
         "placeholder /d /v:on /k \"\"" + program + "\" x & if not !errorlevel!==0 pause >\"" + spaced +
             "\" 2>&1 & exit /b !errorlevel!\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildLaunchCommand(program, c.flags, "x", spaced, sys).commandLine, c.commandLine)
            << std::hex << c.flags;
    }
    // The elevated form has no argument 0: its text begins at /d, where the direct form has the
    // word placeholder first.
    EXPECT_EQ(BuildElevatedCommand(program, LaunchElevated | LaunchViaCmd | LaunchCaptureOutput, "x", spaced, sys)
                  .commandLine,
              "/d /v:on /c \"\"" + program + "\" x >\"" + spaced + "\" 2>&1 & exit /b !errorlevel!\"");
}

TEST(LaunchCommand, LongCommandLinesAreKeptWhole)
{
    const std::string longProgram = "C:\\" + std::string(200, 'p') + "\\prog.exe";
    const std::string arguments(5000, 'a');
    const sLaunchCommand command = BuildLaunchCommand(longProgram, LaunchNotElevated, arguments, "", sys);
    EXPECT_EQ(command.applicationName, longProgram);
    EXPECT_EQ(command.commandLine, "placeholder " + arguments);
}

TEST(LaunchCommand, ElevatedStart)
{
    // LaunchNotElevated given together with LaunchElevated changes nothing here: the program is
    // still the application and the arguments stand alone.
    sLaunchCommand command = BuildElevatedCommand(program, LaunchElevated | LaunchNotElevated, "-a", "", sys);
    EXPECT_EQ(command.applicationName, program);
    EXPECT_EQ(command.commandLine, "-a");
    // LaunchPauseOnError is set, yet the expected text has no pause clause, unlike the direct
    // command built from the same option.
    command = BuildElevatedCommand(program, LaunchElevated | LaunchViaCmd | LaunchCaptureOutput | LaunchPauseOnError,
                                   "-a", out, sys);
    EXPECT_EQ(command.applicationName, cmd);
    EXPECT_EQ(command.commandLine,
              "/d /v:on /c \"\"" + program + "\" -a >\"" + out + "\" 2>&1 & exit /b !errorlevel!\"");
}

TEST(LaunchCommand, ElevatedIntegrityLevels)
{
    // The mandatory label RIDs Windows gives a process token.
    const struct {
        // The limit lies just above medium: 0x2000 is not elevated, while 0x2001 already is. Those
        // two rows catch a comparison that is off by one.
        uint32_t level;
        const char* what;
        bool elevated;
    } cases[] = {
        {0x0000, "untrusted", false},
        {0x1000, "low (protected mode browser)", false},
        {0x2000, "medium (a standard user, or an administrator without elevation)", false},
        {0x2001, "just above medium", true},
        {0x2100, "medium-plus (UIAccess programs)", true},
        {0x3000, "high (elevated administrator)", true},
        {0x4000, "system (services)", true},
        {0x5000, "protected process", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsElevatedIntegrityLevel(c.level), c.elevated) << c.what;
    }
}

TEST(LaunchCommand, StartDirectoryOfEachRoad)
{
    const std::string own = "C:\\Program Files (x86)\\Anysee\\Driver";
    using R = eLaunchRoad;
    // The order of choice is the start folder if there is one, then the system directory, but that
    // only on the direct road with LaunchInSystemDir, else an empty string. own and sys differ, so
    // a result shows which source won.
    const struct {
        R road;
        uint16_t flags;
        std::string startFolder;
        std::string directory;
    } cases[] = {
        // Without a folder of its own: the launcher's options as they were.
        {R::Direct, 0, "", ""},
        {R::Direct, LaunchInSystemDir, "", sys},
        {R::Direct, LaunchInSystemDir | LaunchViaCmd, "", sys},
        {R::NotElevated, LaunchNotElevated | LaunchInSystemDir, "", ""},
        {R::Elevated, LaunchElevated | LaunchInSystemDir, "", ""},
        // With one: that folder on every road, before the system directory.
        {R::Direct, 0, own, own},
        {R::Direct, LaunchInSystemDir, own, own},
        {R::NotElevated, LaunchNotElevated, own, own},
        {R::NotElevated, LaunchNotElevated | LaunchInSystemDir, own, own},
        {R::Elevated, LaunchElevated, own, own},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartDirectory(c.road, c.flags, c.startFolder, sys), c.directory)
            << static_cast<int>(c.road) << " " << c.flags << " " << c.startFolder;
    }
}

TEST(LaunchCommand, OptionsAndTempFilePrefix)
{
    // Capturing takes both flags; either one alone gives false.
    EXPECT_TRUE(CapturesOutput(LaunchViaCmd | LaunchCaptureOutput));
    EXPECT_FALSE(CapturesOutput(LaunchCaptureOutput));
    EXPECT_FALSE(CapturesOutput(LaunchViaCmd));
    EXPECT_EQ(TempFilePrefix(program), "CNO");
    // The prefix skips the hyphen and the underscore and stops after three characters, so
    // a-b_c.d.exe gives abc.
    EXPECT_EQ(TempFilePrefix("C:\\tools\\a-b_c.d.exe"), "abc");
    EXPECT_EQ(TempFilePrefix("C:\\x\\"), "out");
    EXPECT_EQ(TempFilePrefix("prog"), "pro");
    // The drive letter is not taken even without a backslash after it, and the dots give nothing
    // usable, so the fallback out is expected, as for a path that ends in a backslash.
    EXPECT_EQ(TempFilePrefix("C:..."), "out");
}
