// The command line of kelvarro-cli: what each line asks for, and the lines
// that are usage errors.
#include <gtest/gtest.h>

#include "cli/cliargs.h"
#include "cli/terminaltext.h"

namespace {

// For lines that must be taken. EXPECT_TRUE records a refusal with the parser's message but does
// not stop the test, so the caller still gets whatever was parsed up to then.
sCliArgs Parse(const std::vector<std::string>& args)
{
    sCliArgs parsed;
    std::string error;
    EXPECT_TRUE(ParseCliArgs(args, parsed, error)) << error;
    return parsed;
}

TEST(CliArgs, ExportPairsAndOptions)
{
    // Mixes both ways to name a format: the bare word tpl and -O for the others. Each -o goes to
    // the format named before it, so a.tpl belongs to tpl and a.reg to reg. The word after
    // --network is its value even with a leading dash: -5 is an id here, not an option.
    const sCliArgs parsed = Parse({"--reg", "scan.reg", "export", "tpl", "-o", "a.tpl", "-O", "reg", "-o", "a.reg",
                                   "-O", "dvbv5", "--network", "-5", "--date=20101004", "--version-text", "9.99"});
    EXPECT_EQ(parsed.command, eCliCommand::Export);
    EXPECT_EQ(parsed.regFile, "scan.reg");
    // The lines below index into the list, so a wrong count has to end the test here.
    ASSERT_EQ(parsed.outputs.size(), 3u);
    EXPECT_STREQ(parsed.outputs[0].format->name, "tpl");
    EXPECT_EQ(parsed.outputs[0].path, "a.tpl");
    EXPECT_STREQ(parsed.outputs[1].format->name, "reg");
    EXPECT_STREQ(parsed.outputs[2].format->name, "dvbv5");
    // No -o follows the last -O, and a format without a file goes to standard output.
    EXPECT_TRUE(parsed.outputs[2].ToStandardOutput());
    // Kept as text, since the option takes an id as well as a name; a later test passes "Kabel
    // Net".
    EXPECT_EQ(parsed.network, "-5");
    // The date is optional and is dereferenced below, so its absence must stop the test first.
    ASSERT_TRUE(parsed.date);
    EXPECT_EQ(parsed.date->year, 2010);
    EXPECT_EQ(parsed.date->month, 10);
    EXPECT_EQ(parsed.date->day, 4);
    EXPECT_EQ(parsed.versionText, "9.99");
}

TEST(CliArgs, ListHelpAndFilters)
{
    EXPECT_EQ(Parse({"list", "--format", "tsv"}).layout, eListLayout::Tsv);
    // Without --format the table is the default layout.
    EXPECT_EQ(Parse({"list"}).layout, eListLayout::Table);
    EXPECT_EQ(Parse({"--help"}).command, eCliCommand::Help);
    // --help wins over anything else on the line, faults included.
    EXPECT_EQ(Parse({"export", "nonsense", "--help"}).command, eCliCommand::Help);
    // The two filters may stand together, as one picks the kind of channel and the other leaves
    // out encrypted ones. --tv was not given and has to stay false.
    const sCliArgs filtered = Parse({"export", "csv", "-o", "-", "--radio", "--free"});
    EXPECT_TRUE(filtered.radio && filtered.freeToAirOnly && !filtered.tv);
    EXPECT_TRUE(filtered.outputs[0].ToStandardOutput());
}

TEST(CliArgs, TheRegistryViewOfAnExport)
{
    // The last row gives --view before the --reg it depends on, in the joined spelling. It is
    // taken, so whether --view has its --reg can be judged only once the whole line is read.
    // Without --view the result is kEither.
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
        // The second word tells the rows apart in a failure: "-", "s.reg" and "--reg".
        EXPECT_EQ(parsed.registryView, c.view) << c.line[1];
    }
    // A lone dash after --reg is a value, kept as written, and not an option.
    EXPECT_EQ(Parse({"--reg", "-", "list"}).regFile, "-");
}

// Each line is refused by one rule, which its message names; the line next
// to it that the rule lets through is taken.
TEST(CliArgs, UsageErrors)
{
    struct sCase {
        std::vector<std::string> line;
        const char* rule; // the start of the refusing rule's message; nullptr: the line is taken
    };
    // Many refused rows have a neighbour with one thing changed that is taken. "-O reg" after tpl
    // is refused because both would go to standard output; adding "-o x" sends reg to a file and
    // the line passes. A new rule needs both rows: the refused one shows that it fires, the taken
    // one that it does not fire too widely.
    const sCase cases[] = {
        {{}, "no command: give list or export"},
        {{"show"}, "unknown command \"show\""},
        {{"list", "extra"}, "unexpected argument \"extra\""},
        {{"list", "--network", "5"}, "--network belongs to export, not to list"},
        {{"list", "-O", "tpl"}, "-O belongs to export, not to list"},
        {{"list", "--format", "xml"}, "--format takes table or tsv, not \"xml\""},
        {{"list", "--format", "tsv"}, nullptr},
        {{"export"}, "export needs a format"},
        {{"export", "xml"}, "unknown format \"xml\" (the formats: tpl, "},
        {{"export", "tpl", "csv"}, "unexpected argument \"csv\""},
        {{"export", "-o", "a.tpl"}, "-o a.tpl comes before any format"},
        {{"export", "tpl", "-o", "a", "-o", "b"}, "-o b follows another -o: give each file its own -O FORMAT"},
        {{"export", "tpl", "-o"}, "-o needs a value"},
        {{"export", "tpl", "-o", ""}, "-o needs a file name, or - for standard output"},
        {{"export", "tpl", "-o", "-"}, nullptr},
        {{"export", "tpl", "-O", "reg"}, "only one format can go to standard output: give the others -o FILE"},
        {{"export", "tpl", "-O", "reg", "-o", "x"}, nullptr},
        {{"export", "tpl", "-o", "x", "-O", "reg", "-o", "x"}, "two formats are to be written to x"},
        {{"export", "tpl", "--tv"},
         "--tv, --radio and --free choose channels for csv, dvbv5-channels, vdr and zap only"},
        {{"export", "csv", "--tv", "--radio"}, "--tv and --radio exclude each other"},
        {{"export", "csv", "--radio", "--tv", "--free"}, "--tv and --radio exclude each other"},
        {{"export", "csv", "--tv", "--free"}, nullptr},
        {{"export", "tpl", "--network", ""}, "--network takes a network id or name as list shows it, or all"},
        {{"export", "tpl", "--date", "20100230"}, "--date takes a day as YYYYMMDD, not \"20100230\""},
        {{"export", "tpl", "--date", "20100228"}, nullptr},
        {{"export", "tpl", "--format", "tsv"}, "--format belongs to list; export names its formats"},
        {{"--registry", "--reg", "x.reg", "list"}, "--registry and --reg exclude each other"},
        {{"--reg", "a", "--reg", "b", "list"}, "--reg is given twice"},
        {{"--registry=yes", "list"}, "--registry takes no value"},
        {{"--tv=1", "export", "csv"}, "--tv takes no value"},
        {{"--bogus", "list"}, "unknown option --bogus"},
        {{"--version=1", "list"}, "--version takes no value"},
        {{"list", "--", "--help"}, "unexpected argument \"--help\""}, // after --, a word
        {{"export", "tpl", "-o", "a", "-d", "dir"}, "-o a and --output-dir exclude each other"},
        {{"export", "-O", "tpl", "-d", "dir", "-o", "a"}, "-o a and --output-dir exclude each other"},
        {{"export", "tpl", "--force"}, "--force lets --output-dir write over files; -o always does"},
        {{"export", "tpl", "-d", "dir", "--force"}, nullptr},
        {{"export", "tpl", "--country", "de"}, "--country names the files of --output-dir and the kaffeine sections"},
        {{"export", "tpl", "-d", "dir", "--country", "deu"}, "--country takes a country code of two letters"},
        {{"export", "tpl", "-d", "dir", "--country", "d1"}, "--country takes a country code of two letters"},
        {{"export", "tpl", "-d", "dir", "--country", "De"}, nullptr},
        {{"export", "tpl", "-d", ""}, "--output-dir needs a folder"},
        {{"list", "-d", "dir"}, "--output-dir belongs to export, not to list"},
        {{"export", "-O", "dvbv5", "-O", "channels", "-d", "dir"},
         "dvbv5 and channels both name their files DIR/dvb-c/CC-NAME"},
        {{"export", "-O", "dvbv5", "-O", "tpl", "-d", "dir"}, nullptr},
        {{"export", "tpl", "--merge", "scanfile.dvb"},
         "--merge adds kaffeine sections to a file: give the format kaffeine"},
        {{"export", "kaffeine", "-o", "a", "--merge", "scanfile.dvb"},
         "kaffeine with --merge writes into the merge file: give it no -o"},
        {{"export", "kaffeine", "--merge", "a", "--merge", "b"}, "--merge is given twice"},
        {{"export", "kaffeine", "--merge", ""}, "--merge needs a file"},
        {{"--reg", "a", "--view", "32", "--view", "32", "list"}, "--view is given twice"},
        {{"--reg", "a", "--view", "16", "list"}, "--view takes 32 or 64, not \"16\""},
        {{"--reg", "a", "--view", "list"}, "--view takes 32 or 64, not \"list\""},
        {{"--view", "64", "list"}, "--view chooses the keys of a registry export: give it with --reg FILE"},
        {{"--dvbv5", "a", "--channels", "b", "list"}, "--dvbv5 and --channels exclude each other"},
        {{"--dvbv5", "a", "--reg", "b", "list"}, "--dvbv5 reads a tuning file: it excludes --registry and --reg"},
        {{"--dvbv5", "", "list"}, "--dvbv5 needs a file name, or - for standard input"},
        {{"--network-name", "x", "list"}, "--network-name names the network of a tuning file"},
        {{"--network-id", "x", "--dvbv5", "a", "list"}, "--network-id takes a network id from 0 to 4294967295"},
        {{"--input", "a", "--reg", "b", "list"}, "--input and --reg exclude each other: give one input"},
        {{"-i", "a", "--channels", "b", "list"}, "--input and --channels exclude each other: give one input"},
        {{"--input", "a", "--registry", "list"}, "--input and --registry exclude each other: give one input"},
        {{"--input", "", "list"}, "--input needs a file name, or - for standard input"},
        {{"-I", "dvbv5", "--reg", "b", "list"}, "-I names the format of --input FILE: give it with --input"},
        {{"-i", "a", "-I", "tsv", "list"}, "-I takes the name of a format (tpl, reg"},
        {{"-i", "a", "--input-format=VIEWER", "--view", "32", "list"}, nullptr},
        {{"-i", "a", "-I", "dvbv5", "--view", "32", "list"}, "--view chooses the keys of a registry export"},
        {{"-i", "a", "-I", "viewer", "--network-name", "x", "list"}, "--network-name names the network of a tuning"},
        {{"--input=-", "--network-id", "7", "-I", "Channels", "list"}, nullptr},
        {{"--codepage", "0", "list"}, "--codepage takes the number of a Windows code page"},
        {{"--codepage", "1250", "list"}, nullptr},
    };
    for (const sCase& c : cases) {
        // Fresh objects for each row, so that no option or message left by one line can affect the
        // next.
        sCliArgs parsed;
        std::string error;
        std::string shown;
        // Joins the words for the failure message only; the parser gets the separate words. The
        // first row has none, so its shown text is empty.
        for (const auto& arg : c.line) {
            shown += arg + " ";
        }
        const bool taken = ParseCliArgs(c.line, parsed, error);
        // A row without a rule must be taken, and must leave the message empty as well.
        if (c.rule == nullptr) {
            EXPECT_TRUE(taken) << shown << ": " << error;
            EXPECT_EQ(error, "") << shown;
            continue;
        }
        EXPECT_FALSE(taken) << shown;
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the rule. A row may therefore stop early, as "(the formats: tpl, " does, and
        // need not change when another format joins the list. It also proves which rule refused
        // the line: a line that breaks two rules has to name the expected one.
        EXPECT_EQ(error.rfind(c.rule, 0), 0u) << shown << "\n  said: " << error << "\n  rule: " << c.rule;
    }
}

// One rule for every option that takes one value, whichever spelling gives it.
TEST(CliArgs, SingleValuedOptionsGivenTwice)
{
    // The repeats cover the separate spelling, the joined one with =, and the short form mixed
    // with the long one: -d and --output-dir count as the same option. Repeating the same value is
    // refused too, as "--format tsv" twice shows.
    const std::vector<std::vector<std::string>> lines = {
        {"--reg", "a", "--reg=b", "list"},
        {"list", "--format", "tsv", "--format", "tsv"},
        {"export", "tpl", "--network", "1", "--network", "1"},
        {"export", "tpl", "--network", "1", "--network=2"},
        {"export", "tpl", "--date", "20101004", "--date", "20101005"},
        {"export", "tpl", "--version-text", "1", "--version-text", "2"},
        {"export", "tpl", "-d", "a", "--output-dir", "b"},
        {"export", "tpl", "-d", "a", "--country", "de", "--country", "at"},
    };
    for (const auto& line : lines) {
        sCliArgs parsed;
        std::string error;
        // The last word but one usually names the repeated option or its value. The index needs at
        // least two words in each line, since size() - 2 would wrap below that.
        EXPECT_FALSE(ParseCliArgs(line, parsed, error)) << line[line.size() - 2];
        // Searched for anywhere in the message, because the option's name comes before these words
        // and differs from row to row.
        EXPECT_NE(error.find(" is given twice"), std::string::npos) << error;
    }
    // Each -O/-o pair is one more file.
    EXPECT_EQ(Parse({"export", "-O", "tpl", "-o", "a", "--output-format", "reg", "--output=b"}).outputs.size(), 2u);
}

TEST(CliArgs, LongFormsVersionAndTheEndOfOptions)
{
    // Uses the long names in both spellings, with the value as the next word and after =.
    // "--output=-" must still mean standard output, and a network name may hold a blank.
    const sCliArgs parsed = Parse({"export", "--output-format", "csv", "--output", "a.csv", "--output-format=tpl",
                                   "--output=-", "--network", "Kabel Net"});
    ASSERT_EQ(parsed.outputs.size(), 2u);
    EXPECT_EQ(parsed.outputs[0].path, "a.csv");
    EXPECT_TRUE(parsed.outputs[1].ToStandardOutput());
    EXPECT_EQ(parsed.network, "Kabel Net");

    EXPECT_EQ(Parse({"--version"}).command, eCliCommand::Version);
    // Like --help, --version is answered although the line holds an unknown option.
    EXPECT_EQ(Parse({"list", "--bogus", "--version"}).command, eCliCommand::Version);
    // When both are given help wins, even though --version comes first.
    EXPECT_EQ(Parse({"--version", "--help"}).command, eCliCommand::Help);
    EXPECT_EQ(Parse({"-h"}).command, eCliCommand::Help);

    // After --, words only: a format named like an option is still unknown,
    // and a file given before -- stays a file.
    EXPECT_EQ(Parse({"--reg", "-scan.reg", "--", "list"}).regFile, "-scan.reg");
    // The word after -- still counts as the format, so the line yields one output.
    EXPECT_EQ(Parse({"export", "--", "csv"}).outputs.size(), 1u);
    sCliArgs parsed2;
    std::string error;
    EXPECT_FALSE(ParseCliArgs({"export", "--", "-O"}, parsed2, error));
    // The message shows that -O was looked up as a format name. Had it been read as an option, the
    // complaint would have been about its missing value.
    EXPECT_EQ(error.rfind("unknown format \"-O\"", 0), 0u) << error;
}

TEST(CliArgs, OutputFolderCountryAndForce)
{
    // Three formats share one folder, which is allowed because no two of them claim the same file
    // name; dvbv5 together with channels is refused in the table above.
    const sCliArgs parsed =
        Parse({"export", "-O", "dvbv5", "-O", "tpl", "-O", "csv", "-d", "out", "--country", "DE", "--force"});
    EXPECT_EQ(parsed.outputDir, "out");
    // Given as DE and stored in lower case.
    EXPECT_EQ(parsed.country, "de");
    EXPECT_TRUE(parsed.force);
    ASSERT_EQ(parsed.outputs.size(), 3u);
    // With a folder the output has no path of its own at this stage, which is why -o and
    // --output-dir exclude each other.
    EXPECT_FALSE(parsed.outputs[0].path);
    // Without --country the code is xx.
    EXPECT_EQ(Parse({"export", "dvbv5", "--output-dir=out"}).country, "xx");
}

// The ".ini" writes its base name into a line of its own, and every message
// shows the name: a file name may not hold a control character.
TEST(CliArgs, OutputNamesWithControlCharactersAreRefused)
{
    struct sCase {
        std::vector<std::string> line;
        bool refused;
    };
    // The refused rows cover line breaks, an escape sequence, 127 and a folder name, so the rule
    // holds for -d as well as -o. A tab passes, and so does the lone byte F6, which is not UTF-8
    // but is a letter in a single-byte code page.
    const sCase cases[] = {
        {{"export", "ini", "-o", "a\r\n[Evil]\r\nx=1.ini"}, true},
        {{"export", "ini", "-o", "\x1B]0;title\x07.ini"}, true},
        {{"export", "ini", "-o", "a\x7F.ini"}, true},
        {{"export", "ini", "-d", "out\n"}, true},
        {{"export", "ini", "-o", "tab\tin name.ini"}, false},
        {{"export", "ini", "-o", "B\xC3\xB6rse.ini"}, false}, // UTF-8
        {{"export", "ini", "-o", "B\xF6rse.ini"}, false},     // a single-byte code page
        // U+0085 in UTF-8: a control character where names are UTF-8.
        {{"export", "ini", "-o", "a\xC2\x85.ini"}, kConsoleIsUtf8},
    };
    // The last row depends on the platform. C2 85 decodes to (2 << 6) | 5 = 0x85, a control
    // character where the console reads UTF-8; elsewhere the two bytes are printable characters of
    // the code page.
    for (const sCase& c : cases) {
        sCliArgs parsed;
        std::string error;
        const bool ok = ParseCliArgs(c.line, parsed, error);
        if (c.refused) {
            EXPECT_FALSE(ok) << c.line.back();
            EXPECT_NE(error.find("a file name with a control character is not written"), std::string::npos) << error;
        } else {
            // An accepted row claims only that this one rule stays silent, so it looks at the
            // message and not at the result.
            EXPECT_EQ(error.find("control character"), std::string::npos) << error;
        }
    }
}

TEST(CliArgs, KaffeineMergesIntoItsFile)
{
    // The -o a.tpl belongs to tpl. The kaffeine output has none and takes its path from --merge
    // instead.
    const sCliArgs parsed =
        Parse({"export", "-O", "kaffeine", "-O", "tpl", "-o", "a.tpl", "--merge", "scanfile.dvb", "--country", "at"});
    ASSERT_EQ(parsed.outputs.size(), 2u);
    EXPECT_EQ(parsed.outputs[0].path, "scanfile.dvb");
    EXPECT_EQ(parsed.country, "at");
    // Without --merge no path is filled in. --country is taken here without --output-dir because
    // it also names the kaffeine sections.
    EXPECT_EQ(Parse({"export", "kaffeine", "--country", "at"}).outputs[0].path, std::nullopt);
}

TEST(CliArgs, Dates)
{
    struct sCase {
        const char* text;
        bool valid;
    };
    // Leap years follow the full Gregorian rule: 2000 divides by 400 and has a 29 February, 1900
    // divides by 100 only and has none. Year 0, month 0 and month 13 are refused. "+0101004" has
    // the right length of eight, so counting characters is not enough: each one must be a digit.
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
    // The files write the id as an unsigned 32-bit number, so the upper half stands for negative
    // ids: 4294967291 - 4294967296 = -5.
    EXPECT_EQ(ParseNetworkId("4294967291"), -5);
    // The lowest id has no positive counterpart in 32 bits, so negating after narrowing would not
    // do. The next two lines are one step past each end of the range.
    EXPECT_EQ(ParseNetworkId("-2147483648"), INT32_MIN);
    EXPECT_FALSE(ParseNetworkId("-2147483649"));
    EXPECT_FALSE(ParseNetworkId("4294967296"));
    EXPECT_FALSE(ParseNetworkId(""));
    EXPECT_FALSE(ParseNetworkId("-"));
    EXPECT_FALSE(ParseNetworkId("12a"));
    // The value would be 1, but eleven digits are more than the ten of the largest id, so leading
    // zeros do not make a longer number acceptable.
    EXPECT_FALSE(ParseNetworkId("00000000001"));
}

} // namespace
