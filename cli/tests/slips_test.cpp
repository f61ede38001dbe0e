// kelvarro-cli as users meet it, over the machine's environment: the slips
// and the files of real users (a program or a picture given as a tuning file,
// a folder, a satellite of entries of another kind, a registry export cut
// off, an antenna file for the window's formats, options that contradict, a
// scan file asked for channels, a Latin-1 name). Each row: the command, its
// exit status, the first line it says, and the bytes of the file it names as
// output before and after the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "buildsettings.h"
#include "channellist/bytesource.h"
#include "cli/clirun.h"
#include "cli/exitcodes.h"
#include "cli/systemenvironment.h"
#include "testing/support/files.h"
#include "testing/support/tempfolder.h"

namespace {

// The project's sample export: UTF-16LE with its mark, as regedit writes it.
std::string SampleScan()
{
    // The path is built on KELVARRO_SOURCE_DIR, so the sample comes from the source tree whatever
    // folder the test is run in. It must be there: the optional that ReadWholeFile gives is
    // dereferenced at once.
    return *testsupport::ReadWholeFile(std::string(KELVARRO_SOURCE_DIR) + "/demo/sample-scan.reg");
}

// The last line of a header and the empty line after it. It is built from the same setting as the
// program's credit line, so a changed credit does not need new expected texts in the table.
const std::string kHeaderEnd = std::string("# ") + KELVARRO_CREDIT_LINE + "\n\n";

// The sample scan as a UTF-8 export cut at the line end before a channel
// key's FREQUENCY.
const char* const kCutExport = "Windows Registry Editor Version 5.00\n"
                               "\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\anysee\\anysee-T\\CHANNEL_TV]\n"
                               "\n"
                               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\anysee\\anysee-T\\CHANNEL_TV\\0000]\n"
                               "\"SVC_NAME\"=\"T\xC3\xA9l\xC3\xA9 Ville\"\n"
                               "\"CHANNEL_NUMBER\"=dword:00000001\n";

// The byte 0xE9 is followed by a space, so it cannot begin a UTF-8 sequence. The entry names
// neither INNER_FEC nor MODULATION: the row that exports it expects them filled in as NONE and
// QAM/AUTO, and expects SERVICE_ID 6 back as VCHANNEL 6.
const char* const kLatin1Channels = "[Caf\xE9 TV]\n"
                                    "\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n"
                                    "\tFREQUENCY = 113000000\n"
                                    "\tSYMBOL_RATE = 6900000\n"
                                    "\tSERVICE_ID = 6\n";

// Two cable lines without any name in them, so the network's name can come from the file's name
// alone. The two modulations differ, which lets an expected text show that both lines arrive, and
// in their order.
const char* const kRiviere = "C 113000000 6900000 NONE QAM64\nC 121000000 6900000 NONE QAM256\n";

// Files of other formats than an option reads: Kaffeine's scan file with
// two countries' cable, VDR's channels.conf, a dvbv5 scan file, a CNO list.
const char* const kKaffeineScanFile = "[date]\n2016-11-28\n[dvb-c/at-Innsbruck]\nC 113000000 6900000 NONE QAM64\n"
                                      "[dvb-c/de-Kabel_BW]\nC 114000000 6900000 NONE QAM256\n";
// Frequencies are in MHz and symbol rates in thousands here, and the first line is a group
// heading, not a channel. The same text is refused under --dvbv5 and read under --input.
const char* const kVdrChannels = ":Kabel\nDas Erste:410:M64:C:6900:101:102:104:0:28106:0:0:0\n"
                                 "ZDF:394:M64:C:6900:110:120:130:0:28006:0:0:0\n";
// This text is used both as the input kabel.conf and as the bytes of a merge target, where it must
// come through unchanged.
const char* const kDvbv5Scan =
    "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 113000000\n"
    "\tSYMBOL_RATE = 6900000\n\tINNER_FEC = NONE\n\tMODULATION = QAM/64\n\tINVERSION = AUTO\n\n";
// Both units are 1000, so 113000 stands for 113000000 Hz and 6900 for 6900000 symbols a second.
// These are the numbers the row that exports this list expects in its line "C 113000000 6900000
// NONE QAM64".
const char* const kCnoList = "[TPTable]\r\n\r\nFrequencyUnit: 1000\r\n\r\nSymbolrateUnit: 1000\r\n\r\n"
                             "Modulation: 64QAM\r\n\r\nSymbolrate: 6900\r\n\r\n113000\r\n";

// One command with the state of the file "out" around it. The same bytes in before and after say
// that the run must leave the file alone; none in both says that the run must not create it. An
// empty string is something else than none: the file is there and holds no byte.
struct sSlip {
    const char* what;
    // Each element is one whole argument, so "Kabel BW" with its space needs no quotes. The
    // program's own name is not among them.
    std::vector<std::string> line; // {dir}: the test's folder, {program}: kelvarro-cli itself
    // One of the kExit constants: a contradiction in the options or an unknown network is expected
    // as kExitUsage, a file that cannot be used as kExitFailure. A run that only warns still
    // expects kExitSuccess.
    int exitCode;
    std::string firstLine;             // on standard error
    std::optional<std::string> before; // the output file "out" (none: not there)
    std::optional<std::string> after;
};

// GoogleTest builds a new fixture for each TEST_F, so the two tests share neither folder nor
// messages. The rows of the table, however, all run within one fixture and one folder.
class Slips : public ::testing::Test {
protected:
    // Starts from the real environment and replaces only the two ways to speak. Inputs are thus
    // opened and outputs written on the disk, which is why the folder must be filled with real
    // files here.
    Slips() : environment(SystemEnvironment())
    {
        // Returning true tells the caller that the bytes were written. They are appended, so
        // output holds the text of every run since the fixture was built.
        environment.writeStandardOutput = [this](const std::string& bytes) {
            output += bytes;
            return true;
        };
        // Messages are kept one by one, without a line end between them. A single message can hold
        // several lines, so the size of this list is not the number of lines said.
        environment.writeMessage = [this](const std::string& line) { messages.push_back(line); };
        // The length 16 must be given, because the text holds NUL bytes: built from the literal
        // alone, the string would stop after the 8 bytes of the signature. The 16 are 8 for the
        // signature, 4 for "\0\0\0\r" and 4 for "IHDR", and the first NUL is byte 8 counted from
        // 0, as the expected message says.
        folder.Write("picture.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
        folder.Write("cut.reg", kCutExport);
        folder.Write("caf.conf", kLatin1Channels);
        // This file and channels.conf below hold the same bytes, so only the name can make their
        // results differ: this one gives the network "cable-riviere", while channels.conf, a name
        // that tells nothing, gives "Network 0".
        folder.Write("cable-riviere.initial", kRiviere);
        folder.Write("channels.conf", kRiviere);
        // Its second section, de-Kabel_BW, is the one that rows pick with --network "Kabel BW":
        // the country's prefix is gone and the underscore is a space. The header of the exported
        // network is expected to show the ID 2.
        folder.Write("scanfile.dvb", kKaffeineScanFile);
        folder.Write("vdr-channels.conf", kVdrChannels);
        folder.Write("kabel.conf", kDvbv5Scan);
        // The network's name is expected to be "LIST", the file's name without its extension,
        // since the list itself names none.
        folder.Write("LIST.TPL", kCnoList);
        // The columns tell nothing about cable or antenna. That is the reason the row for this
        // file expects tpl to be refused.
        folder.Write("kabel.csv", "Network,ID,Name,Frequency,Encrypted,Type\r\n1001,1,Alpha,330000000,no,TV\r\n");
    }

    // Works on its own copy of the word, so the table stays as written. It serves the arguments
    // and the expected first line alike, because messages repeat the path that the command was
    // given.
    std::string Expanded(std::string word) const
    {
        // Both pairs must have the same type, a C string and a std::string, for the braced list to
        // be accepted. This is why KELVARRO_CLI_PATH is wrapped in a std::string.
        for (const auto& name :
             {std::make_pair("{dir}", folder.Path()), std::make_pair("{program}", std::string(KELVARRO_CLI_PATH))}) {
            // Each search begins again at the front of the word, so several placeholders in one
            // line are all replaced. The text put in must not contain the placeholder itself, or
            // the loop would not end.
            for (std::size_t at = word.find(name.first); at != std::string::npos; at = word.find(name.first)) {
                word.replace(at, std::string(name.first).size(), name.second);
            }
        }
        return word;
    }

    // Its two replaced functions point back to this fixture, so they may be called only while the
    // fixture lives. A test may replace further functions, and they stay replaced until that test
    // ends.
    sCliEnvironment environment;
    // Standard output of all runs of one test, one after the other. Nothing here clears it, so a
    // test that compares it whole counts on its earlier runs having printed nothing.
    std::string output;
    std::vector<std::string> messages;
    testsupport::TempFolder folder;
};

// The rows run in their order and use EXPECT, so one that fails does not hide those after it.
// Every check adds slip.what, since the line number of a failure is the same for all rows.
TEST_F(Slips, EachSlipSaysWhatToDoAndWritesOnlyWhatItShould)
{
    const std::string atsc = "/usr/share/dvb/atsc/us-ATSC-center-frequencies-8VSB";
    const std::string berlin = "/usr/share/dvb/dvb-t/de-Berlin";
    const std::string kabel = "/usr/share/dvb/dvb-c/de-Kabel_BW";
    // The middle of a header; a row puts the kind and name of its source and then kHeaderEnd
    // behind it. The rows that use it pass --date 20270105 and --version-text 1.00, so the
    // expected text depends neither on the day of the run nor on the version built.
    const std::string header = "# Last updated: 2027-01-05\n# Generated by Kelvarro v1.00 from ";
    // The two lines of kRiviere as dvbv5 entries, shared by the rows that differ only in the
    // input's name. QAM64 becomes QAM/64, and INVERSION = AUTO is added, which the lines do not
    // hold.
    const std::string riviereEntries = "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 113000000\n"
                                       "\tSYMBOL_RATE = 6900000\n\tINNER_FEC = NONE\n\tMODULATION = QAM/64\n"
                                       "\tINVERSION = AUTO\n\n[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n"
                                       "\tFREQUENCY = 121000000\n\tSYMBOL_RATE = 6900000\n\tINNER_FEC = NONE\n"
                                       "\tMODULATION = QAM/256\n\tINVERSION = AUTO\n\n";
    // Bytes in the messages are counted from 0. In the first row byte 4 follows the four bytes
    // that mark an ELF file and is 0x02 in a 64-bit program, so this row expects kelvarro-cli to
    // be one. Rows whose before is "old" show that a refused export leaves an existing file as it
    // was. The merge row without a final line end expects a result without one too, while the
    // merge into an empty file ends its last line.
    const sSlip slips[] = {
        {"a program as a tuning file",
         {"--dvbv5", "{program}", "export", "tpl", "-o", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: Import failed: {program} is not a text file (byte 4 is 0x02): --dvbv5 reads a dvbv5 file, "
         "UTF-8 "
         "text.",
         "old",
         "old"},
        {"a picture as initial-tuning lines",
         {"--channels", "{dir}/picture.png", "list"},
         kExitFailure,
         "kelvarro-cli: Import failed: {dir}/picture.png is not a text file (byte 8 is 0x00): --channels reads "
         "initial-tuning lines, UTF-8 text.",
         std::nullopt,
         std::nullopt},
        {"a folder as an input",
         {"--reg", "{dir}", "export", "csv", "-o", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: Import failed: {dir} cannot be read: it is a folder.",
         std::nullopt,
         std::nullopt},
        {"a file of ATSC entries",
         {"--dvbv5", atsc, "export", "tpl", "-o", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: warning: " + atsc + ": 68 ATSC entries left out (lines 3 to 405)",
         "old",
         "old"},
        {"a registry export cut inside a channel key",
         {"--reg", "{dir}/cut.reg", "export", "csv", "-o", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: note: {dir}/cut.reg is read as UTF-8: its text is valid UTF-8.",
         "old",
         "old"},
        {"an antenna file for a window's format",
         {"--dvbv5", berlin, "export", "tpl", "-o", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: tpl: the network Berlin of the dvbv5 file de-Berlin is an antenna (DVB-T, DVB-T2) network: "
         "tpl, reg and ini are transponder lists of cable (DVB-C) networks only. No file was written.",
         "old",
         "old"},
        {"a DVB-T2 file for a window's format",
         {"--input", "/usr/share/dvb/dvb-t/de-All", "export", "reg", "-o", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: reg: the network All of the dvbv5 file de-All is an antenna (DVB-T, DVB-T2) network: "
         "tpl, reg and ini are transponder lists of cable (DVB-C) networks only. No file was written.",
         "old",
         "old"},
        {"a channel table, which names no air mode, for a transponder list",
         {"--input", "{dir}/kabel.csv", "export", "tpl", "-o", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: tpl: the channel table kabel.csv names no air mode (cable or antenna): only csv is written "
         "from it. No file was written.",
         "old",
         "old"},
        {"only TV and only radio",
         {"--channels", "{dir}/cable-riviere.initial", "export", "csv", "--tv", "--radio", "-o", "{dir}/out"},
         kExitUsage,
         "kelvarro-cli: --tv and --radio exclude each other: give neither for every channel (kelvarro-cli --help "
         "shows how to use it)",
         "old",
         "old"},
        {"a network the scan does not hold",
         {"--channels", "{dir}/cable-riviere.initial", "export", "dvbv5", "--network", "9999", "-o", "{dir}/out"},
         kExitUsage,
         "kelvarro-cli: the scan holds no network 9999: choose one of the networks below by its id or name, or all "
         "(kelvarro-cli --help shows how to use it)",
         std::nullopt,
         std::nullopt},
        {"no input",
         {"list"},
         kExitUsage,
         "kelvarro-cli: no input: give a file of any format read with --input FILE, a registry export of the "
         "Viewer's scan with --reg FILE, a dvbv5 file with --dvbv5 FILE or initial-tuning lines with --channels FILE "
         "(kelvarro-cli --help shows how to use it)",
         std::nullopt,
         std::nullopt},
        {"channels asked of a scan file",
         {"--dvbv5", kabel, "export", "dvbv5-channels", "--date", "20270105", "--version-text", "1.00", "-o",
          "{dir}/out"},
         kExitSuccess,
         "kelvarro-cli: warning: dvbv5-channels: {dir}/out gets no channel, only its header: the scan holds "
         "transponders only (dvbv5-scan finds their channels from the network's dvbv5 file: export dvbv5).",
         std::nullopt,
         "# Kabel BW\n# Network ID 0, 1 transponder, 0 TV and 0 radio channels\n" + header +
             "dvbv5 file de-Kabel_BW\n" + kHeaderEnd},
        {"zap lines asked of Kaffeine's scan file: no header, an empty file",
         {"-i", "{dir}/scanfile.dvb", "export", "zap", "--network", "Kabel BW", "-o", "{dir}/out"},
         kExitSuccess,
         "kelvarro-cli: warning: zap: {dir}/out gets no channel and is empty: the scan holds transponders only "
         "(dvbv5-scan finds their channels from the network's dvbv5 file: export dvbv5).",
         "old",
         ""},
        {"a Latin-1 name in a UTF-8 file",
         {"--dvbv5", "{dir}/caf.conf", "export", "dvbv5-channels", "--date", "20270105", "--version-text", "1.00", "-o",
          "{dir}/out"},
         kExitSuccess,
         "kelvarro-cli: warning: {dir}/caf.conf, line 1: the name \"Caf\\xE9 TV\" is read as \"Caf? TV\" (its bytes "
         "are no UTF-8).",
         "old",
         "# caf\n# Network ID 0, 1 transponder, 1 TV and 0 radio channels\n" + header + "dvbv5 file caf.conf\n" +
             kHeaderEnd +
             "[Caf? TV]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 113000000\n\tSYMBOL_RATE = 6900000\n"
             "\tINNER_FEC = NONE\n\tMODULATION = QAM/AUTO\n\tINVERSION = AUTO\n\tNETWORK_ID = 0\n\tVCHANNEL = 6\n\n"},
        {"a network named after its file, without the extension",
         {"--channels", "{dir}/cable-riviere.initial", "export", "dvbv5", "--date", "20270105", "--version-text",
          "1.00", "-o", "{dir}/out"},
         kExitSuccess,
         "",
         std::nullopt,
         "# cable-riviere\n# Network ID 0, 2 transponders, 0 TV and 0 radio channels\n" + header +
             "initial-tuning file cable-riviere.initial\n" + kHeaderEnd + riviereEntries},
        {"a file named as every such file is",
         {"--channels", "{dir}/channels.conf", "export", "dvbv5", "--date", "20270105", "--version-text", "1.00", "-o",
          "{dir}/out"},
         kExitSuccess,
         "",
         std::nullopt,
         "# Network 0\n# Network ID 0, 2 transponders, 0 TV and 0 radio channels\n" + header +
             "initial-tuning file channels.conf\n" + kHeaderEnd + riviereEntries},
        {"a merge whose section is the file's last line, without a line end",
         {"--channels", "{dir}/cable-riviere.initial", "export", "kaffeine", "--date", "20270105", "--merge",
          "{dir}/out"},
         kExitSuccess,
         "",
         "[date]\n2016-11-28\n[dvb-c/xx-cable-riviere]\nC 1 2 NONE QAM16",
         "[date]\n2027-01-05\n[dvb-c/xx-cable-riviere]\nC 113000000 6900000 NONE QAM64\nC 121000000 6900000 NONE "
         "QAM256"},
        {"Kaffeine's scan file as initial-tuning lines",
         {"--channels", "{dir}/scanfile.dvb", "export", "tpl", "-o", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: Import failed: {dir}/scanfile.dvb is a Kaffeine scan file, not initial-tuning lines, which "
         "--channels reads: read it with --input.",
         "old",
         "old"},
        {"VDR's channels.conf as a dvbv5 file",
         {"--dvbv5", "{dir}/vdr-channels.conf", "export", "dvbv5", "-o", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: Import failed: {dir}/vdr-channels.conf is a VDR channels.conf, not a dvbv5 file, which --dvbv5 "
         "reads: read it with --input.",
         "old",
         "old"},
        {"a dvbv5 file as initial-tuning lines",
         {"--channels", "{dir}/kabel.conf", "export", "channels", "-o", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: Import failed: {dir}/kabel.conf is a dvbv5 scan file, not initial-tuning lines, which "
         "--channels reads: read it with --dvbv5 or --input.",
         "old",
         "old"},
        {"a dvbv5 file as a registry export",
         {"--reg", "{dir}/kabel.conf", "list"},
         kExitFailure,
         "kelvarro-cli: Import failed: {dir}/kabel.conf is a dvbv5 scan file, not a registry export of the Viewer's "
         "scan, which --reg reads: read it with --dvbv5 or --input.",
         std::nullopt,
         std::nullopt},
        {"a dvbv5 file told by its content",
         {"--input", "{dir}/kabel.conf", "export", "channels", "--date", "20270105", "--version-text", "1.00", "-o",
          "{dir}/out"},
         kExitSuccess,
         "",
         "old",
         "# kabel\n# Network ID 0, 1 transponder, 0 TV and 0 radio channels\n" + header + "dvbv5 file kabel.conf\n" +
             kHeaderEnd + "C 113000000 6900000 NONE QAM64\n"},
        {"Kaffeine's scan file told by its content",
         {"-i", "{dir}/scanfile.dvb", "export", "channels", "--network", "Kabel BW", "--date", "20270105",
          "--version-text", "1.00", "-o", "{dir}/out"},
         kExitSuccess,
         "",
         std::nullopt,
         "# Kabel BW\n# Network ID 2, 1 transponder, 0 TV and 0 radio channels\n" + header +
             "Kaffeine scan file scanfile.dvb\n" + kHeaderEnd + "C 114000000 6900000 NONE QAM256\n"},
        {"a picture as any input",
         {"-i", "{dir}/picture.png", "export", "csv", "-o", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: Import failed: {dir}/picture.png is not a file of any format kelvarro-cli reads (it is a PNG "
         "image); it reads viewer, tpl, reg, ini, csv, dvbv5, dvbv5-channels, channels, kaffeine, vdr and zap.",
         "old",
         "old"},
        {"a VDR file as any input: read",
         {"--input", "{dir}/vdr-channels.conf", "list"},
         kExitSuccess,
         "",
         std::nullopt,
         std::nullopt},
        {"a CNO list as any input, and named: its transponder comes back",
         {"--input", "{dir}/LIST.TPL", "-I", "tpl", "export", "channels", "--date", "20270105", "--version-text",
          "1.00", "-o", "{dir}/out"},
         kExitSuccess,
         "",
         std::nullopt,
         "# LIST\n# Network ID 0, 1 transponder, 0 TV and 0 radio channels\n" + header +
             "CNO transponder list LIST.TPL\n" + kHeaderEnd + "C 113000000 6900000 NONE QAM64\n"},
        {"a dvbv5 file named as initial-tuning lines",
         {"--input", "{dir}/kabel.conf", "-I", "channels", "list"},
         kExitFailure,
         "kelvarro-cli: Import failed: {dir}/kabel.conf is a dvbv5 scan file, not initial-tuning lines, which -I "
         "channels reads: read it with --dvbv5 or --input.",
         std::nullopt,
         std::nullopt},
        {"a merge into a picture",
         {"--channels", "{dir}/cable-riviere.initial", "export", "kaffeine", "--merge", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: kaffeine: {dir}/out is a PNG image, not a Kaffeine scan file: --merge adds sections to "
         "Kaffeine's scan file alone. No file was written.",
         std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16),
         std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
        {"a merge into a dvbv5 file",
         {"--channels", "{dir}/cable-riviere.initial", "export", "kaffeine", "--merge", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: kaffeine: {dir}/out is a dvbv5 scan file, not a Kaffeine scan file: --merge adds sections to "
         "Kaffeine's scan file alone. No file was written.",
         kDvbv5Scan,
         kDvbv5Scan},
        {"a merge into a UTF-16 registry export",
         {"--channels", "{dir}/cable-riviere.initial", "export", "kaffeine", "--merge", "{dir}/out"},
         kExitFailure,
         "kelvarro-cli: kaffeine: {dir}/out is a registry export of the Viewer's scan, not a Kaffeine scan file: "
         "--merge adds sections to Kaffeine's scan file alone. No file was written.",
         SampleScan(),
         SampleScan()},
        {"a merge into an empty file",
         {"--channels", "{dir}/cable-riviere.initial", "export", "kaffeine", "--date", "20270105", "--merge",
          "{dir}/out"},
         kExitSuccess,
         "",
         "",
         "[date]\n2027-01-05\n[dvb-c/xx-cable-riviere]\nC 113000000 6900000 NONE QAM64\nC 121000000 6900000 NONE "
         "QAM256\n"},
    };
    for (const sSlip& slip : slips) {
        // The name "out" is the one that the rows spell as {dir}/out. Rows that only list do not
        // name it, and for them the check at the end shows that no such file appeared.
        const std::string out = folder.File("out");
        // Takes away what the row before left, so that a row with no before starts without the
        // file. When there is none, remove fails, and that does not matter here.
        std::remove(out.c_str());
        // Asks whether a text is given, not whether it is empty: the merge into an empty file
        // needs a file of 0 bytes on the disk.
        if (slip.before) {
            testsupport::WriteWholeFile(out, *slip.before);
        }
        // The words are expanded only here, because the temporary folder gets its path at run
        // time.
        std::vector<std::string> line;
        for (const std::string& word : slip.line) {
            line.push_back(Expanded(word));
        }
        // The first line must be this row's own. Standard output is left to grow, as no row checks
        // it.
        messages.clear();
        // The command runs inside the test's own process and its exit status comes back as a
        // value, so one environment serves all rows.
        EXPECT_EQ(RunCli(line, environment), slip.exitCode) << slip.what;
        // Joined into one text so that lines are counted, not messages: a message may go on over
        // further lines, as the list of networks below its sentence does.
        std::string said;
        for (const std::string& message : messages) {
            said += message + "\n";
        }
        // When nothing was said, find gives npos and substr returns the whole, empty text. So ""
        // as the first line is what a silent run gives.
        EXPECT_EQ(said.substr(0, said.find('\n')), Expanded(slip.firstLine)) << slip.what;
        // A few lines at most, whatever the file holds.
        EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 4) << slip.what << ":\n" << said;
        // Compares two optionals: a file that is absent equals only none, so a file wrongly
        // created and a file wrongly lost both fail, and neither is taken for an empty one.
        EXPECT_EQ(testsupport::ReadWholeFile(out), slip.after) << slip.what;
    }
}

// The lines after the first: the kinds counted, the key named, the list of
// networks aligned below a whole sentence.
TEST_F(Slips, TheLinesAfterTheFirst)
{
    EXPECT_EQ(RunCli({"--reg", folder.File("cut.reg"), "list"}, environment), kExitFailure);
    // ASSERT and not EXPECT, because the next line reads messages[1], which must exist. The first
    // message is the note about the encoding, which the table checks.
    ASSERT_EQ(messages.size(), 2u);
    // The export ends after CHANNEL_NUMBER, so key 0000 is there but has no FREQUENCY. The message
    // is to name the whole key, which is how a user finds the place in the file.
    EXPECT_EQ(messages[1], "kelvarro-cli: Import failed: " + folder.File("cut.reg") +
                               ", key [HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\anysee\\anysee-T\\CHANNEL_TV\\0000]: "
                               "Failed to get data for 'FREQUENCY' (the key lacks the value: is the file cut off?)");
    // RunCli only adds to the list; without this the count below would be 4 instead of 2.
    messages.clear();
    EXPECT_EQ(RunCli({"--dvbv5", "/usr/share/dvb/atsc/us-ATSC-center-frequencies-8VSB", "list"}, environment),
              kExitFailure);
    // One warning for all 68 entries left out, then the failure. A message for each entry would
    // break this count.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "kelvarro-cli: Import failed: /usr/share/dvb/atsc/us-ATSC-center-frequencies-8VSB holds no "
                           "cable (DVB-C) or antenna (DVB-T, DVB-T2) transponder.");

    // Standard input has a name that says so.
    environment.openInput = [](const std::string& path, std::string& reason) -> std::unique_ptr<cByteSource> {
        // From here on only "-" can be opened. The runs above read real files through the system's
        // openInput, so this replacement has to stay below them.
        reason.clear();
        return path == "-" ? std::make_unique<cMemoryByteSource>(kRiviere) : nullptr;
    };
    messages.clear();
    EXPECT_EQ(RunCli({"--channels", "-", "--network-id", "7", "list", "--format", "tsv"}, environment), kExitSuccess);
    // The fields are id, name, air mode, transponders and channels: 7 comes from --network-id, 2
    // from the two lines of kRiviere. The comparison is with everything printed in this test, so
    // it also shows that the two failed lists printed nothing.
    EXPECT_EQ(output, "7\tstandard input\tDVB-C\t2\t0\n");
    EXPECT_TRUE(messages.empty());
}

} // namespace
