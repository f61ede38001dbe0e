// The table of formats: names and aliases in any case, the window's dialog
// rows, and the one policy of refusals and of which transponders are written.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "channellist/formats/exportformats.h"
#include "channellist/scantexts.h"

namespace {

// Only a whole name matches: no prefix ("tp"), no longer word ("tplx") and no trailing blank
// ("dvbv5 "). FindExportFormat answers an unknown name with null, while ExportFormat throws.
TEST(ExportFormats, NamesAndAliasesInAnyCase)
{
    const struct {
        const char* asked;
        const char* found; // nullptr: none
    } cases[] = {
        {"tpl", "tpl"},
        {"TPL", "tpl"},
        {"Reg", "reg"},
        {"DVBV5", "dvbv5"},
        {"dvbv5-CHANNELS", "dvbv5-channels"},
        {"CHANNEL", "channels"},
        {"channel", "channels"},
        {"Channels", "channels"},
        {"", nullptr},
        {"tp", nullptr},
        {"tplx", nullptr},
        {"dvbv5 ", nullptr},
        {"xml", nullptr},
    };
    for (const auto& c : cases) {
        const sExportFormat* format = FindExportFormat(c.asked);
        if (c.found == nullptr) {
            EXPECT_EQ(format, nullptr) << c.asked;
        } else {
            // ASSERT, not EXPECT, because the next line dereferences the pointer.
            ASSERT_NE(format, nullptr) << c.asked;
            EXPECT_STREQ(format->name, c.found) << c.asked;
        }
    }
    EXPECT_THROW(ExportFormat("xml"), std::logic_error);
}

TEST(ExportFormats, EveryNameIsOneFormatsAndTheWindowsRowsAreComplete)
{
    // Holds names and aliases of all formats in lower case. Since lookup ignores case, two formats
    // whose names differ only in case would clash, and the failed insert below shows it.
    std::set<std::string> names;
    std::set<std::string> windowFormats;
    for (const sExportFormat& format : ExportFormats()) {
        std::vector<const char*> all(format.aliases);
        all.push_back(format.name);
        for (const char* name : all) {
            std::string folded(name);
            for (char& c : folded) {
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values other than EOF, which a signed char can hold.
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            EXPECT_TRUE(names.insert(folded).second) << name << " names two formats";
            // Compares addresses: the lookup must return the row of the table itself, not merely
            // one of equal content.
            EXPECT_EQ(FindExportFormat(name), &format) << name;
        }
        EXPECT_NE(std::string(format.description), "");
        EXPECT_NE(format.write, nullptr) << format.name;
        EXPECT_TRUE(format.CarriesValue(eValue::Frequency)) << format.name;
        // --output-dir names a file by its extension, or puts it into the collection's tree.
        EXPECT_EQ(format.fileExtension == nullptr, format.dirNaming == eDirNaming::Collection) << format.name;
        // A dialog filter marks a row as one the window offers; such a row must also propose a
        // file name, and a row without a filter must not.
        if (format.dialogFilter != nullptr) {
            windowFormats.insert(format.name);
            // The filter's pattern is the default extension's.
            const std::string filter = format.dialogFilter;
            // The part from the bar on must be the pattern of the extension, "|*.reg" for "reg". A
            // filter without a bar makes substr throw, which fails the test as well.
            EXPECT_EQ(filter.substr(filter.find('|')), std::string("|*.") + format.dialogExtension);
            EXPECT_NE(format.proposedName, eProposedName::None);
        } else {
            EXPECT_EQ(format.proposedName, eProposedName::None);
        }
    }
    // The set checks which formats have dialog rows, not their order; the name lists below check
    // the order.
    EXPECT_EQ(windowFormats, (std::set<std::string>{"tpl", "reg", "ini", "csv"}));
    EXPECT_EQ(ExportFormatNames(), "tpl, reg, ini, csv, dvbv5, dvbv5-channels, channels, kaffeine, vdr, zap");
    EXPECT_EQ(ChannelFilterFormatNames(), "csv, dvbv5-channels, vdr and zap");
    // The window's table is the first rows of every format's, the same rows.
    EXPECT_EQ(FormatNames(WindowFormats()), "tpl, reg, ini, csv");
    // Both tables must hand out the same row objects, so that a format found by way of either has
    // one address.
    for (const sExportFormat& format : WindowFormats()) {
        EXPECT_EQ(FindExportFormat(format.name), &format) << format.name;
        EXPECT_EQ(&WindowFormat(format.name), &format) << format.name;
    }
    EXPECT_THROW(WindowFormat("dvbv5"), std::logic_error);
}

// A scan of `transponders` transponders in network 1234, one channel each.
void AddNetwork(cChannelList& scan, uint8_t airMode, unsigned transponders, int32_t id = 1234)
{
    // Steps of 1 MHz from 100 MHz give every channel a transponder of its own, so 151 calls make
    // 151 transponders. Channel names count from C0, channel numbers from 1.
    for (unsigned i = 0; i < transponders; ++i) {
        scan.AddChannel(id, "Kabel Net", airMode, static_cast<int32_t>(100000000 + i * 1000000), 4, 6900000, 8000000,
                        "C" + std::to_string(i), static_cast<int32_t>(i + 1), false, false);
    }
}

// Checks three answers against each other for each case: whether the format is offered for the
// scan's air mode, the reason for a refusal, and what the export itself returns.
TEST(ExportFormats, RefusalsAsTheWindowGivesThem)
{
    const std::string tooMany =
        "The network Kabel Net has 151 transponders, but a FireDTV transponderlist holds at most 150 transponders."
        "\rNo file was written.";
    const std::string cableOnly = "Transponder lists are made from cable (DVB-C) scans only; this scan is ";
    // Being offered and being refused are separate: "reg" with 151 transponders is offered, since
    // that depends on the format and air mode alone, but refused once the network is counted. The
    // cases of 150 and 151 mark the limit on both sides. "reg" for an antenna scan of 151 expects
    // the antenna text, so the air mode is judged before the count. Air mode 3 is cable, 0
    // antenna, and 1 stands for a scan that is neither.
    const struct {
        const char* format;
        uint8_t airMode;
        unsigned transponders;
        bool offered;
        const char* refusal; // nullptr: none; "": the scan's own text below
    } cases[] = {
        {"tpl", 3, 151, true, nullptr},
        {"reg", 3, 150, true, nullptr},
        {"reg", 3, 151, true, ""},
        {"ini", 3, 151, true, nullptr},
        {"csv", 3, 151, true, nullptr},
        {"tpl", 0, 1, false, kAntennaScanText},
        {"reg", 0, 151, false, kAntennaScanText},
        {"csv", 0, 1, true, nullptr},
        {"dvbv5", 0, 1, true, nullptr},
        {"channels", 3, 200, true, nullptr},
        {"ini", 1, 1, false, "cable"},
        {"dvbv5", 1, 1, false, "tuning"},
        {"csv", 1, 1, true, nullptr},
        {"kaffeine", 0, 1, true, nullptr},
        {"kaffeine", 3, 200, true, nullptr},
        {"kaffeine", 1, 1, false, "tuning"},
    };
    for (const auto& c : cases) {
        cChannelList scan;
        AddNetwork(scan, c.airMode, c.transponders);
        const sExportFormat& format = ExportFormat(c.format);
        const std::string what =
            std::string(c.format) + " " + std::to_string(c.airMode) + " " + std::to_string(c.transponders);
        EXPECT_EQ(ExportOffered(format, scan.GetAirMode()), c.offered) << what;
        const std::optional<std::string> refusal = ExportRefusal(format, scan, scan.GetNetwork(0));
        sExportSettings settings;
        // The export must apply the policy itself, so that a caller who skips ExportRefusal gets
        // the same text and no content.
        const sExportResult result = ExportContent(format, scan, scan.GetNetwork(0), settings);
        if (c.refusal == nullptr) {
            EXPECT_FALSE(refusal) << what << ": " << refusal.value_or("");
            EXPECT_TRUE(result.content) << what;
            continue;
        }
        // The words "", "cable" and "tuning" in the cases stand for texts put together here, two
        // of which need the scan's source name. Any other text is expected as it stands. The
        // conversion to std::string makes the comparison one of characters, not of addresses.
        const std::string expected = std::string(c.refusal) == ""         ? tooMany
                                     : std::string(c.refusal) == "cable"  ? cableOnly + scan.GetSourceName() + "."
                                     : std::string(c.refusal) == "tuning" ? "Tuning files are made from cable (DVB-C) "
                                                                            "and antenna (DVB-T) scans only; this "
                                                                            "scan is " +
                                                                                std::string(scan.GetSourceName()) + "."
                                                                          : c.refusal;
        EXPECT_EQ(refusal.value_or(""), expected) << what;
        EXPECT_FALSE(result.content) << what;
        EXPECT_EQ(result.refusal, expected) << what;
    }
}

TEST(ExportFormats, WindowFormatsWriteEveryTransponderTuningFilesOnlyTunableOnes)
{
    // Network 1234 gets two tunable transponders and two that are not: one at frequency 0 and one
    // with symbol rate 0. Network 77 gets a single one with a negative frequency, so nothing in it
    // can be tuned to.
    cChannelList scan;
    AddNetwork(scan, 3, 2);
    scan.AddChannel(1234, "Kabel Net", 3, 0, 4, 6900000, 8000000, "Zero", 10, false, false);
    scan.AddChannel(1234, "Kabel Net", 3, 400000000, 4, 0, 8000000, "NoRate", 11, false, true);
    scan.AddChannel(77, "Other", 3, -5, 4, 6900000, 8000000, "Below", 12, false, false);
    sExportSettings settings;
    settings.version = "1.00";
    settings.date = {4, 10, 2010};
    cNetwork* network = scan.GetNetwork(0);
    // The rest of the test relies on index 0 being network 1234, so it stops here if the order of
    // networks differs.
    ASSERT_EQ(network->GetNetworkId(), 1234);
    for (const char* name : {"tpl", "reg", "ini", "csv"}) {
        const sExportResult result = ExportContent(ExportFormat(name), scan, network, settings);
        ASSERT_TRUE(result.content) << name;
        EXPECT_TRUE(result.leftOut.empty()) << name;
        EXPECT_NE(result.content->find("NoRate"), std::string::npos) << name;
        EXPECT_NE(result.content->find("Zero"), std::string::npos) << name;
    }
    // The transponder without a symbol rate is written too; its 400000000 Hz appear in kHz with a
    // decimal comma.
    EXPECT_NE(ExportContent(ExportFormat("reg"), scan, network, settings).content->find("\"481833\"=\"400000,0\"\r\n"),
              std::string::npos);
    for (const char* name : {"dvbv5", "dvbv5-channels", "channels"}) {
        const sExportResult result = ExportContent(ExportFormat(name), scan, network, settings);
        ASSERT_TRUE(result.content) << name;
        // The transponder left out must not show up in the text, and the header's count of 2
        // covers only those written, not the four of the network.
        EXPECT_EQ(result.content->find("400000000"), std::string::npos) << name;
        EXPECT_NE(result.content->find("# Network ID 1234, 2 transponders, "), std::string::npos) << name;
        // The other network's transponder is not this file's.
        ASSERT_EQ(result.leftOut.size(), 2u) << name;
        // Reported as they were in the scan, so that a caller can name the transponder and see
        // which value was missing.
        EXPECT_EQ(result.leftOut[0].frequency, 0);
        EXPECT_EQ(result.leftOut[1].frequency, 400000000);
        EXPECT_EQ(result.leftOut[1].symbolRate, 0);
    }
    // Kaffeine's section under the name it is given, of the tunable transponders.
    settings.sectionName = "dvb-c/xx-Kabel_Net";
    const sExportResult section = ExportContent(ExportFormat("kaffeine"), scan, network, settings);
    // The whole section is compared, so an extra line would fail too. Modulation code 4 appears as
    // QAM64, and no channel name is written.
    EXPECT_EQ(section.content,
              "[dvb-c/xx-Kabel_Net]\nC 100000000 6900000 NONE QAM64\nC 101000000 6900000 NONE QAM64\n");
    EXPECT_EQ(section.leftOut.size(), 2u);
    // The tuning files' names and version go through the conversion to UTF-8;
    // the window's formats keep the code page.
    settings.toUtf8 = [](const std::string& text) { return "<" + text + ">"; };
    const std::string channels = *ExportContent(ExportFormat("dvbv5-channels"), scan, network, settings).content;
    // rfind with position 0 matches only at the start of the text, so this asks whether the file
    // begins with the converted network name.
    EXPECT_EQ(channels.rfind("# <Kabel Net>\n", 0), 0u);
    EXPECT_NE(channels.find("Kelvarro v<1.00>"), std::string::npos);
    EXPECT_NE(channels.find("\n[<C1>]\n"), std::string::npos);
    // No bracket at all means that no text of this format went through the conversion.
    EXPECT_EQ(ExportContent(ExportFormat("tpl"), scan, network, settings).content->find('<'), std::string::npos);
    // With every transponder left out there is no content but a refusal, instead of a file with
    // only a header.
    const sExportResult none = ExportContent(ExportFormat("dvbv5"), scan, scan.GetNetwork(1), settings);
    EXPECT_FALSE(none.content);
    EXPECT_EQ(none.refusal, "the network 77 has no transponder that can be tuned to.");
}

TEST(ExportFormats, ProposedNamesAndTheIniAfterItsFile)
{
    cChannelList scan;
    // The negative network id tests how ids are printed: as unsigned 32-bit numbers, so -5 becomes
    // 4294967296 - 5 = 4294967291.
    scan.AddChannel(-5, "Kabel Net", 3, 362000000, 4, 6900000, 8000000, "A", 1, false, false);
    // The members stand in the order day, month, year, so this is 4 October 2010, "20101004" in
    // the names below.
    const sLocalDate day{4, 10, 2010};
    EXPECT_EQ(ProposedFileName(ExportFormat("reg"), *scan.GetNetwork(0), day), "Kabel Net_4294967291_20101004");
    EXPECT_EQ(ProposedFileName(ExportFormat("csv"), *scan.GetNetwork(0), day), "Kabel Net_4294967291_20101004");
    EXPECT_EQ(ProposedFileName(ExportFormat("ini"), *scan.GetNetwork(0), day), kDvbLogicProposedName);
    // This format proposes a name of its own kind: an empty one, which leaves the choice to the
    // user.
    EXPECT_EQ(ProposedFileName(ExportFormat("tpl"), *scan.GetNetwork(0), day), "");
    sExportSettings settings;
    // Without a path the list bears the proposed name; with one, the base name of the file without
    // folder and extension.
    EXPECT_NE(ExportContent(ExportFormat("ini"), scan, scan.GetNetwork(0), settings).content->find("\r\n1=5999\r\n"),
              std::string::npos);
    settings.path = "C:\\lists\\Kabel.ini";
    EXPECT_NE(ExportContent(ExportFormat("ini"), scan, scan.GetNetwork(0), settings).content->find("\r\n1=Kabel\r\n"),
              std::string::npos);
}

// The table of docs/cli.md of what each format carries is the one the table
// of formats makes (between its two marker lines).
TEST(ExportFormats, TheDocumentationsTableOfWhatEachFormatCarriesIsTheTables)
{
    // Opened as binary so that line ends arrive unchanged; the comparison below is byte for byte,
    // and the begin marker includes its line feed.
    std::ifstream file(DOCS_DIR "/cli.md", std::ios::binary);
    ASSERT_TRUE(file) << DOCS_DIR "/cli.md";
    std::stringstream text;
    text << file.rdbuf();
    const std::string doc = text.str();
    const std::string begin = "<!-- carried values: begin -->\n";
    const std::string end = "<!-- carried values: end -->";
    const std::size_t from = doc.find(begin);
    const std::size_t to = doc.find(end);
    // Both markers must be found before their positions are used in the arithmetic below.
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // The table starts right after the begin marker's line feed and runs up to the end marker, its
    // own last line feed included. A change to what a format carries therefore needs the same
    // change in the document.
    EXPECT_EQ(doc.substr(from + begin.size(), to - from - begin.size()), CarriedValuesTable(ExportFormats()));
    // What the rows say, in a few cells that matter.
    EXPECT_TRUE(ExportFormat("tpl").CarriesValue(eValue::Bandwidth));
    // These cells are checked by hand because the comparison above only shows that document and
    // table agree, not that either is right.
    EXPECT_FALSE(ExportFormat("reg").CarriesValue(eValue::Modulation));
    EXPECT_FALSE(ExportFormat("csv").CarriesValue(eValue::NetworkName));
    EXPECT_TRUE(ExportFormat("dvbv5-channels").CarriesValue(eValue::NetworkId));
    EXPECT_FALSE(ExportFormat("dvbv5").CarriesValue(eValue::ChannelName));
}

} // namespace
