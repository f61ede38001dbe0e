// The command line of kelvarro-cli: what each line asks for, and the lines
// that are usage errors.
#include <gtest/gtest.h>

#include "cli/cliargs.h"

namespace {

sCliArgs Parse(const std::vector<std::string>& args)
{
    sCliArgs parsed;
    std::string error;
    EXPECT_TRUE(ParseCliArgs(args, parsed, error)) << error;
    return parsed;
}

TEST(CliArgs, ExportPairsAndOptions)
{
    const sCliArgs parsed = Parse({"--reg", "scan.reg", "export", "tpl", "-o", "a.tpl", "-O", "reg", "-o", "a.reg",
                                   "-O", "dvbv5", "--network", "-5", "--date=20101004", "--version-text", "9.99"});
    EXPECT_EQ(parsed.command, eCliCommand::Export);
    EXPECT_EQ(parsed.regFile, "scan.reg");
    ASSERT_EQ(parsed.outputs.size(), 3u);
    EXPECT_STREQ(parsed.outputs[0].format->name, "tpl");
    EXPECT_EQ(parsed.outputs[0].path, "a.tpl");
    EXPECT_STREQ(parsed.outputs[1].format->name, "reg");
    EXPECT_STREQ(parsed.outputs[2].format->name, "dvbv5");
    EXPECT_TRUE(parsed.outputs[2].ToStandardOutput());
    EXPECT_EQ(parsed.networkId, -5);
    ASSERT_TRUE(parsed.date);
    EXPECT_EQ(parsed.date->year, 2010);
    EXPECT_EQ(parsed.date->month, 10);
    EXPECT_EQ(parsed.date->day, 4);
    EXPECT_EQ(parsed.versionText, "9.99");
}

TEST(CliArgs, ListHelpAndFilters)
{
    EXPECT_EQ(Parse({"list", "--format", "tsv"}).layout, eListLayout::Tsv);
    EXPECT_EQ(Parse({"list"}).layout, eListLayout::Table);
    EXPECT_EQ(Parse({"--help"}).command, eCliCommand::Help);
    // --help wins over anything else on the line, faults included.
    EXPECT_EQ(Parse({"export", "nonsense", "--help"}).command, eCliCommand::Help);
    const sCliArgs filtered = Parse({"export", "csv", "-o", "-", "--radio", "--free"});
    EXPECT_TRUE(filtered.radio && filtered.freeToAirOnly && !filtered.tv);
    EXPECT_TRUE(filtered.outputs[0].ToStandardOutput());
}

TEST(CliArgs, TheRegistryViewOfAnExport)
{
    const struct {
        std::vector<std::string> line;
        eRegistryView view;
    } kCases[] = {
        {{"--reg", "-", "list"}, eRegistryView::kEither},
        {{"--reg", "s.reg", "--view", "32", "list"}, eRegistryView::k32},
        {{"--view=64", "--reg", "s.reg", "export", "csv"}, eRegistryView::k64},
    };
    for (const auto& c : kCases) {
        const sCliArgs parsed = Parse(c.line);
        EXPECT_EQ(parsed.registryView, c.view) << c.line[1];
    }
    EXPECT_EQ(Parse({"--reg", "-", "list"}).regFile, "-");
}

TEST(CliArgs, UsageErrors)
{
    const std::vector<std::vector<std::string>> lines = {
        {},
        {"show"},
        {"list", "extra"},
        {"list", "--network", "5"},
        {"list", "-O", "tpl"},
        {"list", "--format", "xml"},
        {"export"},
        {"export", "xml"},
        {"export", "tpl", "csv"},
        {"export", "-o", "a.tpl"},
        {"export", "tpl", "-o", "a", "-o", "b"},
        {"export", "tpl", "-o"},
        {"export", "tpl", "-o", ""},
        {"export", "tpl", "-O", "reg"},                       // two to standard output
        {"export", "tpl", "-o", "x", "-O", "reg", "-o", "x"}, // two into one file
        {"export", "tpl", "--tv"},                            // no channel format
        {"export", "tpl", "--network", "abc"},
        {"export", "tpl", "--network", "4294967296"},
        {"export", "tpl", "--date", "20100230"},
        {"export", "tpl", "--format", "tsv"},
        {"--registry", "--reg", "x.reg", "list"},
        {"--reg", "a", "--reg", "b", "list"},
        {"--registry=yes", "list"},
        {"--tv=1", "export", "csv"},
        {"--bogus", "list"},
        {"--reg", "a", "--view", "32", "--view", "32", "list"},
        {"--reg", "a", "--view", "16", "list"},
        {"--reg", "a", "--view", "list"},
        {"--view", "64", "list"}, // no registry export
    };
    for (const auto& line : lines) {
        sCliArgs parsed;
        std::string error;
        std::string shown;
        for (const auto& arg : line) {
            shown += arg + " ";
        }
        EXPECT_FALSE(ParseCliArgs(line, parsed, error)) << shown;
        EXPECT_FALSE(error.empty()) << shown;
    }
}

TEST(CliArgs, Dates)
{
    struct sCase {
        const char* text;
        bool valid;
    };
    const sCase cases[] = {{"20101004", true},  {"20000229", true},  {"19000229", false},  {"20240229", true},
                           {"20230229", false}, {"20101232", false}, {"20101300", false},  {"20100001", false},
                           {"00001004", false}, {"2010104", false},  {"2010-10-4", false}, {"+0101004", false}};
    for (const sCase& c : cases) {
        EXPECT_EQ(ParseDate(c.text).has_value(), c.valid) << c.text;
    }
}

TEST(CliArgs, NetworkIdsSignedOrAsTheFilesWriteThem)
{
    EXPECT_EQ(ParseNetworkId("1234"), 1234);
    EXPECT_EQ(ParseNetworkId("-5"), -5);
    EXPECT_EQ(ParseNetworkId("4294967291"), -5);
    EXPECT_EQ(ParseNetworkId("-2147483648"), INT32_MIN);
    EXPECT_FALSE(ParseNetworkId("-2147483649"));
    EXPECT_FALSE(ParseNetworkId("4294967296"));
    EXPECT_FALSE(ParseNetworkId(""));
    EXPECT_FALSE(ParseNetworkId("-"));
    EXPECT_FALSE(ParseNetworkId("12a"));
    EXPECT_FALSE(ParseNetworkId("00000000001"));
}

} // namespace
