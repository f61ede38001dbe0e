// The native command line against the window's own files of a hostile scan
// (Latin-1 names, an empty name, untunable transponders, a network of 151
// transponders): the golden files the end-to-end agreement test made with
// the window under Wine, and compares there with kelvarro-cli.exe.
#include <gtest/gtest.h>

#include "buildsettings.h"
#include "cli/systemenvironment.h"
#include "testing/support/files.h"
#include "testing/support/paths.h"
#include "testing/support/tempfolder.h"

namespace {

std::string Native(const std::string& path)
{
#ifdef _WIN32
    return testsupport::WindowsPathOf(path);
#else
    return path;
#endif
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

TEST(HostileScanGolden, TheCommandLineWritesTheWindowsFiles)
{
    sCliEnvironment environment = SystemEnvironment();
    std::string messages;
    environment.writeMessage = [&messages](const std::string& line) { messages += line + "\n"; };
    testsupport::TempFolder folder;
    const std::string scan = Native(std::string(E2E_TESTDATA_DIR) + "/hostile-agreement.reg");

    const struct {
        const char* network;
        const char* format;
        const char* file;
    } outputs[] = {
        {"1234", "tpl", "hostile.tpl"}, {"1234", "reg", "hostile.reg"}, {"1234", "ini", "5999.ini"},
        {"1234", "csv", "hostile.csv"}, {"2000", "tpl", "big.tpl"},     {"2000", "ini", "big.ini"},
    };
    for (const char* network : {"1234", "2000"}) {
        std::vector<std::string> args = {"--reg",  scan,       "export",         "--network", network,
                                         "--date", "20101004", "--version-text", "9.99"};
        for (const auto& output : outputs) {
            if (std::string(output.network) == network) {
                args.insert(args.end(), {"-O", output.format, "-o", folder.File(output.file)});
            }
        }
        ASSERT_EQ(RunCli(args, environment), kExitSuccess) << messages;
    }
    for (const auto& output : outputs) {
        std::optional<std::string> golden =
            testsupport::ReadWholeFile(Native(std::string(E2E_TESTDATA_DIR) + "/golden/hostile/" + output.file));
        ASSERT_TRUE(golden) << output.file;
        ReplaceAll(*golden, "{DATE}", "4-10-2010");
        ReplaceAll(*golden, "{VERSION}", "9.99");
        ReplaceAll(*golden, "{CREDIT}", KELVARRO_CREDIT_LINE);
        EXPECT_EQ(testsupport::ReadWholeFile(folder.File(output.file)).value_or(""), *golden) << output.file;
    }

    // The FireDTV list of 151 transponders is refused, as by the window.
    messages.clear();
    EXPECT_EQ(RunCli({"--reg", scan, "export", "reg", "--network", "2000", "-o", folder.File("big.reg")}, environment),
              kExitFailure);
    EXPECT_FALSE(testsupport::ReadWholeFile(folder.File("big.reg")));
    EXPECT_NE(messages.find("The network Gro"), std::string::npos);
}

} // namespace
