// The Linux tuning files of kelvarro-cli read by the programs that use them:
// GLib's key-file parser (GStreamer's DVB source reads channel files with
// it), the dvbv5 library through dvb-format-convert (to dvbv5 and to zap
// lines), and w_scan's reader of initial tuning data. The real program
// exports every network of the project's scans, hostile ones among them;
// every channel of a dvbv5 channel file must then be found in each reader by
// the name it was written under, and every transponder of a "channels" file
// must be parsed by w_scan.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testing/support/files.h"
#include "testing/support/tempfolder.h"

namespace {

using testsupport::ReadWholeFile;

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

struct sRun {
    int status;
    std::string output;
    std::string errors;
};

// Runs a shell command with its standard output and error caught in files.
sRun Shell(const testsupport::TempFolder& folder, const std::string& command)
{
    const std::string out = folder.File("run.out"), err = folder.File("run.err");
    const int status = std::system((command + " >" + Quoted(out) + " 2>" + Quoted(err)).c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(out).value_or(""),
            ReadWholeFile(err).value_or("")};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// What a reader made of one entry: its name and two of its keys.
struct sEntry {
    std::string name;
    std::string frequency;
    std::string vchannel;
    bool operator==(const sEntry& other) const
    {
        return name == other.name && frequency == other.frequency && vchannel == other.vchannel;
    }
};

std::ostream& operator<<(std::ostream& out, const sEntry& entry)
{
    return out << "[" << entry.name << "] " << entry.frequency << " #" << entry.vchannel;
}

// The entries of a dvbv5 file as written: the text between the brackets.
std::vector<sEntry> Dvbv5Entries(const std::string& text)
{
    std::vector<sEntry> entries;
    for (const std::string& line : Lines(text)) {
        if (!line.empty() && line[0] == '[') {
            entries.push_back({line.substr(1, line.rfind(']') - 1), "", ""});
        } else if (!entries.empty() && line.rfind("\tFREQUENCY = ", 0) == 0) {
            entries.back().frequency = line.substr(13);
        } else if (!entries.empty() && line.rfind("\tVCHANNEL = ", 0) == 0) {
            entries.back().vchannel = line.substr(12);
        }
    }
    return entries;
}

std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// ---- the scans -------------------------------------------------------------

struct sScanChannel {
    std::string name; // bytes in code page 1252
    int32_t number;
    int32_t frequency;
    int32_t symbolRate;
};

std::string HexBytes(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += std::string(hex.empty() ? "" : ",") + digits[byte >> 4] + digits[byte & 15];
    }
    return hex;
}

std::string Dword(int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<uint32_t>(value));
    return text;
}

// A "REGEDIT4" export of the Viewer's key holding one network; names as
// string data in hex, so that any byte can stand in them.
std::string RegEdit4(const std::vector<sScanChannel>& channels, int32_t airMode, const std::string& networkName)
{
    std::string text = "REGEDIT4\r\n\r\n";
    int key = 0;
    for (const sScanChannel& channel : channels) {
        text +=
            "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\" + std::to_string(1000 + key++) + "]\r\n";
        text += "\"SVC_NAME\"=hex(1):" + HexBytes(channel.name + '\0') + "\r\n";
        text += "\"CHANNEL_NUMBER\"=dword:" + Dword(channel.number) + "\r\n";
        text += "\"FREQUENCY\"=dword:" + Dword(channel.frequency) + "\r\n";
        text += "\"DUMMY5\"=dword:" + Dword(channel.symbolRate) + "\r\n";
        text += "\"BANDWIDTH\"=dword:007a1200\r\n\"INPUT\"=dword:00000004\r\n\"SCRAMBLED\"=dword:00000000\r\n";
        text += "\"NETWORK_ID\"=dword:000004d2\r\n";
        text += "\"NETWORK_NAME\"=hex(1):" + HexBytes(networkName + '\0') + "\r\n";
        text += "\"AIR_MODE\"=dword:" + Dword(airMode) + "\r\n\r\n";
    }
    return text;
}

// Names every reader of these files mangles in some way, several channels
// of one name, a name of 10,000 characters, code page 1252's own letters,
// and transponders no program can tune to.
std::vector<sScanChannel> HostileChannels(int32_t symbolRate)
{
    const char* const names[] = {"",
                                 "Channel",
                                 "CHANNEL",
                                 " channel ",
                                 "Channel 5",
                                 "   Leading",
                                 "Trailing   ",
                                 "[Bracketed]",
                                 "a]b",
                                 "x[y",
                                 "Tab\there",
                                 "Line\r\nBreak",
                                 "Esc\x1b[2J\x1b]0;title\x07",
                                 "Del\x7f",
                                 "\x01\x02",
                                 "   ",
                                 "ZDF",
                                 "ZDF",
                                 "zdf",
                                 "ZDF (2)",
                                 "ZDF",
                                 "B\xf6rse \x80uro \x85",
                                 "News: 20:15",
                                 "# hash ; semi = eq",
                                 "330.00MHz#1",
                                 "a\\b \"quoted\""};
    std::vector<sScanChannel> channels;
    int32_t number = 1;
    for (const char* name : names) {
        // Four channels on each transponder; two nameless ones on one.
        channels.push_back({name, number, 330000000 + 8000000 * ((number - 1) / 4), symbolRate});
        ++number;
    }
    channels.push_back({"", 1, 330000000, symbolRate});
    channels.push_back({std::string(10000, 'W'), number++, 450000000, symbolRate});
    channels.push_back({"Nowhere", number++, 0, symbolRate});
    if (symbolRate != 0) {
        channels.push_back({"No symbol rate", number++, 458000000, 0});
    }
    return channels;
}

struct sScan {
    const char* label;
    std::string path;  // a fixture of the tree, or a file the test writes
    std::string input; // options of the input beside --reg
};

// Katakana of code page 932 whose second byte is '[' or ']' (0x83 0x5B,
// 0x83 0x5D) or a capital letter (0x83 0x41), beside the characters the
// names must not keep.
std::vector<sScanChannel> DoubleByteChannels()
{
    std::vector<sScanChannel> channels;
    int32_t number = 1;
    for (const char* name : {"\x83\x5B\x83\x5D [\x83\x41]", "\x83\x41", "\x83\x61", "\x83\x41", "\x83\x5D:"}) {
        channels.push_back({name, number++, 330000000, 6900000});
    }
    return channels;
}

std::vector<sScan> Scans(const testsupport::TempFolder& folder)
{
    const std::string root = KELVARRO_SOURCE_DIR;
    std::vector<sScan> scans = {
        {"hostile cable", folder.Write("hostile-cable.reg", RegEdit4(HostileChannels(6900000), 3, "Kabel [S\xfc\x64]")),
         ""},
        {"hostile antenna", folder.Write("hostile-antenna.reg", RegEdit4(HostileChannels(0), 0, " Antenne \t")), ""},
        {"code page 932", folder.Write("cp932.reg", RegEdit4(DoubleByteChannels(), 3, "\x83\x5B")), "--codepage 932"},
        {"demo", root + "/demo/sample-scan.reg", ""},
    };
    for (const char* name : {"antenna", "cable-two-networks", "regedit4", "regedit-v5", "regedit-wow64"}) {
        scans.push_back({name, root + "/channellist/viewer/testdata/" + name + ".reg", ""});
    }
    for (const char* name : {"antenna", "cable-one-network", "negative-id"}) {
        scans.push_back({name, root + "/testing/e2e/testdata/" + name + ".reg", ""});
    }
    return scans;
}

// ---- the readers -----------------------------------------------------------

class LinuxReaders : public ::testing::Test {
protected:
    // The networks of a scan: id and air mode from `list --format tsv`.
    std::vector<std::pair<std::string, std::string>> Networks(const sScan& scan)
    {
        const sRun run = Shell(folder, Input(scan) + " list --format tsv");
        EXPECT_EQ(run.status, 0) << scan.path << "\n" << run.errors;
        std::vector<std::pair<std::string, std::string>> networks;
        for (const std::string& line : Lines(run.output)) {
            std::vector<std::string> fields;
            std::istringstream in(line);
            std::string field;
            while (std::getline(in, field, '\t')) {
                fields.push_back(field);
            }
            if (fields.size() >= 3) {
                networks.push_back({fields[0], fields[2]});
            }
        }
        return networks;
    }

    // Exports one network in a format; the file's text.
    std::string Export(const sScan& scan, const std::string& network, const char* format)
    {
        const std::string file = folder.File(std::string("out-") + format);
        const sRun run =
            Shell(folder, Input(scan) + " export " + format + " --network " + network + " -o " + Quoted(file));
        EXPECT_EQ(run.status, 0) << scan.path << " " << network << " " << format << "\n" << run.errors;
        return ReadWholeFile(file).value_or("");
    }

    static std::string Input(const sScan& scan)
    {
        return Quoted(KELVARRO_CLI_PATH) + " --reg " + Quoted(scan.path) + " " + scan.input;
    }

    testsupport::TempFolder folder;
};

// A sanity check of the check itself: the readers do refuse or mangle what
// the channel file must never hold.
TEST_F(LinuxReaders, MangleTheNamesTheFileAvoids)
{
    const std::string keys = "\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 330000000\n\tSYMBOL_RATE = 6900000\n"
                             "\tINNER_FEC = NONE\n\tMODULATION = QAM/256\n\tINVERSION = AUTO\n\tVCHANNEL = 1\n\n";
    const std::string empty = folder.Write("empty.conf", "[]\n" + keys);
    EXPECT_EQ(Shell(folder, "/usr/bin/python3 " + Quoted(KEYFILE_GROUPS_PATH) + " " + Quoted(empty)).status, 1);
    const std::string channel = folder.Write("channel.conf", "[Channel]\n" + keys + "[ Lead]\n" + keys);
    const sRun run = Shell(folder, "dvb-format-convert -I dvbv5 -O dvbv5 " + Quoted(channel) + " " +
                                       Quoted(folder.File("back.conf")));
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<sEntry> back = Dvbv5Entries(ReadWholeFile(folder.File("back.conf")).value_or(""));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "CHANNEL");
    EXPECT_EQ(back[1].name, "Lead");
}

TEST_F(LinuxReaders, EveryChannelIsFoundByItsWrittenName)
{
    unsigned files = 0, channels = 0;
    for (const sScan& scan : Scans(folder)) {
        for (const auto& [network, airMode] : Networks(scan)) {
            SCOPED_TRACE(std::string(scan.label) + ", network " + network);
            const bool cable = airMode == "DVB-C";
            const std::string text = Export(scan, network, "dvbv5-channels");
            const std::string file = folder.Write("channels.conf", text);
            const std::vector<sEntry> written = Dvbv5Entries(text);
            ASSERT_FALSE(written.empty());
            ++files;
            channels += static_cast<unsigned>(written.size());

            std::set<std::string> names;
            for (const sEntry& entry : written) {
                EXPECT_TRUE(names.insert(entry.name).second) << "two entries of one name: " << entry;
            }

            // GLib: every group, in order, with its keys found under its name.
            const sRun glib = Shell(folder, "/usr/bin/python3 " + Quoted(KEYFILE_GROUPS_PATH) + " " + Quoted(file));
            ASSERT_EQ(glib.status, 0) << glib.errors << "(python3-gi: scripts/install-deps.sh installs it)";
            std::vector<sEntry> groups;
            for (const std::string& line : Lines(glib.output)) {
                const std::size_t tab = line.find('\t'), tab2 = line.find('\t', tab + 1);
                groups.push_back(
                    {FromHex(line.substr(0, tab)), line.substr(tab + 1, tab2 - tab - 1), line.substr(tab2 + 1)});
            }
            EXPECT_EQ(groups, written);

            // The dvbv5 library: read and written again, every name as it was.
            const std::string back = folder.File("back.conf");
            const sRun dvbv5 =
                Shell(folder, "dvb-format-convert -I dvbv5 -O dvbv5 " + Quoted(file) + " " + Quoted(back));
            ASSERT_EQ(dvbv5.status, 0) << dvbv5.errors;
            EXPECT_EQ(Dvbv5Entries(ReadWholeFile(back).value_or("")), written);

            // The zap lines it makes: "name:frequency:...", one per entry.
            const std::string zap = folder.File("channels.zap");
            const sRun toZap =
                Shell(folder, std::string("dvb-format-convert -I dvbv5 -O zap -s ") +
                                  (cable ? "DVBC/ANNEX_A " : "DVBT ") + Quoted(file) + " " + Quoted(zap));
            ASSERT_EQ(toZap.status, 0) << toZap.errors;
            const std::vector<std::string> zapLines = Lines(ReadWholeFile(zap).value_or(""));
            ASSERT_EQ(zapLines.size(), written.size());
            for (std::size_t i = 0; i < zapLines.size(); ++i) {
                EXPECT_EQ(zapLines[i].rfind(written[i].name + ":" + written[i].frequency + ":", 0), 0u) << zapLines[i];
            }
        }
    }
    // Every scan but the empty one gives files: a check that checked nothing
    // would pass as well.
    EXPECT_GE(files, 12u);
    EXPECT_GE(channels, 100u);
}

// w_scan lists the transponders it parsed before it looks for a card;
// adapter 31 keeps it off any real one.
TEST_F(LinuxReaders, WscanReadsEveryTransponderOfAChannelsFile)
{
    unsigned files = 0;
    for (const sScan& scan : Scans(folder)) {
        for (const auto& [network, airMode] : Networks(scan)) {
            SCOPED_TRACE(std::string(scan.label) + ", network " + network);
            const bool cable = airMode == "DVB-C";
            const std::string text = Export(scan, network, "channels");
            std::vector<std::string> expected;
            for (const std::string& line : Lines(text)) {
                if (line.empty() || line[0] == '#') {
                    continue;
                }
                std::istringstream fields(line);
                std::string kind, frequency, symbolRate;
                fields >> kind >> frequency >> symbolRate;
                const std::string kilohertz = frequency.substr(0, frequency.size() - 3);
                expected.push_back(cable ? kilohertz + " kHz S" + symbolRate.substr(0, symbolRate.size() - 3)
                                         : kilohertz + " kHz");
            }
            ASSERT_FALSE(expected.empty());
            ++files;

            const std::string file = folder.Write("initial.conf", text);
            const sRun run =
                Shell(folder, std::string("w_scan -a 31 -f ") + (cable ? "c" : "t") + " -I " + Quoted(file));
            EXPECT_EQ(run.errors.find("could not parse"), std::string::npos) << run.errors;
            std::vector<std::string> parsed;
            for (const std::string& line : Lines(run.errors)) {
                const std::size_t at = line.find("f = ");
                if (line.find("\ttransponder ") == 0 && at != std::string::npos) {
                    std::string rest = line.substr(at + 4);
                    const std::size_t end = cable ? rest.find('C', rest.find(" S")) : rest.find(" kHz") + 4;
                    parsed.push_back(rest.substr(0, end));
                }
            }
            EXPECT_EQ(parsed, expected) << run.errors << "(w_scan: scripts/install-deps.sh installs w-scan)";
        }
    }
    EXPECT_GE(files, 12u);
}

} // namespace

namespace {

std::vector<std::string> Columns(const std::string& line)
{
    std::vector<std::string> columns;
    std::size_t start = 0;
    for (std::size_t end; (end = line.find(':', start)) != std::string::npos; start = end + 1) {
        columns.push_back(line.substr(start, end - start));
    }
    columns.push_back(line.substr(start));
    return columns;
}

} // namespace

// The zap and VDR lines of every network, hostile names among them, beside
// what dvb-format-convert makes of the dvbv5 channel file of the same
// channels: the zap lines are the library's (but that no name starts a line
// with '#', which the library skips as a comment) and the library reads every
// one back; the VDR lines hold the library's columns (CA aside: the dvbv5
// file has none; the bandwidths it cannot hold aside; network ids above 16 bits).
TEST_F(LinuxReaders, ZapAndVdrLinesAreTheLibrarysAndZapLinesAreReadByIt)
{
    unsigned files = 0, lines = 0;
    for (const sScan& scan : Scans(folder)) {
        for (const auto& [network, airMode] : Networks(scan)) {
            SCOPED_TRACE(std::string(scan.label) + ", network " + network);
            const std::string system = airMode == "DVB-C" ? "DVBC/ANNEX_A" : "DVBT";
            const std::string channels = folder.Write("channels.conf", Export(scan, network, "dvbv5-channels"));
            const std::string zapText = Export(scan, network, "zap");
            const std::vector<std::string> zap = Lines(zapText);
            ASSERT_FALSE(zap.empty());
            ++files;
            lines += static_cast<unsigned>(zap.size());

            const std::string libraryZap = folder.File("library.zap");
            ASSERT_EQ(Shell(folder, "dvb-format-convert -I dvbv5 -O zap -s " + system + " " + Quoted(channels) + " " +
                                        Quoted(libraryZap))
                          .status,
                      0);
            std::vector<std::string> expected = Lines(ReadWholeFile(libraryZap).value_or(""));
            for (std::string& line : expected) {
                line[0] = line[0] == '#' ? '.' : line[0];
            }
            EXPECT_EQ(zap, expected);

            const std::string back = folder.File("back.conf");
            const sRun read = Shell(folder, "dvb-format-convert -I zap -s " + system + " -O dvbv5 " +
                                                Quoted(folder.Write("ours.zap", zapText)) + " " + Quoted(back));
            ASSERT_EQ(read.status, 0) << read.errors;
            const std::vector<sEntry> entries = Dvbv5Entries(ReadWholeFile(back).value_or(""));
            ASSERT_EQ(entries.size(), zap.size());
            for (std::size_t i = 0; i < zap.size(); ++i) {
                const std::vector<std::string> columns = Columns(zap[i]);
                EXPECT_EQ(entries[i].name, columns[0]);
                EXPECT_EQ(entries[i].frequency, columns[1]);
            }

            const std::string libraryVdr = folder.File("library.vdr");
            ASSERT_EQ(Shell(folder, "dvb-format-convert -I dvbv5 -O vdr " + Quoted(channels) + " " + Quoted(libraryVdr))
                          .status,
                      0);
            const std::vector<std::string> theirs = Lines(ReadWholeFile(libraryVdr).value_or(""));
            const std::vector<std::string> ours = Lines(Export(scan, network, "vdr"));
            ASSERT_EQ(ours.size(), theirs.size() + 1);
            EXPECT_EQ(ours[0][0], ':'); // the group line
            for (std::size_t i = 0; i < theirs.size(); ++i) {
                SCOPED_TRACE(ours[i + 1] + "\n" + theirs[i]);
                std::vector<std::string> our = Columns(ours[i + 1]), their = Columns(theirs[i]);
                ASSERT_EQ(our.size(), 13u);
                ASSERT_EQ(their.size(), 13u);
                // The channel's number after the last comma; the names are compared above.
                EXPECT_EQ(our[0].substr(our[0].rfind(',')), their[0].substr(their[0].rfind(',')));
                EXPECT_TRUE(our[8] == "0" || our[8] == "FFFF") << our[8];
                if (their[2].compare(0, 4, "B999") == 0) {
                    their[2].erase(0, 4);
                    our[2].erase(0, our[2].find('C'));
                }
                // The library keeps a network id's low 16 bits (VDR's ids are 16 bits); the
                // model's id, 32 bits, is written whole.
                EXPECT_EQ(std::stoull(our[10]) % 65536, std::stoull(their[10]));
                our[0] = their[0] = our[8] = their[8] = our[10] = their[10] = "";
                EXPECT_EQ(our, their);
            }
        }
    }
    EXPECT_GE(files, 12u);
    EXPECT_GE(lines, 100u);
}
