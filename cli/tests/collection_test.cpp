// Every file of the community's dtv-scan-tables collection (Debian's package,
// /usr/share/dvb) converted by kelvarro-cli's run: cable files into all seven
// formats, antenna files into csv, dvbv5 and channels. Each output is read
// back (the ".TPL", ".reg" and ".ini" by their lines, the Linux formats by
// dvb-format-convert) and must hold the transponders that dvb-format-convert
// reads from the original file: frequency, symbol rate and modulation of a
// cable entry; every key dvb-format-convert writes for an antenna entry of
// DVB-T or DVB-T2 (frequency, bandwidth, delivery system, code rates,
// modulation, transmission mode, guard interval, hierarchy, stream id). A
// file must convert unless dvb-format-convert finds no DVB-C, DVB-T or DVB-T2
// entry in it. The older initial-tuning files of the antenna tables
// (dvb-legacy/dvb-t, "T" and "T2" lines) go round through --channels the
// same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "cli/clirun.h"
#include "cli/systemenvironment.h"
#include "testing/support/files.h"
#include "testing/support/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadWholeFile;

const char* const kCollection = "/usr/share/dvb";

// A transponder as the outputs can tell it: kHz, kS/s, modulation (16 to
// 256, 0 for automatic and every other), bandwidth in Hz; of an antenna
// entry, every key but the frequency in one text ("BANDWIDTH_HZ=8000000;...").
using Transponder = std::tuple<int64_t, int64_t, int, std::string>;
using Transponders = std::vector<Transponder>;

int QamOf(const std::string& name)
{
    static const std::map<std::string, int> codes = {
        {"QAM/16", 16}, {"QAM/32", 32}, {"QAM/64", 64}, {"QAM/128", 128}, {"QAM/256", 256},
        {"16QAM", 16},  {"32QAM", 32},  {"64QAM", 64},  {"128QAM", 128},  {"256QAM", 256},
    };
    const auto found = codes.find(name);
    return found == codes.end() ? 0 : found->second;
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The entries of dvb-format-convert's dvbv5 output of one delivery system.
Transponders Dvbv5Transponders(const std::string& text, bool cable)
{
    Transponders result;
    std::map<std::string, std::string> keys;
    const auto flush = [&] {
        if (keys.empty()) {
            return;
        }
        const std::string system = keys["DELIVERY_SYSTEM"];
        if (cable ? system == "DVBC/ANNEX_A" : system == "DVBT" || system == "DVBT2") {
            const int64_t frequency = std::stoll(keys["FREQUENCY"]) / 1000;
            if (cable) {
                result.emplace_back(frequency, std::stoll(keys["SYMBOL_RATE"]) / 1000, QamOf(keys["MODULATION"]), "");
            } else {
                // The tuning keys; a channel entry's service keys are not the transponder's.
                std::string others;
                for (const char* key : {"DELIVERY_SYSTEM", "BANDWIDTH_HZ", "CODE_RATE_HP", "CODE_RATE_LP", "MODULATION",
                                        "TRANSMISSION_MODE", "GUARD_INTERVAL", "HIERARCHY", "STREAM_ID", "INVERSION"}) {
                    const auto found = keys.find(key);
                    others += std::string(key) + "=" + (found == keys.end() ? "-" : found->second) + ";";
                }
                result.emplace_back(frequency, 0, 0, others);
            }
        }
        keys.clear();
    };
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[') {
            flush();
            keys["[entry]"] = "";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos && line[0] != '#') {
            keys[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
        }
    }
    flush();
    return result;
}

// The entries of a ".TPL": settings lines hold until changed.
Transponders TplTransponders(const std::string& text)
{
    Transponders result;
    int modulation = 0;
    int64_t symbolRate = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        line = Trim(line);
        if (line.compare(0, 11, "Modulation:") == 0) {
            modulation = QamOf(Trim(line.substr(11)));
        } else if (line.compare(0, 11, "Symbolrate:") == 0) {
            symbolRate = std::stoll(line.substr(11));
        } else if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
            result.emplace_back(std::stoll(line), symbolRate, modulation, "");
        }
    }
    return result;
}

// "<value name>"="<kHz>,<kS/s>" lines of a FireDTV ".reg" (no modulation).
Transponders RegTransponders(const std::string& text)
{
    Transponders result;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t equals = line.find("\"=\"");
        if (!line.empty() && line[0] == '"' && equals != std::string::npos) {
            const std::string value = line.substr(equals + 3);
            result.emplace_back(std::stoll(value), std::stoll(value.substr(value.find(',') + 1)), 0, "");
        }
    }
    return result;
}

// "<k>=<kHz>,V,<kS/s>,,<modulation>" lines after the ".ini"'s [DVB] count.
Transponders IniTransponders(const std::string& text)
{
    Transponders result;
    std::istringstream lines(text);
    std::string line;
    bool inDvb = false;
    while (std::getline(lines, line)) {
        line = Trim(line);
        inDvb = line.empty() || line[0] == '[' ? line == "[DVB]" || (inDvb && line.empty()) : inDvb;
        const std::size_t equals = line.find('=');
        if (!inDvb || equals == std::string::npos || line.compare(0, 2, "0=") == 0) {
            continue;
        }
        std::vector<std::string> fields;
        std::istringstream parts(line.substr(equals + 1));
        std::string field;
        while (std::getline(parts, field, ',')) {
            fields.push_back(field);
        }
        if (fields.size() == 5) {
            result.emplace_back(std::stoll(fields[0]), std::stoll(fields[2]), QamOf(fields[4]), "");
        }
    }
    return result;
}

Transponders WithoutModulation(Transponders transponders)
{
    for (auto& transponder : transponders) {
        std::get<2>(transponder) = 0;
    }
    return transponders;
}

Transponders Sorted(Transponders transponders, bool unique)
{
    std::sort(transponders.begin(), transponders.end());
    if (unique) {
        transponders.erase(std::unique(transponders.begin(), transponders.end()), transponders.end());
    }
    return transponders;
}

struct sCollectionFile {
    std::string kind; // "dvb-c" or "dvb-t"
    std::string name;
    std::string path;
    int exitCode = -1;
    std::string messages;
    std::map<std::string, std::string> outputs; // by format
};

// dvb-format-convert starts slowly on a busy machine: the files of one kind
// go through it in one run, each behind an entry that marks where it starts.
std::string Dvbv5Marker(std::size_t index)
{
    return "[KELVARRO-FILE]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = " + std::to_string(index + 1) +
           "\n\tSYMBOL_RATE = 1\n\n";
}

// The same as an initial-tuning line. Both hold the file's index (plus 1) as
// the frequency and a symbol rate of 1, which no real entry has.
std::string ChannelsMarker(std::size_t index)
{
    return "C " + std::to_string(index + 1) + " 1 NONE AUTO\n";
}

// dvb-format-convert's dvbv5 text of each marked file, by index.
std::map<std::size_t, std::string> ConvertMarked(const testsupport::TempFolder& folder, const std::string& name,
                                                 const std::string& text, const char* from)
{
    const std::string in = folder.Write(name + ".in", text);
    const std::string out = folder.File(name + ".out");
    const std::string log = folder.File(name + ".log");
    const std::string command =
        std::string("dvb-format-convert -I ") + from + " -O DVBV5 '" + in + "' '" + out + "' >'" + log + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command << "\n" << ReadWholeFile(log).value_or("");
    std::map<std::size_t, std::string> pieces;
    std::istringstream lines(ReadWholeFile(out).value_or(""));
    std::string line;
    std::string* piece = nullptr;
    std::vector<std::string> pending; // an entry's lines until it is known not to be a marker
    const auto flush = [&] {
        const bool marker =
            pending.size() > 1 && std::find(pending.begin(), pending.end(), "\tSYMBOL_RATE = 1") != pending.end();
        if (marker) {
            for (const std::string& held : pending) {
                if (held.compare(0, 13, "\tFREQUENCY = ") == 0) {
                    piece = &pieces[static_cast<std::size_t>(std::stoll(held.substr(13)) - 1)];
                }
            }
        } else if (piece != nullptr) {
            for (const std::string& held : pending) {
                *piece += held + "\n";
            }
        }
        pending.clear();
    };
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '[') {
            flush();
        }
        pending.push_back(line);
    }
    flush();
    return pieces;
}

TEST(Collection, EveryCableAndAntennaFileConverts)
{
    std::vector<sCollectionFile> files;
    for (const char* kind : {"dvb-c", "dvb-t"}) {
        const fs::path folder = fs::path(kCollection) / kind;
        ASSERT_TRUE(fs::is_directory(folder)) << folder << ": scripts/install-deps.sh installs dtv-scan-tables";
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files.push_back({kind, entry.path().filename().string(), entry.path().string(), -1, "", {}});
            }
        }
    }
    std::sort(files.begin(), files.end(),
              [](const sCollectionFile& a, const sCollectionFile& b) { return a.path < b.path; });
    ASSERT_FALSE(files.empty());

    // Every file through the program's run, in this process; the outputs
    // kept in memory, named "<format>".
    sCliEnvironment environment = SystemEnvironment();
    sCollectionFile* current = nullptr;
    environment.writeMessage = [&current](const std::string& line) { current->messages += line + "\n"; };
    environment.writeStandardOutput = [](const std::string&) { return false; };
    environment.writeFiles = [&current](const std::vector<sFileToWrite>& batch,
                                        std::vector<sFileBatchNote>&) -> std::optional<sFileWriteFailure> {
        for (const sFileToWrite& output : batch) {
            current->outputs[output.path] = output.content;
        }
        return std::nullopt;
    };
    std::string originals, dvbv5s, channelFiles, channelLines;
    for (std::size_t i = 0; i < files.size(); ++i) {
        sCollectionFile& file = files[i];
        const bool cable = file.kind == "dvb-c";
        std::vector<std::string> args = {"--dvbv5",  file.path,        "export", "--date",
                                         "20261215", "--version-text", "1.00"};
        for (const char* format :
             cable ? std::vector<const char*>{"tpl", "reg", "ini", "csv", "dvbv5", "dvbv5-channels", "channels"}
                   : std::vector<const char*>{"csv", "dvbv5", "channels"}) {
            args.insert(args.end(), {"-O", format, "-o", format});
        }
        current = &file;
        file.exitCode = RunCli(args, environment);
        originals += Dvbv5Marker(i) + ReadWholeFile(file.path).value_or("") + "\n";
        if (file.exitCode == kExitSuccess) {
            dvbv5s += Dvbv5Marker(i) + file.outputs["dvbv5"];
            channelFiles += Dvbv5Marker(i) + file.outputs["dvbv5-channels"];
            channelLines += ChannelsMarker(i) + file.outputs["channels"];
        }
    }

    const testsupport::TempFolder folder;
    std::map<std::size_t, std::string> original = ConvertMarked(folder, "original", originals, "DVBV5");
    std::map<std::size_t, std::string> dvbv5 = ConvertMarked(folder, "dvbv5", dvbv5s, "DVBV5");
    std::map<std::size_t, std::string> channels = ConvertMarked(folder, "channels", channelLines, "CHANNEL");
    std::map<std::size_t, std::string> channelFile = ConvertMarked(folder, "dvbv5-channels", channelFiles, "DVBV5");

    std::map<std::string, int> converted, left;
    std::string leftOutNames;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const sCollectionFile& file = files[i];
        const bool cable = file.kind == "dvb-c";
        const Transponders expected = Sorted(Dvbv5Transponders(original[i], cable), true);
        if (file.exitCode != kExitSuccess) {
            // Only a file without a single entry of its kind may fail, and must.
            EXPECT_TRUE(expected.empty()) << file.path << " did not convert:\n" << file.messages;
            EXPECT_NE(file.messages.find("holds no cable (DVB-C) or antenna (DVB-T, DVB-T2) transponder"),
                      std::string::npos)
                << file.path << ":\n"
                << file.messages;
            ++left[file.kind];
            leftOutNames += " " + file.name;
            continue;
        }
        ++converted[file.kind];
        ASSERT_FALSE(expected.empty()) << file.path;
        const std::map<std::string, std::string>& out = file.outputs;
        EXPECT_EQ(Sorted(Dvbv5Transponders(dvbv5[i], cable), false), expected) << file.path << " dvbv5";
        EXPECT_EQ(Sorted(Dvbv5Transponders(channels[i], cable), false), expected) << file.path << " channels";
        EXPECT_EQ(out.count("csv"), 1u) << file.path;
        if (!cable) {
            continue;
        }
        EXPECT_EQ(Sorted(TplTransponders(out.at("tpl")), false), expected) << file.path << " tpl";
        EXPECT_EQ(Sorted(IniTransponders(out.at("ini")), false), expected) << file.path << " ini";
        EXPECT_EQ(Sorted(RegTransponders(out.at("reg")), false), Sorted(WithoutModulation(expected), false))
            << file.path << " reg";
        // A scan file's channel file has an entry for each service the file names.
        for (const Transponder& transponder : Dvbv5Transponders(channelFile[i], cable)) {
            EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), transponder)) << file.path;
        }
    }
    // Every antenna file converts, the DVB-T2 ones too.
    EXPECT_EQ(left["dvb-t"], 0) << leftOutNames;
    EXPECT_GT(converted["dvb-t"], 1000);
    std::cout << "Converted: " << converted["dvb-c"] << " cable files, " << converted["dvb-t"]
              << " antenna files; not converted (no DVB-C, DVB-T or DVB-T2 entry): " << left["dvb-c"] << " cable, "
              << left["dvb-t"] << " antenna files:" << leftOutNames << "\n";
}

// The initial-tuning antenna tables ("T" and "T2" lines, the PLP last) read
// by --channels and written as lines again: dvb-format-convert reads the
// same entries, key for key, from the original and from the output.
TEST(Collection, EveryInitialTuningAntennaFileGoesRound)
{
    const fs::path folder = fs::path(kCollection) / "dvb-legacy" / "dvb-t";
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    std::vector<std::string> paths;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    ASSERT_FALSE(paths.empty());

    sCliEnvironment environment = SystemEnvironment();
    std::string messages, written;
    environment.writeMessage = [&messages](const std::string& line) { messages += line + "\n"; };
    environment.writeStandardOutput = [](const std::string&) { return false; };
    environment.writeFiles = [&written](const std::vector<sFileToWrite>& batch,
                                        std::vector<sFileBatchNote>&) -> std::optional<sFileWriteFailure> {
        written = batch.empty() ? std::string() : batch.front().content;
        return std::nullopt;
    };
    std::string originals, outputs;
    std::size_t secondGeneration = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        messages.clear();
        written.clear();
        EXPECT_EQ(
            RunCli({"--channels", paths[i], "export", "channels", "-o", "out", "--date", "20261215"}, environment),
            kExitSuccess)
            << paths[i] << ":\n"
            << messages;
        const std::string original = ReadWholeFile(paths[i]).value_or("");
        secondGeneration += original.find("\nT2 ") != std::string::npos || original.compare(0, 3, "T2 ") == 0;
        originals += ChannelsMarker(i) + original + "\n";
        outputs += ChannelsMarker(i) + written;
    }
    EXPECT_GT(secondGeneration, 40u); // the DVB-T2 files are among them

    const testsupport::TempFolder temp;
    std::map<std::size_t, std::string> original = ConvertMarked(temp, "original", originals, "CHANNEL");
    std::map<std::size_t, std::string> output = ConvertMarked(temp, "output", outputs, "CHANNEL");
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const Transponders expected = Sorted(Dvbv5Transponders(original[i], false), true);
        ASSERT_FALSE(expected.empty()) << paths[i];
        EXPECT_EQ(Sorted(Dvbv5Transponders(output[i], false), false), expected) << paths[i];
    }
}

} // namespace
