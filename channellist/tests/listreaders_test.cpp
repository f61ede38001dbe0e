// The readers of the window's four formats (".TPL", FireDTV ".reg",
// DVBLogic ".ini", ".csv"): every file this program writes reads back into a
// model that writes the same bytes again (the scans of the end-to-end
// fixtures and every golden file), the lists as CNO and forum users have
// them (no header, no channel comments), tables edited by hand, and the
// faults that stop a read at their line.
#include <gtest/gtest.h>

#include "buildsettings.h"
#include "channellist/formats/inputformats.h"
#include "channellist/formats/windowformats.h"
#include "channellist/tests/testsupport.h"
#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/regfile.h"
#include "channellist/viewer/textcodec.h"
#include "channellist/viewer/viewerimport.h"

namespace {

// Text goes through a format's reader into a cChannelList and is then judged in one of two ways.
// Read flattens the list with Describe, so a case can state the expected model as one string, or
// ExportContent writes the list again and the bytes are compared with the first ones. Settings
// fixes date, version and path, because the written files carry them and two writes could
// otherwise differ for reasons that have nothing to do with reading. Tests that write back need
// the list itself and use the longer Read; the others keep only the text.
const sLocalDate kDate{4, 10, 2010};
// Each name is looked up twice, by WindowFormat for the writer and by ReaderOf for the reader, so
// a name added here has to be known to both.
const char* const kFormats[] = {"tpl", "reg", "ini", "csv"};

// The model in one text: air mode, each network's id and name, each
// transponder (frequency/modulation/symbol rate/bandwidth) with its
// channels (number, name, R radio, E encrypted).
std::string Describe(const cChannelList& list)
{
    // A list without networks gives just this name, which is why the empty lists further down are
    // expected as plain "Unknown".
    std::string text = list.GetSourceName();
    for (unsigned n = 0; n < list.GetNetworkCount(); ++n) {
        const cNetwork& network = *list.GetNetwork(n);
        text += " | " + std::to_string(network.GetNetworkId()) + " '" + network.GetName() + "'";
        for (const auto& stream : network.GetTransportStreams()) {
            text += " " + std::to_string(stream->GetFrequency()) + "/" + std::to_string(stream->GetModulation()) + "/" +
                    std::to_string(stream->GetSymbolRate()) + "/" + std::to_string(stream->GetBandwidth());
            // Channels are told in the list's order, which need not be the file's: a list naming
            // channel 5 and then -3 is expected as "(-3 ) (5 A - B [x] R E)". The blank after -3
            // stays when the name is empty.
            for (unsigned c = 0; c < stream->GetChannelCount(); ++c) {
                const cChannel& channel = *stream->GetChannel(c);
                text += " (" + std::to_string(channel.GetChannelNumber()) + " " + channel.GetName() +
                        (channel.IsRadio() ? " R" : "") + (channel.IsScrambled() ? " E" : "") + ")";
            }
        }
    }
    return text;
}

// The model is filled after a failed read too; the error has a meaning only while ok is false.
struct sRead {
    bool ok = false;
    std::string model;
    sReadMessage error;
};

// Takes the caller's list so that it can be written again afterwards. A warning fails the test
// without ending it, and this holds for reads that are meant to fail as well: a fault has to
// arrive as the error, not as a warning.
sRead Read(const char* format, const std::string& bytes, const sReadOptions& options, cChannelList& list)
{
    std::vector<sReadMessage> warnings;
    sRead read;
    read.ok = ReaderOf(format)(bytes, options, list, warnings, read.error);
    read.model = Describe(list);
    EXPECT_TRUE(warnings.empty()) << format;
    return read;
}

// For tests that need no more than the model's text: the list ends with this call, after Describe
// has copied out what is compared.
sRead Read(const char* format, const std::string& bytes, const sReadOptions& options = sReadOptions())
{
    cChannelList list;
    return Read(format, bytes, options, list);
}

// The lines that say where and when a file was made are not compared.
std::string WithoutMadeLines(const std::string& text)
{
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        // Takes the last line whole when it has no line end. For "a\nbc" the first round finds 1
        // and ends at 2; the second finds nothing, so min picks size - 1 = 3 and the end is 4. The
        // loop runs only while at is below size, so size - 1 cannot wrap.
        const std::size_t end = std::min(text.find('\n', at), text.size() - 1) + 1;
        const std::string line = text.substr(at, end - at);
        // Searched anywhere in the line, since the comment sign before the label differs between
        // formats. The blanks before the colon are part of the match, so a change of the label's
        // width would bring these lines back into the comparison.
        if (line.find("Source                   : ") == std::string::npos &&
            line.find("Generated                : ") == std::string::npos) {
            // The line keeps its own ending, so a reader or writer that mixes up CR LF and LF
            // still shows as a difference.
            kept += line;
        }
        at = end;
    }
    return kept;
}

// The date and the default version must agree with what the golden test puts in for {DATE} and
// {VERSION}. The path counts as well: the ".ini" writes the file's name into its "1=" line.
sExportSettings Settings(const std::string& path, const sAnsiCodePage& codePage, const char* version = "9.99")
{
    sExportSettings settings;
    settings.version = version;
    settings.date = kDate;
    settings.codePage = codePage;
    settings.path = path;
    return settings;
}

// Writes the format's file of the network (nullptr: the scan's table), reads
// it and writes what was read: the same bytes. Nothing when the format
// refuses the scan.
void ExpectRoundTrip(const char* name, cChannelList& scan, cNetwork* network, const sAnsiCodePage& codePage,
                     const std::string& where)
{
    const sExportFormat& format = WindowFormat(name);
    // One set of settings serves both writes, so whatever the path, date or code page puts into
    // the bytes is the same on each side.
    const sExportSettings settings = Settings("/lists/5999." + std::string(format.fileExtension), codePage);
    const sExportResult first = ExportContent(format, scan, network, settings);
    if (!first.content) {
        return;
    }
    cChannelList back;
    // Default options give the reader no network name or id to fall back on, so a name or id the
    // reader misses in the file cannot be covered up by the caller.
    const sRead read = Read(name, *first.content, sReadOptions(), back);
    // A failed ASSERT leaves only this function; the calling test goes on with its next format or
    // network.
    ASSERT_TRUE(read.ok) << where << " line " << read.error.line << ": " << read.error.text;
    // Entries may vanish neither on the way out nor on the way back: a scan with channels has to
    // give at least one network, and a scan without any has to give none.
    ASSERT_EQ(back.GetNetworkCount() > 0, scan.GetChannelCount() > 0) << where;
    // Nothing was read and nothing was expected, and there is no network 0 to hand to the second
    // write.
    if (back.GetNetworkCount() == 0) {
        return;
    }
    // A file of one network reads back as a list of one, so its network is number 0 here whatever
    // its number in the scan was.
    const sExportResult again =
        ExportContent(format, back, format.scope == eFileScope::Scan ? nullptr : back.GetNetwork(0), settings);
    ASSERT_TRUE(again.content) << where << ": " << again.refusal;
    EXPECT_EQ(WithoutMadeLines(*again.content), WithoutMadeLines(*first.content)) << where;
}

struct sFixture {
    const char* file;
    unsigned codePage;
};

// The ".reg" fixtures are the viewer's registry, not FireDTV lists: ReadRegFile and
// ImportViewerScan turn them into the scan, and the readers under test only see what the formats
// write from it.
TEST(ListReaders, EveryScanFixtureWrittenReadAndWrittenAgainGivesTheSameBytes)
{
    const sFixture fixtures[] = {
        {"cable-one-network.reg", 1252}, {"cable-two-networks.reg", 1252},
        {"hostile-agreement.reg", 1252}, {"negative-id.reg", 1252},
        {"antenna.reg", 1252},           {"undefined.reg", 1252},
        {"unknown.reg", 1252},           {"japanese.reg", 932},
    };
    unsigned compared = 0;
    for (const sFixture& fixture : fixtures) {
        const sTextCodec codec{fixture.codePage};
        // A machine may lack a code page, 932 for instance; its fixture is then left out instead
        // of failing the test.
        if (!CodePageAvailable(codec)) {
            continue;
        }
        const std::optional<std::string> bytes = ReadWholeFile(std::string(E2E_TESTDATA_DIR) + "/" + fixture.file);
        ASSERT_TRUE(bytes) << fixture.file;
        cMemoryKeySource keys;
        sRegFileError error;
        ASSERT_TRUE(ReadRegFile(*bytes, codec, keys, error)) << fixture.file;
        cChannelList scan;
        ImportViewerScan(scan, keys);
        for (const char* format : kFormats) {
            // A format of scan scope writes one table of all networks and runs once per fixture;
            // the others write a file per network and run once for each.
            if (WindowFormat(format).scope == eFileScope::Scan) {
                ExpectRoundTrip(format, scan, nullptr, CodecLeadBytes(codec), std::string(fixture.file) + " " + format);
                ++compared;
                continue;
            }
            for (unsigned n = 0; n < scan.GetNetworkCount(); ++n) {
                ExpectRoundTrip(format, scan, scan.GetNetwork(n), CodecLeadBytes(codec),
                                std::string(fixture.file) + " " + format + " network " + std::to_string(n));
                ++compared;
            }
        }
    }
    // Keeps the test from passing with hardly anything done, as when code pages are missing or
    // fixtures import without networks. It counts the combinations tried, including those where
    // the format refuses the scan.
    EXPECT_GT(compared, 20u);
}

// A scan whose settings change in the ways the ".TPL" writes only where they
// change: modulation codes without a name (0, 1, 9) after each other and
// after named ones, a symbol rate of 0, values of another unit's remainder.
TEST(ListReaders, SettingsWrittenOnlyWhereTheyChangeReadBackTheSame)
{
    cChannelList scan;
    // The order of the rows matters, since each is written against the one before it. Modulation 0
    // follows the nameless 9 in the second row and the named 4 (64QAM) in the fourth; the symbol
    // rate goes from 6900000 to 0 and on to 6875000. Some values do not divide evenly: 6900400
    // leaves 400 at a unit of 1000, and 8000001 leaves 1 at a unit of 1000000.
    const struct {
        int32_t frequency;
        uint8_t modulation;
        int32_t symbolRate;
        int32_t bandwidth;
    } streams[] = {
        {330000000, 9, 6900000, 8000000},  {338000000, 0, 6900000, 8000000},  {346000000, 4, 0, 7000000},
        {354000000, 0, 6875000, 0},        {362000000, 1, 6875000, 0},        {370000000, 6, 6900000, -8000000},
        {-16, 7, 6900000, 8000000},        {378000000, 7, 6900400, 8000000},  {386000000, 7, 6900000, 8000001},
        {394000000, 7, 6900000, -8000000}, {402000000, 7, 6900000, -8000001}, {410000000, 7, 0, 0},
        {418000000, 7, 999, 999999},
    };
    int32_t number = 1;
    for (const auto& stream : streams) {
        // The two flags run through all their combinations: channel 1 has neither, 2 the first, 3
        // the second and 6 both. Every channel gets the same network id and name, so writing
        // network 0 below covers all rows.
        scan.AddChannel(1234, "Kabel Net", kAirModeCable, stream.frequency, stream.modulation, stream.symbolRate,
                        stream.bandwidth, "C" + std::to_string(number), number, number % 2 == 0, number % 3 == 0);
        ++number;
    }
    for (const char* format : kFormats) {
        ExpectRoundTrip(format, scan, WindowFormat(format).scope == eFileScope::Scan ? nullptr : scan.GetNetwork(0),
                        sAnsiCodePage{}, format);
    }
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text. With "\n" turned into "\r\n" it would otherwise
    // find the new "\n" again and never end. An empty `from` is not allowed, as it is found at
    // every position.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// The value of the ".ini"'s "1=" line: the name of the file it was written to.
std::string IniListName(const std::string& text)
{
    // The first match is the one in [SATTYPE], which stands before the numbered entries of [DVB].
    // The 4 skips "\r\n1=", so "\r\n1=5999\r\n" gives "5999". The text must already have CR LF
    // line ends and hold such a line.
    const std::size_t at = text.find("\r\n1=");
    return text.substr(at + 4, text.find('\r', at + 4) - at - 4);
}

TEST(ListReaders, EveryGoldenFileReadAndWrittenAgainGivesItsOwnBytes)
{
    const struct {
        const char* file;
        const char* format;
        unsigned codePage;
    } goldens[] = {
        {"golden/kabel-net.tpl", "tpl", 1252},
        {"golden/kabel-net.reg", "reg", 1252},
        {"golden/x-minus5.reg", "reg", 1252},
        {"golden/kabel-net-5999.ini", "ini", 1252},
        {"golden/regio.ini", "ini", 1252},
        {"golden/two-networks.csv", "csv", 1252},
        {"golden/hostile/hostile.tpl", "tpl", 1252},
        {"golden/hostile/hostile.reg", "reg", 1252},
        {"golden/hostile/5999.ini", "ini", 1252},
        {"golden/hostile/hostile.csv", "csv", 1252},
        {"golden/hostile/big.tpl", "tpl", 1252},
        {"golden/hostile/big.ini", "ini", 1252},
        {"golden/cp932/tokyo.tpl", "tpl", 932},
        {"golden/cp932/tokyo.reg", "reg", 932},
        {"golden/cp932/tokyo-so-yo.ini", "ini", 932},
        {"golden/cp932/japanese.csv", "csv", 932},
    };
    for (const auto& golden : goldens) {
        std::optional<std::string> text = ReadWholeFile(std::string(E2E_TESTDATA_DIR) + "/" + golden.file);
        ASSERT_TRUE(text) << golden.file;
        // The golden files of the window's files are text of LF lines, UTF-8
        // but for the Japanese ones (already in code page 932).
        if (text->find('\r') == std::string::npos) {
            *text = golden.codePage == 932 ? *text : Utf8ToNarrow(sTextCodec{golden.codePage}, *text);
            // Done only for a text without a single CR, so no line can end in "\r\r\n".
            ReplaceAll(*text, "\n", "\r\n");
        }
        // The same day as kDate, in the form the formats write it. The placeholders have to be
        // filled before the read, because the text is afterwards compared whole.
        ReplaceAll(*text, "{DATE}", "4-10-2010");
        ReplaceAll(*text, "{VERSION}", "9.99");
        ReplaceAll(*text, "{CREDIT}", KELVARRO_CREDIT_LINE);
        const sExportFormat& format = WindowFormat(golden.format);
        cChannelList back;
        const sRead read = Read(golden.format, *text, sReadOptions(), back);
        ASSERT_TRUE(read.ok) << golden.file << " line " << read.error.line << ": " << read.error.text;
        // The ".ini" repeats its own file name inside, so the path is built back from the text;
        // for the other three any path will do.
        const std::string path =
            format.fileExtension == std::string("ini") ? "/lists/" + IniListName(*text) + ".ini" : "/lists/x";
        const sExportResult again =
            ExportContent(format, back, format.scope == eFileScope::Scan ? nullptr : back.GetNetwork(0),
                          Settings(path, CodecLeadBytes(sTextCodec{golden.codePage})));
        ASSERT_TRUE(again.content) << golden.file << ": " << again.refusal;
        // Compared in full, with the lines on source and date, unlike the round trips above.
        EXPECT_EQ(*again.content, *text) << golden.file;
    }
    // The unit tests' own golden files.
    for (const auto& [file, format] : {std::pair<const char*, const char*>{"example.TPL", "tpl"},
                                       {"example.reg", "reg"},
                                       {"5999.ini", "ini"},
                                       {"example.csv", "csv"}}) {
        const std::string text = ReadGolden(file);
        cChannelList back;
        ASSERT_TRUE(Read(format, text, sReadOptions(), back).ok) << file;
        const sExportFormat& row = WindowFormat(format);
        // These files have no placeholders, so version and file name are given as they were
        // written, and the lines that tell of the making are left out of the comparison.
        const sExportResult again =
            ExportContent(row, back, row.scope == eFileScope::Scan ? nullptr : back.GetNetwork(0),
                          Settings("/lists/5999.ini", sAnsiCodePage{}, "1.00"));
        ASSERT_TRUE(again.content) << file;
        EXPECT_EQ(WithoutMadeLines(*again.content), WithoutMadeLines(text)) << file;
    }
}

// The model is what Describe gives after a read with NamedAfterFile's options.
struct sGoodCase {
    const char* what;
    const char* format;
    std::string text;
    std::string model;
};

// The name a list gets when it has none of its own: "Kabel BW" in an expected model means that the
// file named no network.
sReadOptions NamedAfterFile()
{
    sReadOptions options;
    options.networkName = "Kabel BW";
    return options;
}

// In a ".csv" row with unquoted commas the first two and the last three fields are fixed, and what
// lies between is the name: "1234,10,Film, Serie,362000000,no,TV" gives channel 10 "Film, Serie".
// The ".reg" and ".ini" cases state no bandwidth and are expected with 8000000.
TEST(ListReaders, ListsAsOtherProgramsAndUsersHaveThem)
{
    // In the ".TPL" a setting holds for the entries after it until it is set again: 330000 at a
    // unit of 1000 becomes 330000000, and 346000 takes the new 256QAM (code 6) but keeps symbol
    // rate 6900000 and bandwidth 8000000. Settings never given stay 0. The network id is 32 bits
    // wide and signed in the model, so 4294967295 reads as -1.
    const sGoodCase cases[] = {
        {"CNO's own list: no header, no channel comments, LF lines", "tpl",
         "[TPTable]\n\nFrequencyUnit: 1000\n\nSymbolrateUnit: 1000\n\nModulation: 64QAM\n\nSymbolrate: 6900\n\n"
         "BandWidth: 8\n\n330000\n338000\n\nModulation: 256qam\n\n346000\n",
         "DVB-C | 0 'Kabel BW' 330000000/4/6900000/8000000 338000000/4/6900000/8000000 346000000/6/6900000/8000000"},
        {"units of Hz and S/s, a comment of a forum user, blanks around", "tpl",
         "// Kabel BW, Stand 2010\r\n  [tptable]  \r\nFrequencyUnit: 1\r\nSymbolrateUnit: 1\r\nSymbolrate : 6875000\r\n"
         "330000000\r\n// nothing of a channel\r\n",
         "DVB-C | 0 'Kabel BW' 330000000/0/6875000/0"},
        {"the header names the network; a channel comment before any entry is a comment", "tpl",
         "// Network : Kabel Net\r\n// Network ID : 4294967295\r\n// 1 - early [TV,FTA]\r\n[TPTable]\r\n362000\r\n"
         "// 5 - A - B [x] [Radio,Encrypted]\r\n// -3 -  [tv,fta]\r\n",
         "DVB-C | -1 'Kabel Net' 362000000/0/0/0 (-3 ) (5 A - B [x] R E)"},
        {"a FireDTV list without header or comments", "reg",
         "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]\r\n"
         "\"473833\"=\"362000,6900\"\r\n\"474000\"=\"-5,6875\"\r\n",
         "DVB-C | 0 'Kabel BW' 362000000/0/6900000/8000000 -5000/0/6875000/8000000"},
        {"a DVBLogic list: a name without an id, no count, more columns", "ini",
         "[SATTYPE]\r\n1=kabel\r\n2=Kabel (Ost)\r\n[DVB]\r\n1=362000,V,6900,,64QAM,extra\r\n2=370000,H,6875\r\n",
         "DVB-C | 0 'Kabel (Ost)' 362000000/4/6900000/8000000 370000000/0/6875000/8000000"},
        {"a DVBLogic list of this program's, other sections passed over", "ini",
         "\r\n[SATTYPE]\r\n1=5999\r\n2=Kabel Net "
         "(1234)\r\n\r\n[Other]\r\nx\r\n[DVB]\r\n0=1\r\n\r\n1=362000,V,6900,,\r\n"
         "; 1 - Alpha [TV,FTA]\r\n",
         "DVB-C | 1234 'Kabel Net' 362000000/0/6900000/8000000 (1 Alpha)"},
        {"a table edited by hand: unquoted commas, blanks, any case, no last line end", "csv",
         "network,id,name,frequency,encrypted,type\r\n1234,10,Film, Serie,362000000,no,TV\r\n\r\n"
         " 1234 , 11 ,A, B, C, 362000000 , YES , Radio\r\n5,1,\"x\"\"y\",-16,no,tv",
         "Unknown | 1234 'Kabel BW' 362000000/0/0/0 (10 Film, Serie) (11 A, B, C R E) | 5 'Kabel BW' -16/0/0/0 "
         "(1 x\"y)"},
        {"a quoted name over two lines", "csv",
         "Network,ID,Name,Frequency,Encrypted,Type\n1,2,\"two\r\nlines, one\",3,no,TV\n",
         "Unknown | 1 'Kabel BW' 3/0/0/0 (2 two\r\nlines, one)"},
    };
    for (const sGoodCase& c : cases) {
        const sRead read = Read(c.format, c.text, NamedAfterFile());
        EXPECT_TRUE(read.ok) << c.what << ": line " << read.error.line << ": " << read.error.text;
        EXPECT_EQ(read.model, c.model) << c.what;
    }
}

TEST(ListReaders, TheOptionsIdBeforeTheFilesAndTheFilesNameBeforeTheOptions)
{
    sReadOptions options = NamedAfterFile();
    options.networkId = 7;
    // Both sides differ from the options here: the file's id 1234 gives way to 7, while its name
    // stays and "Kabel BW" is not used.
    EXPECT_EQ(Read("tpl", "// Network : Kabel Net\n// Network ID : 1234\n[TPTable]\n362000\n", options).model,
              "DVB-C | 7 'Kabel Net' 362000000/0/0/0");
    EXPECT_EQ(Read("ini", "[SATTYPE]\n2=Kabel Net (1234)\n[DVB]\n1=362000,V,6900,,\n", options).model,
              "DVB-C | 7 'Kabel Net' 362000000/0/6900000/8000000");
    // The table has no column for a network's name, so the option's name is used. With id 7 in
    // place of both 1 and 4 the two rows fall into one network, and their equal frequency puts
    // both channels on one transponder.
    EXPECT_EQ(Read("csv", "Network,ID,Name,Frequency,Encrypted,Type\n1,2,x,3,no,TV\n4,5,y,3,no,TV\n", options).model,
              "Unknown | 7 'Kabel BW' 3/0/0/0 (2 x) (5 y)");
}

TEST(ListReaders, AUtf8FileHasItsNamesTurnedIntoTheCodePage)
{
    sReadOptions options;
    // The brackets show in the model which strings were converted and how often: names from the
    // file once each, and nothing else.
    options.nameFromUtf8 = [](const std::string& utf8) { return "<" + utf8 + ">"; };
    // The three bytes of the UTF-8 mark must be gone before the first line is looked at, or its
    // "//" would not be found at the start.
    EXPECT_EQ(
        Read("tpl", "\xEF\xBB\xBF// Network : K\xC3\xB6ln\n[TPTable]\n362000\n// 1 - Caf\xC3\xA9 [TV,FTA]\n", options)
            .model,
        "DVB-C | 0 '<K\xC3\xB6ln>' 362000000/0/0/0 (1 <Caf\xC3\xA9>)");
    // The mark stands before the header here, which still has to be recognised. 'Unknown' has no
    // brackets, because the fallback name does not come from the file.
    EXPECT_EQ(
        Read("csv", "\xEF\xBB\xBFNetwork,ID,Name,Frequency,Encrypted,Type\n1,2,Caf\xC3\xA9,3,no,TV\n", options).model,
        "Unknown | 1 'Unknown' 3/0/0/0 (2 <Caf\xC3\xA9>)");
    // Without the mark the bytes are the code page's, kept as they are.
    EXPECT_EQ(Read("reg",
                   "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]\n"
                   "\"1\"=\"362000,6900\"\n; 1 - Caf\xE9 [TV,FTA]\n",
                   options)
                  .model,
              "DVB-C | 0 'Unknown' 362000000/0/6900000/8000000 (1 Caf\xE9)");
}

// Lines count from 1 and include empty ones; the error is compared word for word.
struct sBadCase {
    const char* format;
    std::string text;
    int line;
    const char* error;
};

TEST(ListReaders, WhatAReaderCannotTakeStopsTheReadAtItsLine)
{
    const char* const kCable = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]\n";
    const std::string csvHeader = "Network,ID,Name,Frequency,Encrypted,Type\n";
    // The limits follow from 32 bits and the unit. For the ".TPL" frequency, 4294967295 / 1000
    // gives 4294967, and at a unit of 1000000 it gives 4294. The ".reg" frequency is signed, so
    // 2147483647 / 1000 gives 2147483. A bandwidth in millions ends at 2147.
    const sBadCase cases[] = {
        {"tpl", "// x\n330000\n", 2, "the line stands before [TPTable], where only comments (//) may stand"},
        {"tpl", "[TPTable]\n\n4294968\n", 3, "the frequency \"4294968\" is not a number from 0 to 4294967"},
        {"tpl", "[TPTable]\nFrequencyUnit: 1000000\n4295\n", 3,
         "the frequency \"4295\" is not a number from 0 to 4294"},
        {"tpl", "[TPTable]\n330 000\n", 2, "the frequency \"330 000\" is not a number from 0 to 4294967"},
        {"tpl", "[TPTable]\nModulation: QPSK\n", 2,
         "the modulation \"QPSK\" is none of 16QAM, 32QAM, 64QAM, 128QAM and 256QAM"},
        {"tpl", "[TPTable]\nBandWidth: 2148\n", 2, "the bandwidth \"2148\" is not a number from -2147 to 2147"},
        {"tpl", "[TPTable]\nSymbolrate: -1\n", 2, "the symbol rate \"-1\" is not a number from 0 to 4294967"},
        {"tpl", "[TPTable]\nFrequencyUnit: 0\n", 2, "the unit \"0\" is not a number from 1 to 4294967295"},
        {"tpl", "[TPTable]\nPolarity: H\n", 2,
         "the line is neither a frequency, a setting (Modulation:, Symbolrate:, BandWidth:, FrequencyUnit:, "
         "SymbolrateUnit:) nor a comment (//)"},
        {"tpl", "[TPTable]\n330000\n[Other]\n", 3, "the list has a second section: only [TPTable] is read"},
        {"tpl", "// Network ID : 12a\n", 1, "the network id \"12a\" is not a number from 0 to 4294967295"},
        {"reg", "\"1\"=\"2,3\"\n", 1,
         "the file does not begin as a registry file does (Windows Registry Editor Version 5.00)"},
        {"reg", "REGEDIT4\n\"1\"=\"2,3\"\n", 2,
         "the value stands before the key "
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]"},
        {"reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee]\n", 2,
         "the key is not FireDTV's list of cable transponders "
         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]"},
        {"reg", std::string("REGEDIT4\n") + kCable + "\"1\"=dword:00000001\n", 3,
         "the line is neither a key ([...]), a value \"name\"=\"kHz,kS/s\" nor a comment (;)"},
        {"reg", std::string("REGEDIT4\n") + kCable + "\"1\"=\"362000\"\n", 3, "the entry has no symbol rate"},
        {"reg", std::string("REGEDIT4\n") + kCable + "\"1\"=\"2147484,6900\"\n", 3,
         "the frequency \"2147484\" is not a number from -2147483 to 2147483"},
        {"ini", "1=362000,V,6900,,\n", 1, "the line stands before the first section ([SATTYPE], [DVB])"},
        {"ini", "[DVB]\nnothing\n", 2, "the line is neither a section ([DVB]), a KEY=value nor a comment (;)"},
        {"ini", "[DVB]\nx=362000,V,6900\n", 2, "the key \"x\" of [DVB] is not an entry's number"},
        {"ini", "[DVB]\n1=362000,V,6900,,64APSK\n", 2,
         "the modulation \"64APSK\" is none of 16QAM, 32QAM, 64QAM, 128QAM and 256QAM"},
        {"ini", "[DVB]\n1=,V,6900\n", 2, "the frequency \"\" is not a number from 0 to 4294967"},
        {"csv", "Network;ID;Name\n", 1,
         "the table does not begin with its header Network,ID,Name,Frequency,Encrypted,Type"},
        {"csv", csvHeader + "1,2,x,3,no\n", 2, "the row has fewer fields than the header's six"},
        {"csv", csvHeader + "1,2,x,4294967296,no,TV\n", 2,
         "the frequency \"4294967296\" is not a number from -2147483648 to 2147483647"},
        {"csv", csvHeader + "\n1,2,x,3,maybe,TV\n", 3,
         "the last two fields are not Encrypted (yes or no) and Type (TV or radio)"},
        {"csv", csvHeader + "1,2,\"x\"y,3,no,TV\n", 2, "text follows the closing double quote of field 3"},
        {"csv", csvHeader + "1,2,\"x\n\n", 2, "the double quote that opens field 3 is never closed"},
        {"csv", csvHeader + "1,2,\"x\ny\",3,no,TV\n1,2,x\n", 4, "the row has fewer fields than the header's six"},
    };
    for (const sBadCase& c : cases) {
        // A new list for each case, so that the check for emptiness below speaks of this read
        // alone.
        cChannelList list;
        const sRead read = Read(c.format, c.text + "", sReadOptions(), list);
        EXPECT_FALSE(read.ok) << c.format << " " << c.text;
        EXPECT_EQ(read.error.line, c.line) << c.text;
        EXPECT_EQ(read.error.text, c.error) << c.text;
        // Matters where good entries come before the fault: "330000" is taken before the second
        // section "[Other]" stops the read, and must not remain.
        EXPECT_EQ(list.GetNetworkCount(), 0u) << "a failed read leaves the list empty: " << c.text;
    }
}

TEST(ListReaders, AFileOfNoEntriesGivesAnEmptyList)
{
    // The ".csv" is not among these; its empty table is the header alone, read further down.
    for (const char* format : {"tpl", "reg", "ini"}) {
        EXPECT_EQ(Read(format, "").model, "Unknown") << format;
    }
    // A network named in the header does not make a network by itself; without an entry the list
    // stays empty.
    EXPECT_EQ(Read("tpl", "\r\n// Network : Kabel\r\n[TPTable]\r\n").model, "Unknown");
    EXPECT_EQ(Read("csv", "Network,ID,Name,Frequency,Encrypted,Type\r\n").model, "Unknown");
}

} // namespace
