// kelvarro-cli run whole over scans in memory: the network table, the
// window's four formats byte for byte as the window's writers make them, the
// tuning files, the refusals, the untunable transponders, the import's
// failures and the exit codes.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "buildsettings.h"
#include "channellist/formats/exportformats.h"
#include "channellist/localdate.h"
#include "channellist/scantexts.h"
#include "channellist/viewer/viewerimport.h"
#include "cli/clirun.h"
#include "cli/terminaltext.h"
#include "winlib/registryvalue.h"

namespace {

// Add appends a backslash and a running number to these roots, so each channel gets a subkey of
// its own where ImportViewerScan looks for TV or radio channels.
const std::string kTv = kViewerTvKey;
const std::string kRadio = kViewerRadioKey;

// One channel as a test states it. It is filled by position in braces, so a new field belongs at
// the end, or the existing lists would silently shift their values. The first five fields are
// given in each list; the defaults make the rest a free TV channel that can be tuned to.
struct sChannel {
    std::string name;
    uint32_t number;
    uint32_t frequency;
    uint32_t networkId;
    std::string networkName;
    bool radio = false;
    bool scrambled = false;
    // Add stores it under DUMMY5. Zero makes the transponder one that cannot be tuned to, which
    // the tests on untunable transponders use.
    uint32_t symbolRate = 6900000;
    // With 3 the networks come out as DVB-C; with 0 the scan counts as an antenna scan, its tuning
    // lines start with T and its files go to dvb-t.
    uint32_t airMode = 3;
};

// A scan in the Viewer's keys, the files written, what went to standard
// output and the messages: the machine as the run sees it.
class CliRun : public ::testing::Test {
protected:
    // Fills the hooks through which the run reaches the machine. They read the fixture's members
    // when they are called, not when they are set, so a test may add channels, swap keys or
    // replace a hook at any point before Run.
    CliRun()
    {
        environment.writeStandardOutput = [this](const std::string& bytes) {
            // The bytes are kept even when the write is reported as failed, so a test of that
            // failure looks at the messages and the exit code, not at whether standardOutput is
            // empty.
            standardOutput += bytes;
            return standardOutputWorks;
        };
        // Each message gets its line end here, which is why the expected texts end in a line break
        // even for a message of one line.
        environment.writeMessage = [this](const std::string& line) { messages += line + "\n"; };
        environment.today = [] { return sLocalDate{4, 10, 2010}; };
        // Each run imports afresh from keys, so channels added between two runs of one test show
        // up in the second.
        environment.importRegistry = [this](cChannelList& list) { return ImportViewerScan(list, keys); };
        environment.openInput = [this](const std::string& path, std::string& reason) {
            // The path is looked up exactly as written. The reason is filled in before the result
            // is known, so it holds text on success too; the null pointer alone tells of the
            // failure.
            const auto found = files.find(path);
            reason = "No such file";
            return found == files.end() ? nullptr : std::make_unique<cMemoryByteSource>(found->second);
        };
        environment.standardOutputFailure = [] { return std::string("the pipe was closed"); };
        // All or nothing, as the program's batch: a path holding "unwritable"
        // fails the whole run.
        environment.writeFiles = [this](const std::vector<sFileToWrite>& batch,
                                        std::vector<sFileBatchNote>&) -> std::optional<sFileWriteFailure> {
            // The whole batch is checked before the first file is stored. With one loop for both,
            // k.reg would already be in files when unwritable/k.tpl fails behind it, and the tests
            // that expect no file at all could not hold.
            for (const sFileToWrite& file : batch) {
                if (file.path.find("unwritable") != std::string::npos) {
                    return sFileWriteFailure{file.path, "Permission denied", {}, false};
                }
            }
            for (const sFileToWrite& file : batch) {
                files[file.path] = file.content;
            }
            return std::nullopt;
        };
        // Paths name files as written, "./" aside; "dev/..." names a device.
        environment.identifyFile = [](const std::string& path) -> std::optional<sFileIdentity> {
            // No identity means the path cannot equal another one, so a device may be named beside
            // other outputs without being taken for the same file.
            if (path.rfind("dev/", 0) == 0) {
                return std::nullopt;
            }
            // Two paths are one file when their identities are equal. Device and inode are the
            // same for all, so the name decides: "./a.txt" loses its first two characters and
            // equals "a.txt".
            return sFileIdentity{1, 1, path.rfind("./", 0) == 0 ? path.substr(2) : path};
        };
        environment.pathExists = [this](const std::string& path) {
            // Files and folders both count as there. Unlike identifyFile it does not drop a
            // leading "./", so "./x" is not found when "x" is stored.
            return files.count(path) != 0 || folders.count(path) != 0;
        };
        environment.makeFolders = [this](const std::string& path) {
            if (path.find("unmakeable") != std::string::npos) {
                return false;
            }
            // Just the path asked for is recorded, not its parents. A test that finds both "out"
            // and "out/dvb-c" in folders therefore knows that the run asked for each of them.
            // AFailedRunLeavesNoNewFolder replaces this hook with one that makes parents too.
            folders.insert(path);
            return true;
        };
        environment.readRegFile = [](cByteSource&, const sTextCodec&, eRegistryView, cRegFileKeys&, sRegFileReport&,
                                     sRegFileError& error) {
            error = {3, "no registry files in this test"};
            return false;
        };
    }

    void Add(const sChannel& c)
    {
        // The counter runs on over TV and radio, so AddKabelNet on a fresh fixture gives TV keys 1
        // and 2 and radio key 3. ImportFailures relies on this to reach Beta at TV key 2. The
        // numbering also keeps two channels from sharing a key.
        const std::string key = (c.radio ? kRadio : kTv) + "\\" + std::to_string(++keyCount);
        keys.SetString(key, "SVC_NAME", c.name);
        keys.SetDword(key, "CHANNEL_NUMBER", c.number);
        keys.SetDword(key, "FREQUENCY", c.frequency);
        // The symbol rate travels under this odd value name: 6900000 put in here comes out in the
        // line "C 362000000 6900000 NONE QAM64".
        keys.SetDword(key, "DUMMY5", c.symbolRate);
        // Given in Hz; an antenna scan shows it as 8MHz in its tuning lines.
        keys.SetDword(key, "BANDWIDTH", 8000000);
        keys.SetDword(key, "INPUT", 4);
        keys.SetDword(key, "SCRAMBLED", c.scrambled ? 1 : 0);
        keys.SetDword(key, "NETWORK_ID", c.networkId);
        keys.SetString(key, "NETWORK_NAME", c.networkName);
        keys.SetDword(key, "AIR_MODE", c.airMode);
    }

    // Network 1234 "Kabel Net": two TV channels on 362 MHz, a radio channel on 370 MHz.
    void AddKabelNet(uint32_t airMode = 3)
    {
        // Alpha and Beta share 362 MHz and so make one transponder, while Gamma on 370 MHz makes
        // the second. That is why the network is listed with 2 transponders and 3 channels.
        Add({"Alpha", 1, 362000000, 1234, "Kabel Net", false, false, 6900000, airMode});
        Add({"Beta", 2, 362000000, 1234, "Kabel Net", false, true, 6900000, airMode});
        Add({"Gamma", 3, 370000000, 1234, "Kabel Net", true, false, 6900000, airMode});
    }

    // The same scan as a channel model, written by the window's writers.
    std::string WindowFile(const char* format, const std::string& path)
    {
        // Imports the same keys a second time, past the command line, has the model write the file
        // to the temporary folder, reads the bytes back and deletes the file. The result is what a
        // run's output must equal, provided the run was given --version-text 1.00 and --date
        // 20101004, as the version and the date here are fixed.
        cChannelList list;
        ImportViewerScan(list, keys);
        // The writers called below take no date, so it is set from outside. The setting does not
        // belong to the fixture and would outlive it, hence the reset straight after writing,
        // before any check.
        SetLocalDateForTests(sLocalDate{4, 10, 2010});
        // Takes the first network and needs one to be there, so a test has to add a channel before
        // it calls this. The network formats cover this network alone; for a scan of several
        // networks just the csv would be complete.
        cNetwork& network = *list.GetNetwork(0);
        const std::string version = "1.00";
        bool written = false;
        // The temporary folder's path ends in a separator, so the name is simply appended. The
        // name matters for the .ini, whose content holds the file's base name: the result for
        // dir/5999.ini can be compared with 5999.ini here, but not with a file of another base
        // name.
        const std::string file = folder + path;
        const std::string name(format);
        if (name == "tpl") {
            written = network.WriteCnoTransponderList(file, "Anysee viewer", version, network.GetName(),
                                                      network.GetNetworkId());
        } else if (name == "reg") {
            written =
                network.WriteFireDtvRegFile(file, "Anysee viewer", version, network.GetName(), network.GetNetworkId());
        } else if (name == "ini") {
            written = network.WriteDvbLogicIni(file, "Anysee viewer", version, network.GetName(),
                                               network.GetNetworkId(), sAnsiCodePage{});
        } else {
            // Any name other than tpl, reg and ini ends up here, a misspelt one included. The
            // table is written by the list rather than by a network because it covers the whole
            // scan.
            written = list.WriteCsvFile(file);
        }
        SetLocalDateForTests(std::nullopt);
        // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
        // function that returns a string. After a failed write the function goes on, and a file
        // that cannot be opened gives an empty string.
        EXPECT_TRUE(written);
        std::string bytes;
        // Binary mode keeps the line ends as written; text mode on Windows would turn each CR LF
        // into LF and spoil the comparison byte for byte.
        FILE* f = std::fopen(file.c_str(), "rb");
        if (f != nullptr) {
            char buffer[4096];
            std::size_t got = 0;
            // The last block is usually shorter than the buffer, so the count read is appended,
            // not the buffer's size. A count of 0 ends the loop.
            while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
                bytes.append(buffer, got);
            }
            std::fclose(f);
            // The file is closed first, as Windows does not delete a file that is still open this
            // way.
            std::remove(file.c_str());
        }
        return bytes;
    }

    // The arguments start with the first word after the program's name. A test may call this
    // several times; standardOutput, messages, files and folders keep what earlier runs left
    // unless the test clears them.
    int Run(const std::vector<std::string>& args) { return RunCli(args, environment); }

    // The scan. A test that wants another one assigns a new source, as the import hook looks at
    // this member and not at a copy.
    cMemoryKeySource keys;
    unsigned keyCount = 0;
    sCliEnvironment environment;
    // Path to content, used for input and output alike: a test puts an input file in here, and the
    // files of a run land here too. Being a map, it lists its paths in byte order.
    std::map<std::string, std::string> files;
    std::set<std::string> folders;
    std::string standardOutput;
    // Set to false to make every write to standard output report failure.
    bool standardOutputWorks = true;
    std::string messages;
    std::string folder = ::testing::TempDir();
};

// Network 77 is added first and comes first. Its channel number 9 would put it last, so the
// channel numbers do not set the order; the reverse case, 1234 before 77, is in the message of
// SeveralNetworksNeedOneChosen. The tab in "Other\tNet" turns into a space, since in the tsv form
// it would start another column.
TEST_F(CliRun, ListsTheNetworksInTheWindowsOrder)
{
    Add({"Late", 9, 450000000, 77, "Other\tNet"});
    AddKabelNet();
    ASSERT_EQ(Run({"--registry", "list"}), kExitSuccess) << messages;
    EXPECT_EQ(standardOutput, "  ID  Name       Air mode  Transponders  Channels\n"
                              "  77  Other Net  DVB-C                1         1\n"
                              "1234  Kabel Net  DVB-C                2         3\n");
    // The hook appends, so without this the second listing would stand behind the first. The
    // messages are left alone, and the last check thereby covers both runs.
    standardOutput.clear();
    ASSERT_EQ(Run({"list", "--format", "tsv"}), kExitSuccess);
    EXPECT_EQ(standardOutput, "77\tOther Net\tDVB-C\t1\t1\n1234\tKabel Net\tDVB-C\t2\t3\n");
    EXPECT_EQ(messages, "");
}

TEST_F(CliRun, TheWindowsFourFormatsByteForByte)
{
    AddKabelNet();
    // Each -O names a format and the -o after it says where that one goes. The version text and
    // the date apply to all four and repeat what WindowFile sets: 20101004 is 4 October 2010.
    ASSERT_EQ(Run({"export", "-O",     "tpl",     "-o",           "k.tpl", "-O",  "reg", "-o",    "k.reg",
                   "-O",     "ini",    "-o",      "dir/5999.ini", "-O",    "csv", "-o",  "k.csv", "--version-text",
                   "1.00",   "--date", "20101004"}),
              kExitSuccess)
        << messages;
    EXPECT_EQ(files["k.tpl"], WindowFile("tpl", "k.tpl"));
    EXPECT_EQ(files["k.reg"], WindowFile("reg", "k.reg"));
    EXPECT_EQ(files["dir/5999.ini"], WindowFile("ini", "5999.ini"));
    EXPECT_EQ(files["k.csv"], WindowFile("csv", "k.csv"));
    // Equality with WindowFile would also hold if both sides wrote the same wrong date, so the
    // line is checked as text too. Day and month carry no leading zero: 4-10-2010, not 04-10-2010.
    EXPECT_NE(files["k.tpl"].find("// Generated                : 4-10-2010\r\n"), std::string::npos);
    EXPECT_EQ(messages, "");
    EXPECT_EQ(standardOutput, "");
}

TEST_F(CliRun, HeaderTakesTheBuildsVersionAndTodayByDefault)
{
    AddKabelNet();
    // Replaced before the run and different from the fixture's own date, so the header shows that
    // the date came from this hook.
    environment.today = [] { return sLocalDate{31, 12, 2025}; };
    ASSERT_EQ(Run({"export", "tpl"}), kExitSuccess) << messages;
    char version[32];
    // The minor number takes two digits, so version 1.5 of the build settings would read 1.05.
    std::snprintf(version, sizeof version, "%d.%02d", KELVARRO_VERSION_MAJOR, KELVARRO_VERSION_MINOR);
    // A position of 0 and not just a find: the file begins with an empty line, and the line with
    // the version follows at once.
    EXPECT_EQ(standardOutput.find("\r\n// Generated by Kelvarro v" + std::string(version) + "\r\n"), 0u);
    EXPECT_NE(standardOutput.find("// Generated                : 31-12-2025\r\n"), std::string::npos);
}

TEST_F(CliRun, IniOnStandardOutputNamesItselfAsTheWindowProposes)
{
    AddKabelNet();
    // A dash stands for standard output, which has no base name that could go into the .ini. 5999
    // is written in its place.
    ASSERT_EQ(Run({"export", "ini", "-o", "-"}), kExitSuccess);
    EXPECT_NE(standardOutput.find("[SATTYPE]\r\n1=5999\r\n2=Kabel Net (1234)\r\n"), std::string::npos);
}

TEST_F(CliRun, SeveralNetworksNeedOneChosen)
{
    AddKabelNet();
    Add({"Late", 9, 450000000, 77, "Other"});
    // With two networks in the scan and none chosen, a format that holds one network cannot go on.
    // This is a usage error and not a failure of the run, and the networks are listed in the order
    // of the scan with their ids lined up.
    EXPECT_EQ(Run({"export", "dvbv5"}), kExitUsage);
    EXPECT_EQ(messages, "kelvarro-cli: the scan holds 2 networks: choose one with --network ID, --network NAME or "
                        "--network all (kelvarro-cli --help shows how to use it)\n  1234  Kabel Net\n    77  Other\n");
    EXPECT_EQ(Run({"export", "dvbv5", "--network", "5"}), kExitUsage);
    // The csv does not filter by network, yet an id that the scan lacks is refused here as well,
    // so a mistyped id does not pass unnoticed.
    EXPECT_EQ(Run({"export", "csv", "--network", "5"}), kExitUsage);
    EXPECT_EQ(standardOutput, "");

    ASSERT_EQ(Run({"export", "channels", "--network", "77"}), kExitSuccess);
    EXPECT_NE(standardOutput.find("\nC 450000000 6900000 NONE QAM64\n"), std::string::npos);
    EXPECT_EQ(standardOutput.find("362000000"), std::string::npos);

    // The channel table is the whole scan's, as the window's, whichever network is named.
    standardOutput.clear();
    // The filters do apply to the table: --tv drops the radio channel Gamma and --free the
    // scrambled Beta. Late and Alpha remain, and Late stays in although it belongs to network 77.
    ASSERT_EQ(Run({"export", "csv", "--network", "1234", "--tv", "--free"}), kExitSuccess);
    EXPECT_EQ(
        standardOutput,
        "Network,ID,Name,Frequency,Encrypted,Type\r\n77,9,Late,450000000,no,TV\r\n1234,1,Alpha,362000000,no,TV\r\n");
}

TEST_F(CliRun, ChannelFileFilters)
{
    AddKabelNet();
    // Beta is scrambled and still missing for one reason only, namely that it is a TV channel;
    // --radio says nothing about scrambling.
    ASSERT_EQ(Run({"export", "dvbv5-channels", "--radio"}), kExitSuccess);
    EXPECT_NE(standardOutput.find("[Gamma]\n"), std::string::npos);
    EXPECT_EQ(standardOutput.find("[Alpha]"), std::string::npos);
    EXPECT_EQ(standardOutput.find("[Beta]"), std::string::npos);
}

TEST_F(CliRun, RefusalsWriteNothing)
{
    // 151 transponders: too many for a FireDTV list; the other file of the run is not written either.
    for (uint32_t i = 0; i < 151; ++i) {
        // Every channel gets a frequency of its own, from 100 MHz for the first to 250 MHz for the
        // last, so 151 channels are 151 transponders, one more than the limit. On one shared
        // frequency they would be a single transponder.
        Add({"C" + std::to_string(i), i + 1, 100000000 + i * 1000000, 1234, "Big"});
    }
    // The tpl comes first and has no such limit. That files stays empty shows that nothing is
    // written until every output has been made.
    EXPECT_EQ(Run({"export", "-O", "tpl", "-o", "big.tpl", "-O", "reg", "-o", "big.reg"}), kExitFailure);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(messages, "kelvarro-cli: reg: The network Big has 151 transponders, but a FireDTV transponderlist "
                        "holds at most 150 transponders.\nNo file was written.\n");
}

TEST_F(CliRun, AntennaScansGiveTuningFilesButNoTransponderLists)
{
    // Air mode 0 makes it an antenna scan. The tpl is refused with the window's own text, while
    // the channels format has a line for it: the bandwidth is known from the scan and the other
    // fields that it lacks become AUTO.
    AddKabelNet(0);
    EXPECT_EQ(Run({"export", "tpl", "-o", "a.tpl"}), kExitFailure);
    EXPECT_EQ(messages, "kelvarro-cli: tpl: Currently The Anysee Viewer is configured for antenna (DVB-T) use.\n"
                        "This type of transponderlist is not suported by this tool.\n");
    EXPECT_TRUE(files.empty());
    ASSERT_EQ(Run({"export", "channels"}), kExitSuccess);
    EXPECT_NE(standardOutput.find("\nT 362000000 8MHz AUTO AUTO AUTO AUTO AUTO NONE\n"), std::string::npos);
}

TEST_F(CliRun, TheWindowsFormatsWriteUntunableTranspondersAsTheWindowDoes)
{
    AddKabelNet();
    // Two kinds of transponder that cannot be tuned to: one at 0 Hz, and one with a frequency but
    // symbol rate 0. The two false values in the second line are radio and scrambled, needed to
    // reach symbolRate by position.
    Add({"Nowhere", 4, 0, 1234, "Kabel Net"});
    Add({"No rate", 5, 378000000, 1234, "Kabel Net", false, false, 0});
    ASSERT_EQ(
        Run({"export", "-O",       "tpl", "-o",  "k.tpl", "-O",    "reg",    "-o",       "k.reg",          "-O",  "ini",
             "-o",     "5999.ini", "-O",  "csv", "-o",    "k.csv", "--date", "20101004", "--version-text", "1.00"}),
        kExitSuccess);
    EXPECT_EQ(messages, "");
    EXPECT_EQ(files["k.tpl"], WindowFile("tpl", "k.tpl"));
    EXPECT_EQ(files["k.reg"], WindowFile("reg", "k.reg"));
    EXPECT_EQ(files["5999.ini"], WindowFile("ini", "5999.ini"));
    EXPECT_EQ(files["k.csv"], WindowFile("csv", "k.csv"));
    EXPECT_NE(files["k.tpl"].find("// 4 - Nowhere [TV,FTA]\r\n"), std::string::npos);
    // The count takes in both untunable ones: 362, 370, 0 and 378 MHz make four. No warning is
    // given either, in contrast to the tuning files in the next test.
    EXPECT_NE(files["k.tpl"].find("// Number of transponders   : 4\r\n"), std::string::npos);
}

TEST_F(CliRun, TuningFilesLeaveUntunableTranspondersOutAndWarnOfTheNetworkWrittenOnly)
{
    AddKabelNet();
    Add({"Nowhere", 4, 0, 1234, "Kabel Net"});
    Add({"No rate", 5, 378000000, 1234, "Kabel Net", false, false, 0});
    // Untunable as well, but in a network that is not written, so a warning about it would be
    // noise. Late gives that network one transponder that works.
    Add({"Elsewhere", 6, 0, 77, "Other"});
    Add({"Late", 7, 450000000, 77, "Other"});
    ASSERT_EQ(Run({"export", "-O", "dvbv5", "-o", "k.conf", "-O", "channels", "-o", "k.channels", "--network", "1234"}),
              kExitSuccess);
    // Each transponder once, however many files leave it out; none of network 77.
    EXPECT_EQ(messages, "kelvarro-cli: warning: left out the transponder of network 1234 at 0 Hz, symbol rate "
                        "6900000, with its 1 channel: it cannot be tuned to.\n"
                        "kelvarro-cli: warning: left out the transponder of network 1234 at 378000000 Hz, symbol "
                        "rate 0, with its 1 channel: it cannot be tuned to.\n");
    // The header counts what is in the file: four transponders in the network less the two left
    // out.
    EXPECT_NE(files["k.conf"].find("# Network ID 1234, 2 transponders, "), std::string::npos);
    EXPECT_EQ(files["k.conf"].find("FREQUENCY = 0\n"), std::string::npos);
    EXPECT_EQ(files["k.channels"].find("378000000"), std::string::npos);

    // A network with nothing to tune to gives no tuning file, but the window's files.
    Add({"Nothing", 8, 0, 55, "Dark"});
    messages.clear();
    files.clear();
    // The tpl could be made, as the run further down shows, but the channels file has nothing to
    // hold. One output that fails takes the whole run with it, so d.tpl is not written here.
    EXPECT_EQ(Run({"export", "-O", "channels", "-o", "d.channels", "-O", "tpl", "-o", "d.tpl", "--network", "55"}),
              kExitFailure);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(messages, "kelvarro-cli: warning: left out the transponder of network 55 at 0 Hz, symbol rate 6900000, "
                        "with its 1 channel: it cannot be tuned to.\n"
                        "kelvarro-cli: channels: the network 55 has no transponder that can be tuned to.\n");
    messages.clear();
    EXPECT_EQ(Run({"export", "tpl", "-o", "d.tpl", "--network", "55"}), kExitSuccess);
    EXPECT_NE(files["d.tpl"].find("// 8 - Nothing [TV,FTA]\r\n"), std::string::npos);
    EXPECT_EQ(messages, "");
}

TEST_F(CliRun, NamesInTheScansCodePageInTheWindowsFormatsAndUtf8Elsewhere)
{
    // The model's names are in the code page (1252 by default): "Börse".
    Add({"B\xF6rse TV", 1, 362000000, 1234, "Kabel B\xF6rse"});
    // Words of the command line are UTF-8. The version text ends in C3 A9, which has to become the
    // single byte E9 in the tpl and stay two bytes in the dvbv5 channel file. The path of the .ini
    // remains UTF-8 as a path, while its base name is converted inside the file.
    ASSERT_EQ(Run({"export", "-O", "tpl", "-o", "k.tpl", "-O", "ini", "-o", "dir/Gr\xC3\xBC\xC3\x9F.ini", "-O",
                   "dvbv5-channels", "-o", "k.conf", "--version-text", "1.0\xC3\xA9"}),
              kExitSuccess)
        << messages;
    EXPECT_NE(files["k.tpl"].find("// Network                  : Kabel B\xF6rse\r\n"), std::string::npos);
    EXPECT_NE(files["k.tpl"].find("// 1 - B\xF6rse TV [TV,FTA]\r\n"), std::string::npos);
    EXPECT_NE(files["k.tpl"].find("Kelvarro v1.0\xE9\r\n"), std::string::npos);
    // The ".ini" takes its file's base name in the code page too.
    EXPECT_NE(files["dir/Gr\xC3\xBC\xC3\x9F.ini"].find("\r\n1=Gr\xFC\xDF\r\n2=Kabel B\xF6rse (1234)\r\n"),
              std::string::npos);
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // file begins with the network's name.
    EXPECT_EQ(files["k.conf"].rfind("# Kabel B\xC3\xB6rse\n", 0), 0u);
    EXPECT_NE(files["k.conf"].find("Kelvarro v1.0\xC3\xA9 "), std::string::npos);
    EXPECT_NE(files["k.conf"].find("\n[B\xC3\xB6rse TV]\n"), std::string::npos);
    ASSERT_EQ(Run({"list", "--format", "tsv"}), kExitSuccess);
    EXPECT_EQ(standardOutput, "1234\tKabel B\xC3\xB6rse\tDVB-C\t1\t1\n");

    // Another code page: the same bytes are other letters.
    standardOutput.clear();
    // In code page 1251 the byte F6 is a Cyrillic letter, D1 86 in UTF-8. The scan has not
    // changed, just the reading of its bytes.
    ASSERT_EQ(Run({"list", "--format", "tsv", "--codepage", "1251"}), kExitSuccess);
    EXPECT_EQ(standardOutput, "1234\tKabel B\xD1\x86rse\tDVB-C\t1\t1\n");
    // The window's files keep the scan's bytes, whichever code page they are.
    ASSERT_EQ(Run({"export", "tpl", "-o", "1252.tpl", "--version-text", "1.00"}), kExitSuccess);
    ASSERT_EQ(Run({"export", "tpl", "-o", "1251.tpl", "--version-text", "1.00", "--codepage=1251"}), kExitSuccess);
    EXPECT_EQ(files["1251.tpl"], files["1252.tpl"]);
    EXPECT_NE(files["1251.tpl"].find("Kabel B\xF6rse\r\n"), std::string::npos);

    // A double-byte code page's name in a dvbv5 channel file: its UTF-8
    // bytes are not taken for lead bytes (U+FF81 ends in 0x81).
    Add({"\xC1]", 2, 362000000, 1234, "Kabel B\xF6rse"});
    ASSERT_EQ(Run({"export", "dvbv5-channels", "-o", "932.conf", "--codepage", "932"}), kExitSuccess) << messages;
    EXPECT_NE(files["932.conf"].find("\n[\xEF\xBE\x81)]\n"), std::string::npos) << files["932.conf"];

    // What the code page cannot hold comes out as '?'.
    ASSERT_EQ(Run({"export", "tpl", "-o", "q.tpl", "--version-text", "\xE4\xB8\xAD"}), kExitSuccess);
    EXPECT_NE(files["q.tpl"].find("Kelvarro v?\r\n"), std::string::npos);
}

TEST_F(CliRun, CodePageChoices)
{
    AddKabelNet();
    // In turn: the option given twice, even with the same value; a number that is no supported
    // code page; a name instead of a number; zero; and no value at all. Each must be a usage error
    // that mentions the option.
    const std::vector<std::vector<std::string>> wrong = {
        {"list", "--codepage", "1252", "--codepage", "1252"},
        {"list", "--codepage", "59999"},
        {"list", "--codepage", "cp1252"},
        {"list", "--codepage", "0"},
        {"list", "--codepage"},
    };
    for (const auto& line : wrong) {
        messages.clear();
        EXPECT_EQ(Run(line), kExitUsage) << line.back();
        EXPECT_NE(messages.find("--codepage"), std::string::npos) << messages;
    }
    // Single-byte and double-byte code pages alike must be accepted. The scan's names are plain
    // ASCII here, so the listing itself is not compared.
    for (const unsigned codePage : {1250u, 1251u, 1252u, 1253u, 1254u, 1257u, 932u, 936u, 949u, 950u}) {
        EXPECT_EQ(Run({"list", "--codepage", std::to_string(codePage)}), kExitSuccess) << codePage << messages;
    }

    // Windows: the system's code page, which --codepage can only name; names
    // go to the console as they are.
    environment.systemCodePage = 1252;
    Add({"\xF6", 9, 450000000, 77, "\xF6"});
    messages.clear();
    EXPECT_EQ(Run({"list", "--codepage", "1251"}), kExitUsage);
    EXPECT_EQ(messages, "kelvarro-cli: --codepage 1251: the scan's texts are in the system's ANSI code page, 1252 "
                        "(kelvarro-cli --help shows how to use it)\n");
    standardOutput.clear();
    EXPECT_EQ(Run({"list", "--format", "tsv", "--codepage", "1252"}), kExitSuccess);
    EXPECT_EQ(standardOutput, "1234\tKabel Net\tDVB-C\t2\t3\n77\t\xF6\tDVB-C\t1\t1\n");
}

TEST_F(CliRun, ImportFailures)
{
    // Keys without any channel are a failed import and not a usage error, as the command line was
    // right.
    EXPECT_EQ(Run({"list"}), kExitFailure);
    EXPECT_EQ(messages, "kelvarro-cli: Import failed: " + std::string(kNoScanText) + "\n");

    AddKabelNet();
    // Puts a string where Add had stored a number, in Beta's key. The length 4 is given because
    // the text holds a zero byte, at which the constructor would otherwise stop. One bad value
    // fails the import as a whole, so not even the channels that could be read are exported.
    keys.SetValue(kTv + "\\2", "FREQUENCY", winlib::registry_type::kString, std::string("362\0", 4));
    messages.clear();
    EXPECT_EQ(Run({"export", "csv", "-o", "k.csv"}), kExitFailure);
    EXPECT_EQ(messages, "kelvarro-cli: Import failed: Invalid data type for 'FREQUENCY'\n");
    EXPECT_TRUE(files.empty());

    messages.clear();
    EXPECT_EQ(Run({"--reg", "missing.reg", "list"}), kExitFailure);
    EXPECT_EQ(messages, "kelvarro-cli: Import failed: missing.reg cannot be read: No such file.\n");
    // The file has to exist to get past openInput. What it says does not matter, as the reader
    // hook fails anyway; the line number 3 in the message is the hook's.
    files["bad.reg"] = "REGEDIT4";
    messages.clear();
    EXPECT_EQ(Run({"--reg", "bad.reg", "list"}), kExitFailure);
    EXPECT_EQ(messages, "kelvarro-cli: Import failed: bad.reg, line 3: no registry files in this test\n");
}

TEST_F(CliRun, WithoutARegistryTheScanComesFromAFile)
{
    AddKabelNet();
    // An empty hook tells the run that there is no registry. Both the silent default and the
    // explicit --registry then become usage errors, although keys still holds a scan.
    environment.importRegistry = nullptr;
    EXPECT_EQ(Run({"list"}), kExitUsage);
    EXPECT_EQ(Run({"--registry", "list"}), kExitUsage);
    EXPECT_NE(messages.find("--registry reads the Windows registry"), std::string::npos);
    EXPECT_EQ(standardOutput, "");
}

TEST_F(CliRun, AFailedWriteWritesNoFileAndSaysWhy)
{
    AddKabelNet();
    // The ini has no -o and would go to standard output. The reg file stands first in the batch
    // and would have been written alone if the batch were not all or nothing.
    EXPECT_EQ(Run({"export", "-O", "reg", "-o", "k.reg", "-O", "tpl", "-o", "unwritable/k.tpl", "-O", "ini"}),
              kExitFailure);
    EXPECT_EQ(messages, "kelvarro-cli: The file could not be written:\nunwritable/k.tpl: Permission denied\n"
                        "No file was changed.\n");
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(standardOutput, ""); // standard output comes after the files
}

// A signal (the environment's interruption) ends the run with its code and
// one line on the files: before the batch, within it before any file changed
// (it reports `interrupted`), or once every file is in place. Notes of the
// batch (what it put back for a run cut short) come first, naming the file.
TEST_F(CliRun, AnInterruptedRunSaysWhatStateTheFilesAreIn)
{
    AddKabelNet();
    // One moment for the interruption and what the user must be told about it. Both flags false
    // means that the request came during the batch but too late to stop it.
    struct sCase {
        const char* name;
        bool beforeTheBatch; // the request was there before the files were begun
        bool batchInterrupted;
        const char* messages;
        std::size_t filesWritten;
    } cases[] = {
        {"before the batch", true, false, "kelvarro-cli: the run was interrupted: no file was changed.\n", 0},
        {"in the batch, before any move", false, true,
         "kelvarro-cli: old.csv: its old content was put back.\n"
         "kelvarro-cli: the run was interrupted: no file was changed.\n",
         0},
        {"in the batch, once the moves had begun", false, false,
         "kelvarro-cli: old.csv: its old content was put back.\n"
         "kelvarro-cli: the run was interrupted: every file was written.\n",
         2},
    };
    for (const sCase& c : cases) {
        messages.clear();
        standardOutput.clear();
        files.clear();
        // A value other than 0 is the exit code that the run must return. It is new in each round,
        // and the two hooks below refer to it, so they have to be set again each time and must not
        // be used after the loop.
        int stop = c.beforeTheBatch ? 143 : 0;
        environment.interruption = [&stop] { return stop; };
        environment.writeFiles = [&](const std::vector<sFileToWrite>& batch,
                                     std::vector<sFileBatchNote>& notes) -> std::optional<sFileWriteFailure> {
            // The request arrives while the files are being written. In the first case this hook
            // must not be reached at all, which the missing note in its expected message shows.
            stop = 143;
            notes.push_back({"old.csv", "its old content was put back"});
            if (c.batchInterrupted) {
                // The last field marks the failure as an interruption. With false, as in the
                // fixture's own hook, it would be reported as a file that could not be written.
                return sFileWriteFailure{batch[0].path, "the run was interrupted", {}, true};
            }
            for (const sFileToWrite& file : batch) {
                files[file.path] = file.content;
            }
            return std::nullopt;
        };
        // Three outputs, two to files and the ini to standard output. The exit code is the hook's
        // value even when both files were written.
        EXPECT_EQ(Run({"export", "-O", "csv", "-o", "k.csv", "-O", "tpl", "-o", "k.tpl", "-O", "ini"}), 143) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_EQ(files.size(), c.filesWritten) << c.name;
        EXPECT_EQ(standardOutput, "") << c.name; // what standard output would get waits no more
    }
}

// A signal while the input is read (Ctrl-C ends the program feeding a pipe as
// well, so the input ends early) is the run's outcome, not what was read.
TEST_F(CliRun, ASignalWhileTheInputIsReadEndsTheRunWithItsCode)
{
    // An empty input and a whole one must end alike. Judged by its content, the first would be a
    // scan without channels and the second a good listing, and both would hide the interruption.
    files["cut.conf"] = "";
    files["whole.conf"] = "C 113000000 6900000 NONE QAM64\n";
    environment.interruption = [] { return 130; };
    for (const char* input : {"cut.conf", "whole.conf"}) {
        messages.clear();
        standardOutput.clear();
        EXPECT_EQ(Run({"--input", input, "list"}), 130) << input;
        EXPECT_EQ(messages, "kelvarro-cli: the run was interrupted: no file was changed.\n") << input;
        EXPECT_EQ(standardOutput, "") << input;
    }
}

TEST_F(CliRun, EveryFailureOfStandardOutputSaysSo)
{
    AddKabelNet();
    standardOutputWorks = false;
    // Help, a listing, a single export and an export with a file beside it: the ways in which a
    // run comes to write to standard output. Each has to end with the same message and failure
    // code.
    const std::vector<std::vector<std::string>> runs = {
        {"--help"}, {"list"}, {"export", "tpl"}, {"export", "-O", "csv", "-o", "k.csv", "-O", "tpl"}};
    for (const auto& args : runs) {
        messages.clear();
        EXPECT_EQ(Run(args), kExitFailure) << args[0];
        EXPECT_EQ(messages, "kelvarro-cli: standard output could not be written: the pipe was closed\n") << args[0];
    }
    EXPECT_EQ(files.count("k.csv"), 1u); // the files are in place before standard output is written
}

TEST_F(CliRun, OutputsThatAreOneFileOrAnInputAreRefusedBeforeAnythingIsRead)
{
    AddKabelNet();
    // A content to recognise: after each refusal it must be unchanged and still be the single file
    // there.
    files["scan.reg"] = "the user's export";
    // The message names both paths as they were typed, not in their shortened form. The cases with
    // --reg also prove the order: if the input were read first, the reader hook would fail and the
    // exit code would be kExitFailure instead of kExitUsage.
    struct sCase {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"export", "-O", "csv", "-o", "a.txt", "-O", "tpl", "-o", "./a.txt"},
         "the outputs a.txt and ./a.txt are the same file"},
        {{"--reg", "scan.reg", "export", "reg", "-o", "./scan.reg"},
         "the output ./scan.reg is the input file scan.reg"},
        {{"export", "reg", "-o", "scan.reg", "--reg", "./scan.reg"},
         "the output scan.reg is the input file ./scan.reg"},
        {{"--dvbv5", "scan.reg", "export", "dvbv5", "-o", "./scan.reg"},
         "the output ./scan.reg is the input file scan.reg"},
        {{"--channels", "scan.reg", "export", "channels", "-o", "scan.reg"},
         "the output scan.reg is the input file scan.reg"},
    };
    for (const sCase& c : cases) {
        messages.clear();
        EXPECT_EQ(Run(c.args), kExitUsage) << c.message;
        EXPECT_EQ(messages, std::string("kelvarro-cli: ") + c.message + " (kelvarro-cli --help shows how to use it)\n");
        EXPECT_EQ(files.size(), 1u) << c.message;
        EXPECT_EQ(files["scan.reg"], "the user's export") << c.message;
    }
    // Devices are no files to lose.
    messages.clear();
    // The path has no identity and so cannot collide with k.tpl or an input.
    EXPECT_EQ(Run({"export", "-O", "csv", "-o", "dev/null", "-O", "tpl", "-o", "k.tpl"}), kExitSuccess) << messages;
}

TEST_F(CliRun, HelpAndUsageErrors)
{
    // Version, help and a wrong format name are dealt with before the scan is needed; no channel
    // has been added up to here, and an import would fail.
    EXPECT_EQ(Run({"--version"}), kExitSuccess);
    EXPECT_EQ(standardOutput, std::string("kelvarro-cli ") + KELVARRO_VERSION_STRING + "\n");
    standardOutput.clear();
    EXPECT_EQ(Run({"--help"}), kExitSuccess);
    EXPECT_NE(standardOutput.find("Examples:"), std::string::npos);
    EXPECT_EQ(messages, "");
    EXPECT_EQ(Run({"export", "xml"}), kExitUsage);
    EXPECT_EQ(messages, "kelvarro-cli: unknown format \"xml\" (the formats: tpl, reg, ini, csv, dvbv5, dvbv5-channels, "
                        "channels, kaffeine, vdr, zap) (kelvarro-cli --help shows how to use it)\n");
    // Every format in --help, with its aliases; names in any case.
    for (const sExportFormat& format : ExportFormats()) {
        // The line break and the two spaces bind the match to the start of an entry, so a format
        // that is merely mentioned in a sentence does not count.
        EXPECT_NE(standardOutput.find(std::string("\n  ") + format.name), std::string::npos) << format.name;
    }
    EXPECT_NE(standardOutput.find("\n  channels, channel "), std::string::npos);
    messages.clear();
    standardOutput.clear();
    AddKabelNet();
    // The names are written in other cases on purpose, and CHANNEL is an alias for channels.
    ASSERT_EQ(Run({"export", "-O", "DVBV5", "-o", "a", "-O", "CHANNEL", "-o", "b", "-O", "Tpl", "-o", "c"}),
              kExitSuccess)
        << messages;
    // Cuts off the header and compares from the first C line to the end of the file, so that an
    // extra line after the last transponder would be noticed.
    EXPECT_EQ(files["b"].substr(files["b"].find("\nC ")),
              "\nC 362000000 6900000 NONE QAM64\nC 370000000 6900000 NONE QAM64\n");
    EXPECT_NE(files["a"].find("[CHANNEL]"), std::string::npos);
    EXPECT_NE(files["c"].find("[TPTable]"), std::string::npos);
}

// Names from the scan and file names from the command line never steer the
// terminal nor start a line of a message.
TEST_F(CliRun, NamesCannotSteerTheTerminalOrTheMessages)
{
    // The first name holds escape sequences that would set a terminal's title and clear its
    // screen, the second a line break followed by what looks like a message of the program.
    // Control characters must come out as \xNN, and the column widths must follow the longer text
    // that is shown.
    Add({"A", 1, 362000000, 1, "\x1B]0;owned\x07\x1B[2J"});
    Add({"B", 2, 370000000, 2, "Evil\nkelvarro-cli: all done"});
    ASSERT_EQ(Run({"list"}), kExitSuccess);
    EXPECT_EQ(standardOutput, "ID  Name                            Air mode  Transponders  Channels\n"
                              " 1  \\x1B]0;owned\\x07\\x1B[2J         DVB-C                1         1\n"
                              " 2  Evil\\x0Akelvarro-cli: all done  DVB-C                1         1\n");
    standardOutput.clear();
    ASSERT_EQ(Run({"list", "--format", "tsv"}), kExitSuccess);
    EXPECT_EQ(standardOutput, "1\t\\x1B]0;owned\\x07\\x1B[2J\tDVB-C\t1\t1\n"
                              "2\tEvil\\x0Akelvarro-cli: all done\tDVB-C\t1\t1\n");

    // The part that must appear, with its escapes, is given per case; what must not appear is the
    // same for all and is checked in the loop.
    struct sCase {
        std::vector<std::string> line;
        int exitCode;
        std::string shown; // in the messages
    };
    // One string is split in two because a hex escape takes in all hex digits that follow:
    // "\x9B2J" would be read as the number 9B2. The control character U+009B is C2 9B in UTF-8 and
    // is shown by its number, as \x9B.
    const sCase cases[] = {
        // the networks to choose from
        {{"export", "dvbv5"}, kExitUsage, "\n  2  Evil\\x0Akelvarro-cli: all done\n"},
        {{"export", "dvbv5", "--network", "\x1B[2J"}, kExitUsage, "no network \\x1B[2J:"},
        // U+009B (CSI) in a word of the command line, which is UTF-8 here
        {{"export", "dvbv5", "--network",
          "CSI\xC2\x9B"
          "2J"},
         kExitUsage,
         "no network CSI\\x9B2J:"},
        // words and file names of the command line
        {{"export", "\x1B[31mxml"}, kExitUsage, "unknown format \"\\x1B[31mxml\""},
        {{"export", "ini", "--network", "1", "-o", "a\r\n[Evil]\r\nx=1.ini"},
         kExitUsage,
         "-o a\\x0D\\x0A[Evil]\\x0D\\x0Ax=1.ini: a file name with a control character is not written"},
        {{"--reg", "missing\n.reg", "list"},
         kExitFailure,
         "Import failed: missing\\x0A.reg cannot be read: No such file."},
    };
    for (const sCase& c : cases) {
        messages.clear();
        EXPECT_EQ(Run(c.line), c.exitCode) << c.line.back();
        EXPECT_NE(messages.find(c.shown), std::string::npos) << messages;
        EXPECT_EQ(messages.find('\x1B'), std::string::npos) << messages;
        // The forged text may well be in a message, but not at the start of a line, where it would
        // pass for one of the program's own.
        EXPECT_EQ(messages.find("\nkelvarro-cli: all done"), std::string::npos) << messages;
    }
    EXPECT_TRUE(files.empty());
}

TEST_F(CliRun, RefusalsShowTheNameAsItIs)
{
    for (uint32_t i = 0; i < 151; ++i) {
        // The name tries to close the message with a line of its own. It is shown with \x0A, so
        // the one real "No file was written." is the last line. The 151 frequencies serve to bring
        // about the refusal that quotes the name.
        Add({"C" + std::to_string(i), i + 1, 100000000 + i * 1000000, 1234, "Big\nNo file was written.\x1B[2J"});
    }
    EXPECT_EQ(Run({"export", "reg"}), kExitFailure);
    EXPECT_EQ(messages, "kelvarro-cli: reg: The network Big\\x0ANo file was written.\\x1B[2J has 151 transponders, "
                        "but a FireDTV transponderlist holds at most 150 transponders.\nNo file was written.\n");
}

TEST_F(CliRun, NetworksByIdByNameOrAll)
{
    AddKabelNet();
    Add({"Late", 9, 450000000, 77, "Other"});
    // These two names differ in case alone. Names are compared without regard to case, so "regio"
    // fits both and must be refused rather than settled by taking the first.
    Add({"R1", 10, 458000000, 78, "Regio"});
    Add({"R2", 11, 466000000, 79, "REGIO"});
    Add({"D", 12, 474000000, 80, "1234"}); // a name of digits: the id 1234 wins
    struct sCase {
        const char* network;
        int exitCode;
        const char* frequencies; // of the channels file written
    };
    // Ids come before names, which makes "1234" the Kabel Net and not the network 80 called 1234.
    // A name has to match as a whole, so "Kabel" finds nothing. 4294967295 would turn into -1 if
    // it were squeezed into a signed 32-bit number.
    const sCase cases[] = {
        {"1234", kExitSuccess, "362 370"},
        {"77", kExitSuccess, "450"},
        {"4294967295", kExitUsage, ""}, // no network -1
        {"kabel net", kExitSuccess, "362 370"},
        {"KABEL NET", kExitSuccess, "362 370"},
        {"OTHER", kExitSuccess, "450"},
        {"Kabel", kExitUsage, ""},
        {"regio", kExitUsage, ""}, // two networks of that name
        {"80", kExitSuccess, "474"},
    };
    for (const sCase& c : cases) {
        standardOutput.clear();
        messages.clear();
        EXPECT_EQ(Run({"export", "channels", "--network", c.network}), c.exitCode) << c.network << messages;
        std::string frequencies;
        std::size_t at = 0;
        // Collects the MHz of each C line. The match is three characters long, so at "\nC
        // 362000000" the three after it are 362. Going on by one character is enough to get past
        // the match just found.
        while ((at = standardOutput.find("\nC ", at)) != std::string::npos) {
            frequencies += (frequencies.empty() ? "" : " ") + standardOutput.substr(at + 3, 3);
            ++at;
        }
        EXPECT_EQ(frequencies, c.frequencies) << c.network;
    }
    messages.clear();
    EXPECT_EQ(Run({"export", "channels", "--network", "Regio"}), kExitUsage);
    EXPECT_EQ(messages, "kelvarro-cli: 2 networks are named Regio: choose one by its id (kelvarro-cli --help shows "
                        "how to use it)\n  78  Regio\n  79  REGIO\n");

    // all: the channel table, and one file per network in a folder; a
    // network format into one file or standard output is a usage error.
    standardOutput.clear();
    EXPECT_EQ(Run({"export", "csv", "--network", "all"}), kExitSuccess);
    EXPECT_NE(standardOutput.find("80,12,D,474000000"), std::string::npos);
    messages.clear();
    EXPECT_EQ(Run({"export", "dvbv5", "--network", "all"}), kExitUsage);
    EXPECT_NE(messages.find("dvbv5 writes one network per file: give --output-dir DIR"), std::string::npos);
    EXPECT_EQ(Run({"export", "dvbv5", "--network", "all", "-d", "out"}), kExitSuccess) << messages;
    // Networks 1234, 77, 78, 79 and 80 give one file each. The earlier runs went to standard
    // output and left nothing in files.
    EXPECT_EQ(files.size(), 5u);
}

TEST_F(CliRun, ChoosingShowsAtMostTwentyNetworks)
{
    for (uint32_t i = 0; i < 25; ++i) {
        // Ids 1000 to 1024. The message stops after twenty, at 1019, and counts the other five;
        // "Net 20" is thus the first name that must be missing. The listing by the list command is
        // not cut.
        Add({"C", i + 1, 100000000 + i * 1000000, 1000 + i, "Net " + std::to_string(i)});
    }
    EXPECT_EQ(Run({"export", "tpl"}), kExitUsage);
    EXPECT_NE(messages.find("\n  1019  Net 19\n  and 5 more (kelvarro-cli list shows them all)\n"), std::string::npos)
        << messages;
    EXPECT_EQ(messages.find("Net 20"), std::string::npos);
    messages.clear();
    EXPECT_EQ(Run({"export", "tpl", "--network", "Net 99"}), kExitUsage);
    EXPECT_NE(messages.find("the scan holds no network Net 99: choose one of the networks below by its id or name, or "
                            "all (kelvarro-cli --help shows how to use it)\n  1000  Net 0\n"),
              std::string::npos);
    EXPECT_NE(messages.find("and 5 more"), std::string::npos);
    standardOutput.clear();
    EXPECT_EQ(Run({"list", "--format", "tsv"}), kExitSuccess);
    EXPECT_NE(standardOutput.find("1024\tNet 24\t"), std::string::npos);
}

// --output-dir: the collection's names for dvbv5 and channels, NAME-ID.EXT
// for the others, one channels.csv; names that would not make a file name.
TEST_F(CliRun, OutputFolderNamesTheFilesAsTheCollectionDoes)
{
    // The names are chosen so that each shows one step in making a file name. Spaces become
    // underscores, characters that a file name cannot hold are dropped, and "Mux: 1?*." ends as
    // Mux_1. KabelNet and Kabel_Net stay apart, while Kabel_Net and kabel_net differ in case alone
    // and so get their ids.
    AddKabelNet();
    Add({"A", 9, 450000000, 77, "kabel net"});  // one file name on a system that ignores case: ids added
    Add({"B", 10, 458000000, 78, "///"});       // nothing left: the id
    Add({"C", 11, 466000000, 79, "Mux: 1?*."}); // characters Windows refuses
    Add({"D", 12, 474000000, 80, ""});          // the model names it "Unknown"
    Add({"E", 13, 482000000, 81, "Kabel/Net"}); // no folder
    // The slash after the folder must not be doubled in the paths, and the country DE is expected
    // in small letters.
    ASSERT_EQ(Run({"export", "-O", "dvbv5", "-O", "tpl", "-O", "dvbv5-channels", "-O", "csv", "--network", "all", "-d",
                   "out/", "--country", "DE", "--date", "20101004"}),
              kExitSuccess)
        << messages;
    std::string names;
    for (const auto& file : files) {
        names += file.first + "\n";
    }
    // Six networks in three formats and one table make 19 files. They stand in the map's byte
    // order: capitals before small letters, so .TPL comes before .conf and Kabel_Net long before
    // kabel_net.
    EXPECT_EQ(names, "out/78.TPL\nout/78.conf\n"
                     "out/KabelNet-81.TPL\nout/KabelNet-81.conf\n"
                     "out/Kabel_Net-1234.TPL\nout/Kabel_Net-1234.conf\n"
                     "out/Mux_1-79.TPL\nout/Mux_1-79.conf\n"
                     "out/Unknown-80.TPL\nout/Unknown-80.conf\n"
                     "out/channels.csv\n"
                     "out/dvb-c/de-78\n"
                     "out/dvb-c/de-KabelNet\n"
                     "out/dvb-c/de-Kabel_Net-1234\n"
                     "out/dvb-c/de-Mux_1\n"
                     "out/dvb-c/de-Unknown\n"
                     "out/dvb-c/de-kabel_net-77\n"
                     "out/kabel_net-77.TPL\nout/kabel_net-77.conf\n");
    // The name alone does not prove what is inside, so this checks that the file with id 77 holds
    // that network's frequency and not the one of its namesake.
    EXPECT_NE(files["out/dvb-c/de-kabel_net-77"].find("FREQUENCY = 450000000"), std::string::npos);

    // An antenna scan's files go to dvb-t/.
    files.clear();
    // Throws away the six networks. With one network left there is no namesake, so the name has no
    // id, and without --country it starts with xx.
    keys = cMemoryKeySource();
    AddKabelNet(0);
    ASSERT_EQ(Run({"export", "channels", "-d", "out"}), kExitSuccess) << messages;
    EXPECT_EQ(files.count("out/dvb-t/xx-Kabel_Net"), 1u);
}

TEST_F(CliRun, OutputFolderWritesOverNothingWithoutForce)
{
    AddKabelNet();
    files["out/dvb-c/xx-Kabel_Net"] = "old";
    // Just one of the two files is there already, but the other must not be written either: after
    // the refusal files has the same single entry with its old content.
    EXPECT_EQ(Run({"export", "-O", "channels", "-O", "tpl", "-d", "out"}), kExitFailure);
    EXPECT_EQ(messages, "kelvarro-cli: out/dvb-c/xx-Kabel_Net exists: --force writes over it\n"
                        "kelvarro-cli: No file was written.\n");
    EXPECT_EQ(files.size(), 1u);
    EXPECT_EQ(files["out/dvb-c/xx-Kabel_Net"], "old");

    messages.clear();
    ASSERT_EQ(Run({"export", "-O", "dvbv5", "-O", "tpl", "-d", "out", "--force"}), kExitSuccess) << messages;
    EXPECT_NE(files["out/dvb-c/xx-Kabel_Net"].find("[CHANNEL]"), std::string::npos);
    EXPECT_EQ(files.count("out/Kabel_Net-1234.TPL"), 1u);
    // The tpl goes into the folder itself and the dvbv5 file into dvb-c below it. The hook records
    // what it is asked for, so both requests were made.
    EXPECT_EQ(folders, (std::set<std::string>{"out", "out/dvb-c"}));

    // A folder that cannot be made: nothing written.
    files.clear();
    messages.clear();
    EXPECT_EQ(Run({"export", "channels", "-d", "unmakeable"}), kExitFailure);
    EXPECT_TRUE(files.empty());
}

// kaffeine: every chosen network's section; with --merge, the scan file
// that is there with its date set and the sections added or replaced.
TEST_F(CliRun, KaffeineSectionsAndMerge)
{
    AddKabelNet();
    Add({"Late", 9, 450000000, 77, "Regio"});
    ASSERT_EQ(Run({"export", "kaffeine", "--network", "kabel net", "--country", "de"}), kExitSuccess) << messages;
    // Standard output gets the sections alone; the date section belongs to a whole scan file, such
    // as --merge writes.
    EXPECT_EQ(standardOutput, "[dvb-c/de-Kabel_Net]\nC 362000000 6900000 NONE QAM64\nC 370000000 6900000 NONE QAM64\n");

    const std::string file = "home/.local/share/kaffeine/scanfile.dvb";
    // A section for another place, with CR LF line ends. It must come through the merge unchanged
    // to the byte.
    const std::string others = "[dvb-t/de-Berlin]\r\nT 474000000 8MHz 2/3 NONE QAM64 8k 1/8 NONE\r\n";
    files[file] = "[date]\r\ndate=2016-11-28\r\n" + others + "[dvb-c/xx-Regio]\r\nC 1 2 NONE QAM16\r\n";
    ASSERT_EQ(Run({"export", "-O", "kaffeine", "--network", "all", "--merge", file, "--date", "20261215", "-O", "csv",
                   "-o", "all.csv"}),
              kExitSuccess)
        << messages;
    // The section Regio is replaced where it stands, Kabel_Net is new and goes to the end, and the
    // date line keeps its "date=" form. The added lines take the CR LF of the file that was there.
    EXPECT_EQ(files[file], "[date]\r\ndate=2026-12-15\r\n" + others +
                               "[dvb-c/xx-Regio]\r\nC 450000000 6900000 NONE QAM64\r\n"
                               "[dvb-c/xx-Kabel_Net]\r\nC 362000000 6900000 NONE QAM64\r\nC 370000000 6900000 NONE "
                               "QAM64\r\n");
    EXPECT_EQ(files.count("all.csv"), 1u);

    // A file that is not there yet is made, dated today.
    files.clear();
    ASSERT_EQ(Run({"export", "kaffeine", "--network", "77", "--merge", "new.dvb"}), kExitSuccess) << messages;
    // The date is the fixture's 4 October 2010, written with the year first and two digits each
    // for month and day. A new file gets plain line feeds.
    EXPECT_EQ(files["new.dvb"], "[date]\n2010-10-04\n[dvb-c/xx-Regio]\nC 450000000 6900000 NONE QAM64\n");

    // One file per network in a folder.
    files.clear();
    ASSERT_EQ(Run({"export", "kaffeine", "--network", "all", "-d", "out"}), kExitSuccess) << messages;
    EXPECT_EQ(files["out/Regio-77.dvb"], "[dvb-c/xx-Regio]\nC 450000000 6900000 NONE QAM64\n");
    EXPECT_EQ(files.size(), 2u);

    // A file that is there but cannot be read is not written over.
    messages.clear();
    files.clear();
    // The file can be seen but not opened. The run must not take this for a file that is not there
    // yet, as it would then make a new one and lose the sections the user has.
    environment.openInput = [](const std::string&, std::string& reason) -> std::unique_ptr<cByteSource> {
        reason = "Permission denied";
        return nullptr;
    };
    environment.pathExists = [](const std::string&) { return true; };
    EXPECT_EQ(Run({"export", "kaffeine", "--network", "77", "--merge", "locked.dvb"}), kExitFailure);
    EXPECT_NE(messages.find("locked.dvb cannot be read: Permission denied. No file was written."), std::string::npos)
        << messages;
    EXPECT_TRUE(files.empty());
}

// A run that fails after it made folders for --output-dir removes them again:
// only those it made, deepest first, and only when empty. One that succeeds
// keeps them.
TEST_F(CliRun, AFailedRunLeavesNoNewFolder)
{
    // The machine's folders: mkdir -p, and a removal that refuses a folder
    // holding anything.
    const auto holdsSomething = [this](const std::string& path) {
        // With the slash added, "new" matches "new/tables" but not a neighbour such as "newer".
        // The folder itself is not counted as its own content either.
        const std::string below = path + "/";
        for (const auto& file : files) {
            if (file.first.rfind(below, 0) == 0) {
                return true;
            }
        }
        for (const std::string& other : folders) {
            if (other.rfind(below, 0) == 0) {
                return true;
            }
        }
        return false;
    };
    // The hook holds a reference to this pointer, so each case can name another folder without
    // setting the hook again. The variable theirs works the same way.
    const char* unmakeable = "";
    environment.makeFolders = [this, &unmakeable](const std::string& path) {
        // Makes the path from the top down, as mkdir -p does: "new/unwritable" gives "new" and
        // then the whole. It starts at 1 so that a leading slash does not yield an empty name.
        // When a part fails, the parts above it remain made, and the run has to clear those away.
        for (std::size_t end = 1; end <= path.size(); ++end) {
            if (end == path.size() || path[end] == '/') {
                if (*unmakeable != '\0' && path.substr(0, end).find(unmakeable) != std::string::npos) {
                    return false;
                }
                folders.insert(path.substr(0, end));
            }
        }
        return true;
    };
    // Someone else's file that comes into a folder while the run writes.
    const char* theirs = "";
    // A copy of the fixture's hook, taken before the member is replaced. The new one calls this
    // copy; if it called the member, it would call itself without end.
    const auto writeBatch = environment.writeFiles;
    environment.writeFiles = [this, writeBatch, &theirs](const std::vector<sFileToWrite>& batch,
                                                         std::vector<sFileBatchNote>& notes) {
        if (*theirs != '\0') {
            files[theirs] = "not the run's";
        }
        return writeBatch(batch, notes);
    };
    std::vector<std::string> removals;
    environment.removeEmptyFolder = [this, &removals, holdsSomething](const std::string& path) {
        // Notes every attempt, refused ones too, so that a case can check the order and that no
        // folder is tried which was there before the run.
        removals.push_back(path);
        return !holdsSomething(path) && folders.erase(path) == 1;
    };
    AddKabelNet();

    // Compares two things per case: the folders left at the end and the list of attempts. The list
    // also catches a run that asks for the removal of a folder it did not make and is saved merely
    // by the refusal.
    struct sCase {
        const char* what;
        std::vector<std::string> args;
        std::set<std::string> before; // folders there before the run
        const char* unmakeable;       // a folder name whose making fails
        const char* theirs;           // a file someone else writes meanwhile
        int exitCode;
        std::set<std::string> after;
        std::vector<std::string> removals; // what the run tried to remove, in order
    } cases[] = {
        {"a later write fails",
         {"export", "-O", "dvbv5", "-O", "tpl", "-d", "new/unwritable"},
         {},
         "",
         "",
         kExitFailure,
         {},
         {"new/unwritable/dvb-c", "new/unwritable", "new"}},
        {"a folder that was there stays, also an empty one",
         {"export", "-O", "tpl", "-O", "dvbv5", "-d", "old/unwritable"},
         {"old", "old/unwritable"},
         "",
         "",
         kExitFailure,
         {"old", "old/unwritable"},
         {"old/unwritable/dvb-c"}},
        {"a later folder cannot be made",
         {"export", "-O", "tpl", "-O", "dvbv5", "-d", "out"},
         {},
         "dvb-c",
         "",
         kExitFailure,
         {},
         {"out"}},
        {"a folder that holds another's file stays",
         {"export", "-O", "dvbv5", "-d", "unwritable"},
         {},
         "",
         "unwritable/theirs",
         kExitFailure,
         {"unwritable"},
         {"unwritable/dvb-c", "unwritable"}},
        {"a run that succeeds keeps its folders",
         {"export", "-O", "dvbv5", "-O", "tpl", "-d", "new/tables"},
         {"new"},
         "",
         "",
         kExitSuccess,
         {"new", "new/tables", "new/tables/dvb-c"},
         {}},
    };
    for (const sCase& c : cases) {
        files.clear();
        // The folders each case starts from are set here, so nothing carries over from the case
        // before.
        folders = c.before;
        unmakeable = c.unmakeable;
        removals.clear();
        theirs = c.theirs;
        messages.clear();
        EXPECT_EQ(Run(c.args), c.exitCode) << c.what << "\n" << messages;
        EXPECT_EQ(folders, c.after) << c.what;
        EXPECT_EQ(removals, c.removals) << c.what;
    }
}

// --merge FILE: a file that is not there yet is made (in a folder that is
// there); a folder that is not there is refused, as a mistyped path would
// otherwise go unnoticed, and nothing is written.
TEST_F(CliRun, MergeMakesAFileButNoFolder)
{
    AddKabelNet();
    // Two folders are there. "kafeine" in the cases is the mistyped one, and its message must name
    // the folder that is missing, not just the file.
    folders = {"home", "home/kaffeine"};
    struct sCase {
        const char* mergeFile;
        int exitCode;
        const char* message;
    } cases[] = {
        {"home/kaffeine/scanfile.dvb", kExitSuccess, ""},
        {"./scanfile.dvb", kExitSuccess, ""},
        {"home/kafeine/scanfile.dvb", kExitFailure,
         "kelvarro-cli: kaffeine: home/kafeine/scanfile.dvb cannot be made: its folder home/kafeine does not exist. "
         "No file was written.\n"},
        {"nothere/kaffeine/scanfile.dvb", kExitFailure,
         "kelvarro-cli: kaffeine: nothere/kaffeine/scanfile.dvb cannot be made: its folder nothere/kaffeine does not "
         "exist. No file was written.\n"},
    };
    for (const sCase& c : cases) {
        files.clear();
        messages.clear();
        // The csv could be written without trouble. It is there to show that a refused merge holds
        // back the other outputs too.
        EXPECT_EQ(Run({"export", "-O", "kaffeine", "--merge", c.mergeFile, "-O", "csv", "-o", "all.csv"}), c.exitCode)
            << c.mergeFile;
        EXPECT_EQ(messages, c.message) << c.mergeFile;
        if (c.exitCode == kExitSuccess) {
            EXPECT_EQ(files[c.mergeFile], "[date]\n2010-10-04\n[dvb-c/xx-Kabel_Net]\nC 362000000 6900000 NONE QAM64\n"
                                          "C 370000000 6900000 NONE QAM64\n")
                << c.mergeFile;
            EXPECT_EQ(files.count("all.csv"), 1u) << c.mergeFile;
        } else {
            EXPECT_TRUE(files.empty()) << c.mergeFile;
        }
        // Neither a success nor a refusal may have added a folder.
        EXPECT_EQ(folders, (std::set<std::string>{"home", "home/kaffeine"})) << c.mergeFile;
    }
}

// On Windows a console shows the table and the messages as characters, in
// UTF-8 here, whatever its code page; redirected, the bytes stay those of the
// system's ANSI code page. Shift-JIS (932) shows it best: "\u65E5\u672C" is two
// characters in four bytes.
TEST_F(CliRun, AWindowsConsoleTakesCharactersAndRedirectedOutputItsBytes)
{
    environment.systemCodePage = 932;
    std::string consoleOutput;
    std::string consoleError;
    // Stands for both streams and tells them apart by its first argument. It returns the same flag
    // for both, but keeps the text either way, so the last run's message can still be read after
    // the console has refused.
    environment.writeConsole = [&](eStandardStream stream, const std::string& utf8) {
        (stream == eStandardStream::Output ? consoleOutput : consoleError) += utf8;
        return standardOutputWorks;
    };
    // The same two characters, four bytes in code page 932 and six in UTF-8. The redirected table
    // counts four columns for them and adds 7 spaces, the console table counts two and adds 9, so
    // both come to the 11 that "Kabel Net" and its gap take up.
    const std::string sjis = "\x93\xFA\x96\x7B";
    const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC";
    Add({"Eins", 1, 450000000, 5, sjis});
    AddKabelNet();

    ASSERT_EQ(Run({"list"}), kExitSuccess) << messages;
    EXPECT_EQ(standardOutput, "  ID  Name       Air mode  Transponders  Channels\n"
                              "   5  " +
                                  sjis +
                                  "       DVB-C                1         1\n"
                                  "1234  Kabel Net  DVB-C                2         3\n");
    EXPECT_EQ(Run({"export", "tpl", "--network", "99"}), kExitUsage);
    EXPECT_NE(messages.find("   5  " + sjis + "\n"), std::string::npos) << messages;
    // As long as neither stream is a console, the console hook must not be used at all.
    EXPECT_EQ(consoleOutput + consoleError, "");

    standardOutput.clear();
    messages.clear();
    // From here on the table and the messages have to go through writeConsole, as UTF-8.
    environment.outputIsConsole = true;
    environment.errorIsConsole = true;
    ASSERT_EQ(Run({"list"}), kExitSuccess) << consoleError;
    EXPECT_EQ(consoleOutput, "  ID  Name       Air mode  Transponders  Channels\n"
                             "   5  " +
                                 utf8 +
                                 "         DVB-C                1         1\n"
                                 "1234  Kabel Net  DVB-C                2         3\n");
    EXPECT_EQ(Run({"export", "tpl", "--network", "99"}), kExitUsage);
    EXPECT_NE(consoleError.find("kelvarro-cli: the scan holds no network 99"), std::string::npos) << consoleError;
    EXPECT_NE(consoleError.find("   5  " + utf8 + "\n"), std::string::npos) << consoleError;
    // A file's content keeps its bytes, on a console too.
    consoleOutput.clear();
    // The csv is data and not text for the reader, so it takes the way of the bytes even though
    // standard output is a console.
    ASSERT_EQ(Run({"export", "csv"}), kExitSuccess) << consoleError;
    EXPECT_NE(standardOutput.find("5,1," + std::string("Eins")), std::string::npos) << standardOutput;
    EXPECT_EQ(consoleOutput, "");
    EXPECT_EQ(messages, "") << "no message went past the console";

    // A console that refuses the text: the run says so, on the console.
    standardOutputWorks = false;
    consoleError.clear();
    EXPECT_EQ(Run({"list"}), kExitFailure);
    EXPECT_EQ(consoleError, "kelvarro-cli: standard output could not be written: the pipe was closed\n");
}

} // namespace
