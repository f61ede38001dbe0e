// The road back: every network of every scan fixture written as a dvbv5
// channel file and read again with --dvbv5 gives the window's formats and
// the tuning files as the direct export writes them, and a dvbv5 scan file
// read again gives itself. What a dvbv5 file cannot carry is left out of the
// comparison: whether a channel is radio or encrypted (the file knows no
// PIDs of ours), and the channel counts of a scan file's header. A network
// whose channel names the channel file must change (double names, brackets,
// no name), whose cable bandwidth is not 8 MHz, whose modulation code is
// none the files name, or with a transponder no program can tune to, is
// compared in its transponders only.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include "channellist/formats/dvbv5names.h"
#include "channellist/formats/tuningfilereader.h"
#include "channellist/formats/tuningfilewriter.h"
#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/regfile.h"
#include "channellist/viewer/viewerimport.h"
#include "cli/clirun.h"
#include "cli/systemenvironment.h"
#include "testing/support/files.h"

namespace {

using testsupport::ReadWholeFile;

const char* const kFixtures[] = {
    VIEWER_TESTDATA_DIR "/antenna.reg",        VIEWER_TESTDATA_DIR "/cable-two-networks.reg",
    VIEWER_TESTDATA_DIR "/regedit-v5.reg",     VIEWER_TESTDATA_DIR "/regedit-wow64.reg",
    VIEWER_TESTDATA_DIR "/regedit4.reg",       E2E_TESTDATA_DIR "/antenna.reg",
    E2E_TESTDATA_DIR "/cable-one-network.reg", E2E_TESTDATA_DIR "/cable-two-networks.reg",
    E2E_TESTDATA_DIR "/negative-id.reg",       DEMO_DIR "/sample-scan.reg",
};

// A run of the program over files in memory; "-" is `standardInput`.
struct sRun {
    int exitCode = -1;
    std::map<std::string, std::string> files;
    std::string messages;
};

sRun RunProgram(std::vector<std::string> args, const std::string& standardInput = std::string())
{
    sRun run;
    sCliEnvironment environment = SystemEnvironment();
    environment.systemCodePage = 0; // as on Linux: UTF-8 command line, names in 1252
    const auto openFile = environment.openInput;
    environment.openInput = [&](const std::string& path, std::string& reason) -> std::unique_ptr<cByteSource> {
        if (path == "-") {
            return std::make_unique<cMemoryByteSource>(standardInput);
        }
        return openFile(path, reason);
    };
    environment.writeFiles = [&run](const std::vector<sFileToWrite>& batch,
                                    std::vector<sFileBatchNote>&) -> std::optional<sFileWriteFailure> {
        for (const sFileToWrite& file : batch) {
            run.files[file.path] = file.content;
        }
        return std::nullopt;
    };
    environment.writeMessage = [&run](const std::string& line) { run.messages += line + "\n"; };
    environment.writeStandardOutput = [](const std::string&) { return false; };
    args.insert(args.end(), {"--date", "20101004", "--version-text", "1.00"});
    run.exitCode = RunCli(args, environment);
    return run;
}

// The outputs a network's formats give ("-O tpl -o tpl ..."), by air mode.
std::vector<std::string> Outputs(bool cable)
{
    std::vector<std::string> args;
    for (const char* format :
         cable ? std::vector<const char*>{"tpl", "reg", "ini", "csv", "dvbv5", "dvbv5-channels", "channels"}
               : std::vector<const char*>{"csv", "dvbv5", "dvbv5-channels", "channels"}) {
        args.insert(args.end(), {"-O", format, "-o", format});
    }
    return args;
}

// The text without what a dvbv5 file cannot carry: radio and encrypted in the
// channel lines and columns, how the channels split into TV and radio, and
// the source the headers name (the file read back, not the Viewer's scan).
std::string WithoutFlags(const std::string& text)
{
    std::string result = std::regex_replace(text, std::regex("\\[Radio,"), "[TV,");
    result = std::regex_replace(result, std::regex(",Encrypted\\]"), ",FTA]");
    result = std::regex_replace(result, std::regex("[0-9]+ TV and [0-9]+ radio channels"), "channels");
    result = std::regex_replace(result, std::regex("(Number of (TV|radio) channels *: )[0-9]+"), "$1");
    result = std::regex_replace(result, std::regex(",(yes|no),(TV|radio)\r\n"), "\r\n");
    result = std::regex_replace(result, std::regex("from (dvbv5|initial-tuning) file on standard input"),
                                "from a scan of the Anysee viewer");
    result = std::regex_replace(result, std::regex("(Source *: )(dvbv5|initial-tuning) file on standard input"),
                                "$1Anysee viewer");
    return result;
}

// The ".csv" rows of one network (and the heading).
std::string CsvOfNetwork(const std::string& csv, int32_t networkId)
{
    std::istringstream lines(csv);
    std::string line;
    std::string result;
    bool first = true;
    while (std::getline(lines, line)) {
        if (first || line.compare(0, std::to_string(networkId).size() + 1, std::to_string(networkId) + ",") == 0) {
            result += line + "\n";
        }
        first = false;
    }
    return result;
}

// Why a network's files cannot come back whole; empty when they can.
std::string WhyNotWhole(const cChannelList& scan, const cNetwork& network)
{
    std::vector<const cChannel*> channels;
    for (const auto& stream : network.GetTransportStreams()) {
        if (!IsTunable(*stream, scan.GetAirMode())) {
            return "a transponder no program can tune to";
        }
        if (scan.GetAirMode() == kAirModeCable && stream->GetBandwidth() != kCableBandwidth) {
            return "a cable bandwidth other than 8 MHz";
        }
        if (stream->GetModulation() != 0 &&
            Dvbv5ModulationCode(Dvbv5ModulationName(stream->GetModulation())) != stream->GetModulation()) {
            return "a modulation code the files do not name";
        }
        for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
            channels.push_back(stream->GetChannel(i));
        }
    }
    const std::vector<std::string> names = Dvbv5ChannelNames(channels, sAnsiCodePage{});
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (names[i] != channels[i]->GetName()) {
            return "the channel name \"" + channels[i]->GetName() + "\" written as \"" + names[i] + "\"";
        }
    }
    return std::string();
}

TEST(TuningRoundTrip, EveryScanFixtureComesBack)
{
    int whole = 0;
    int transpondersOnly = 0;
    for (const char* fixture : kFixtures) {
        SCOPED_TRACE(fixture);
        // The scan as the program reads it (names in 1252, as the runs read them).
        cChannelList scan;
        cMemoryKeySource keys;
        sRegFileError error;
        ASSERT_TRUE(ReadRegFile(ReadWholeFile(fixture).value_or(""), sTextCodec{1252}, keys, error)) << error.text;
        ASSERT_TRUE(ImportViewerScan(scan, keys));
        const bool cable = scan.GetAirMode() == kAirModeCable;
        ASSERT_TRUE(cable || scan.GetAirMode() == kAirModeAntenna);

        for (unsigned n = 0; n < scan.GetNetworkCount(); ++n) {
            const cNetwork& network = *scan.GetNetwork(n);
            const std::string id = std::to_string(network.GetNetworkId());
            SCOPED_TRACE("network " + id);
            std::vector<std::string> args = {"--reg", fixture, "export", "--network", id};
            const std::vector<std::string> outputs = Outputs(cable);
            args.insert(args.end(), outputs.begin(), outputs.end());
            const sRun direct = RunProgram(args);
            ASSERT_EQ(direct.exitCode, kExitSuccess) << direct.messages;
            const std::string name = NarrowToUtf8(sTextCodec{1252}, network.GetName());

            // The channel file read back gives every format again.
            args = {"--dvbv5", "-", "--network-name", name, "export", "--network", id};
            args.insert(args.end(), outputs.begin(), outputs.end());
            const sRun back = RunProgram(args, direct.files.at("dvbv5-channels"));
            ASSERT_EQ(back.exitCode, kExitSuccess) << back.messages;
            EXPECT_EQ(back.messages, "");

            // The scan file read back gives itself, but for its channel counts.
            const sRun scanBack = RunProgram(
                {"--dvbv5", "-", "--network-name", name, "--network-id", id, "export", "dvbv5", "-o", "dvbv5"},
                direct.files.at("dvbv5"));
            ASSERT_EQ(scanBack.exitCode, kExitSuccess) << scanBack.messages;
            EXPECT_EQ(WithoutFlags(scanBack.files.at("dvbv5")), WithoutFlags(direct.files.at("dvbv5")));
            EXPECT_EQ(WithoutFlags(back.files.at("dvbv5")), WithoutFlags(direct.files.at("dvbv5")));
            EXPECT_EQ(WithoutFlags(back.files.at("channels")), WithoutFlags(direct.files.at("channels")));

            const std::string why = WhyNotWhole(scan, network);
            if (!why.empty()) {
                std::cout << fixture << ", network " << id << ": transponders only (" << why << ")\n";
                ++transpondersOnly;
                continue;
            }
            ++whole;
            for (const char* format : {"tpl", "reg", "ini", "dvbv5-channels"}) {
                if (cable || std::string(format) == "dvbv5-channels") {
                    EXPECT_EQ(WithoutFlags(back.files.at(format)), WithoutFlags(direct.files.at(format))) << format;
                }
            }
            EXPECT_EQ(WithoutFlags(back.files.at("csv")),
                      WithoutFlags(CsvOfNetwork(direct.files.at("csv"), network.GetNetworkId())));
        }
    }
    std::cout << "Networks back whole: " << whole << "; in their transponders only: " << transpondersOnly << "\n";
}

} // namespace
