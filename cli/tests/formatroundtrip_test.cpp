// The round trips of the table of formats: every row with a writer and a
// reader, every scan fixture, every network the row is offered for. Written
// in the row's format and read back by the row's reader, a network gives
// again each value the row says it carries (sExportFormat::carries), value
// by value, and the model's unknown for each value it does not carry; and
// the file read back and written again is the file's own bytes, apart from
// the header lines that say when, where from and by which version it was
// made. The test walks the table: a new row with a reader is tested as it
// lands. A row refuses a scan by its own policy (ExportRefusal,
// ExportContent), never by a list here.
//
// The scan fixtures are every file of the fixture folders that the program
// reads into a cable or antenna scan with a transponder: the Viewer's
// registry exports (read as the command line's --reg reads them) and the
// tuning files of the model's tests (read by the row of the format their
// content shows, when that row has a reader).
//
// Names: a network or channel name that comes back otherwise than the scan
// had it is one the format cannot hold as it stands (a VDR name with ':', two
// channels of one name in a dvbv5 channel file, a Kaffeine section named
// after a file): it passes when the file written again from what was read is
// the file written from the scan, byte for byte apart from the header lines,
// so that the change is the writer's spelling and not the reader's loss. A
// number or a flag must come back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "channellist/formats/detect.h"
#include "channellist/formats/exportformats.h"
#include "channellist/formats/inputformats.h"
#include "channellist/formats/readinput.h"
#include "channellist/formats/tuningfilereader.h"
#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/regfile.h"
#include "channellist/viewer/textcodec.h"
#include "channellist/viewer/viewerimport.h"
#include "cli/outputnames.h"
#include "testing/support/files.h"

namespace {

using testsupport::ReadWholeFile;

const sTextCodec kCodec{1252}; // the names as a run on Linux reads them

// A scan fixture: the file's name and the scan read from it.
struct sScanFixture {
    std::string name;
    std::unique_ptr<cChannelList> scan;
};

// The scan of a file read by its content, as kelvarro-cli --input reads it
// (the Viewer's registry export as --reg reads it); nullptr with `why` for
// a file that is no cable or antenna scan.
std::unique_ptr<cChannelList> ReadScan(const std::string& bytes, const std::string& name, std::string& why)
{
    auto scan = std::make_unique<cChannelList>();
    sInputRequest request;
    request.name = name;
    request.program = "the test";
    request.options.nameFromUtf8 = [](const std::string& utf8) { return Utf8ToNarrow(kCodec, utf8); };
    request.readViewerExport = [&why](cByteSource& file, cChannelList& list, sTuningReadMessage&) {
        cRegFileKeys keys;
        sRegFileReport report;
        sRegFileError error;
        try {
            if (!ReadRegFile(file, sRegFileOptions{kCodec, eRegistryView::kEither}, keys, report, error) ||
                !ImportViewerScan(list, keys)) {
                why = "no scan of the Viewer " + error.text;
                return false;
            }
        } catch (const std::exception& failure) {
            why = failure.what();
            return false;
        }
        return true;
    };
    cMemoryByteSource source(bytes);
    const sInputResult result = ReadInput(source, request, *scan);
    if (result.outcome != eInputOutcome::Read) {
        if (why.empty()) {
            why = result.outcome == eInputOutcome::Refused ? result.refusal : result.error.text;
        }
        return nullptr;
    }
    if (scan->GetAirMode() != kAirModeCable && scan->GetAirMode() != kAirModeAntenna) {
        why = "neither a cable nor an antenna scan";
        return nullptr;
    }
    return scan;
}

// The scans of the files, by file name (the path's last `parts` parts).
std::vector<sScanFixture> ScansOf(std::vector<std::string> paths, int parts, bool tell)
{
    std::sort(paths.begin(), paths.end());
    std::vector<sScanFixture> fixtures;
    for (const std::string& path : paths) {
        std::string why;
        std::size_t cut = path.size();
        for (int part = 0; part < parts && cut != std::string::npos && cut > 0; ++part) {
            cut = path.rfind('/', cut - 1);
        }
        const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
        std::unique_ptr<cChannelList> scan = ReadScan(ReadWholeFile(path).value_or(""), name, why);
        if (scan) {
            fixtures.push_back({name, std::move(scan)});
        } else if (tell) {
            std::cout << "not a scan fixture: " << path << " (" << why << ")\n";
        }
    }
    return fixtures;
}

// The regular files of the folders (and their sub-folders with `deep`).
std::vector<std::string> FilesOf(const std::vector<std::string>& folders, bool deep)
{
    std::vector<std::string> paths;
    for (const std::string& folder : folders) {
        const auto add = [&paths](const std::filesystem::directory_entry& entry) {
            if (entry.is_regular_file()) {
                paths.push_back(entry.path().generic_string());
            }
        };
        if (deep) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
                add(entry);
            }
        } else {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                add(entry);
            }
        }
    }
    return paths;
}

// Every scan fixture of the folders, by file name.
std::vector<sScanFixture> ScanFixtures()
{
    return ScansOf(FilesOf({VIEWER_TESTDATA_DIR, E2E_TESTDATA_DIR, DEMO_DIR, CHANNELLIST_TESTDATA_DIR}, false), 1,
                   true);
}

// The settings of a run of the command line; `again` those of a later run
// over the file read back (another date, version and source).
sExportSettings Settings(bool again)
{
    sExportSettings settings;
    settings.version = again ? "2.00" : "1.00";
    settings.date = again ? sLocalDate{5, 1, 2027} : sLocalDate{4, 10, 2010};
    settings.toUtf8 = [](const std::string& text) { return NarrowToUtf8(kCodec, text); };
    settings.source = again ? "dvbv5 file back" : "";
    return settings;
}

// The file of the row for the network (nullptr: the whole scan), or its refusal.
sExportResult Write(const sExportFormat& format, cChannelList& scan, cNetwork* network, bool again)
{
    sExportSettings settings = Settings(again);
    if (network != nullptr) {
        settings.sectionName = CollectionName(scan.GetAirMode() == kAirModeCable, "xx", network->GetName(),
                                              network->GetNetworkId(), false, sAnsiCodePage{});
    }
    return ExportContent(format, scan, network, settings);
}

// The header lines that say when, where from, by which version and of what
// scan a file was made: those naming the date, the source and the program
// ("Generated", "Last updated", "Source", "created", " from ") or the scan's
// counts of TV and radio channels ("radio channels", "Number of").
bool MadeWhenOrWhere(const std::string& line)
{
    const char* const words[] = {"Generated", "generated", "Source",         "source",   "Last updated",
                                 "created",   " from ",    "radio channels", "Number of"};
    for (const char* word : words) {
        if (line.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string WithoutMadeLines(const std::string& text)
{
    std::string kept;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        if (!MadeWhenOrWhere(line)) {
            kept += line;
        }
        start = end;
    }
    return kept;
}

// A value of the model, as text for a message; none where the model holds
// no such value (a PID: the Viewer's scan has none).
using ValueText = std::optional<std::string>;

bool ChannelValue(eValue value)
{
    return value == eValue::ChannelName || value == eValue::ChannelNumber || value == eValue::Radio ||
           value == eValue::Encrypted || value == eValue::ServiceId;
}

// "T2 hp 3 lp 1 m 3 t 4 g 3 h 1 plp 0": the system and the codes of the parameters.
std::string AntennaText(const sAntennaParameters& antenna)
{
    const auto code = [](auto value) { return std::to_string(static_cast<unsigned>(value)); };
    return std::string(antenna.system == eAntennaSystem::DvbT2 ? "T2" : "T") + " hp " + code(antenna.codeRateHigh) +
           " lp " + code(antenna.codeRateLow) + " m " + code(antenna.modulation) + " t " +
           code(antenna.transmissionMode) + " g " + code(antenna.guardInterval) + " h " + code(antenna.hierarchy) +
           " plp " + std::to_string(antenna.streamId);
}

ValueText TransponderValue(eValue value, const cTransportStream& stream)
{
    switch (value) {
    case eValue::Frequency: return std::to_string(stream.GetFrequency());
    case eValue::SymbolRate: return std::to_string(stream.GetSymbolRate());
    case eValue::Modulation: return std::to_string(stream.GetModulation());
    case eValue::Bandwidth: return std::to_string(stream.GetBandwidth());
    case eValue::AntennaParameters: return AntennaText(stream.GetAntennaParameters());
    default: break;
    }
    ADD_FAILURE() << "the test knows no transponder value \"" << ValueName(value) << "\" of the model";
    return std::nullopt;
}

ValueText ChannelValueOf(eValue value, const cChannel& channel)
{
    switch (value) {
    case eValue::ChannelName: return channel.GetName();
    case eValue::ChannelNumber: return std::to_string(channel.GetChannelNumber());
    case eValue::Radio: return channel.IsRadio() ? "radio" : "TV";
    case eValue::Encrypted: return channel.IsScrambled() ? "encrypted" : "free";
    case eValue::ServiceId: return std::nullopt; // the model keeps no service id
    default: break;
    }
    ADD_FAILURE() << "the test knows no channel value \"" << ValueName(value) << "\" of the model";
    return std::nullopt;
}

// Whether `read` is the model's unknown for a value the row does not carry.
bool IsUnknown(eValue value, const std::string& read, int8_t readAirMode)
{
    switch (value) {
    case eValue::ChannelName: return read.empty();
    case eValue::Radio: return read == "TV";
    case eValue::Encrypted: return read == "free";
    // A cable entry of no bandwidth has the 8 MHz raster of DVB-C (kCableBandwidth).
    case eValue::Bandwidth:
        return read == "0" || (readAirMode == kAirModeCable && read == std::to_string(kCableBandwidth));
    case eValue::AntennaParameters: return read == AntennaText(sAntennaParameters{});
    default: return read == "0";
    }
}

bool NameValue(eValue value)
{
    return value == eValue::ChannelName;
}

// One comparison of a network read back with the network written.
struct sNetworkCheck {
    const sExportFormat& format;
    const std::string& fixture;
    int8_t airMode;
    int8_t readAirMode;
    bool bytesAgree; // the file written again from the read network is the same
    eFileScope scope;
    // The channels read are numbered 1, 2, ... in the file's order (a file
    // that holds no channel number: the zap lines).
    bool fileNumbering = false;
    int namesSpelled = 0;

    std::string Where(const cTransportStream& stream) const
    {
        return std::string("row ") + format.name + ", fixture " + fixture + ", transponder " +
               std::to_string(stream.GetFrequency()) + " Hz";
    }

    // One value: the scan's where the row carries it, else the model's unknown.
    void Value(eValue value, const ValueText& written, const ValueText& read, const std::string& where)
    {
        if (!written || !read) {
            return;
        }
        if (!format.CarriesValue(value, airMode)) {
            if (value == eValue::ChannelNumber && fileNumbering) {
                return; // the reader's own numbering of the file's channels
            }
            EXPECT_TRUE(IsUnknown(value, *read, readAirMode))
                << where << ": " << ValueName(value) << " is not carried, yet read as \"" << *read << "\"";
            return;
        }
        if (*read == *written) {
            return;
        }
        // A value the file writes in units of its own comes back as a whole
        // number of them: within one unit of the scan's (a quotient of the
        // 32 bits read as unsigned, as the lists write them, wraps alike).
        const int64_t unit = format.UnitOf(value);
        if (unit > 1 && bytesAgree) {
            const int64_t apart = std::stoll(*written) - std::stoll(*read);
            if (apart > -unit && apart < unit) {
                return;
            }
        }
        if (NameValue(value) && bytesAgree) {
            ++namesSpelled;
            return;
        }
        ADD_FAILURE() << where << ": " << ValueName(value) << " written \"" << *written << "\", read \"" << *read
                      << "\"";
    }

    void Transponder(const cTransportStream& written, const cTransportStream& read)
    {
        const std::string where = Where(written);
        for (eValue value : CarriedValues()) {
            if (!ChannelValue(value) && value != eValue::NetworkName && value != eValue::NetworkId) {
                Value(value, TransponderValue(value, written), TransponderValue(value, read), where);
            }
        }
        if (!format.CarriesValue(eValue::ChannelName, airMode)) {
            EXPECT_EQ(read.GetChannelCount(), 0u) << where << ": a row of no channels gives channels";
            return;
        }
        ASSERT_EQ(read.GetChannelCount(), written.GetChannelCount()) << where << ": the channels";
        for (unsigned i = 0; i < written.GetChannelCount(); ++i) {
            const std::string channelWhere = where + ", channel " + written.GetChannel(i)->GetName();
            for (eValue value : CarriedValues()) {
                if (ChannelValue(value)) {
                    Value(value, ChannelValueOf(value, *written.GetChannel(i)),
                          ChannelValueOf(value, *read.GetChannel(i)), channelWhere);
                }
            }
        }
    }

    // The written network (less the transponders the row left out) and the
    // network read back, transponder by transponder in order of frequency.
    void Network(const cNetwork& written, const std::vector<sLeftOutTransponder>& leftOut, const cNetwork& read,
                 unsigned position)
    {
        const std::string where = std::string("row ") + format.name + ", fixture " + fixture + ", network " +
                                  std::to_string(written.GetNetworkId());
        // A network's id and name the row does not carry are the options'
        // (--network-id, --network-name), or the file's own numbering (1, 2,
        // ... as Kaffeine's sections); a file of the whole scan gets none.
        const bool given = scope != eFileScope::Scan;
        if (format.CarriesValue(eValue::NetworkId) || given) {
            EXPECT_TRUE(read.GetNetworkId() == written.GetNetworkId() ||
                        (!format.CarriesValue(eValue::NetworkId) && read.GetNetworkId() == int32_t(position + 1)))
                << where << ": network id read as " << read.GetNetworkId();
        } else {
            EXPECT_EQ(read.GetNetworkId(), 0) << where << ": network id is not carried";
        }
        if (format.CarriesValue(eValue::NetworkName) || given) {
            if (read.GetName() != written.GetName()) {
                EXPECT_TRUE(bytesAgree) << where << ": network name written \"" << written.GetName() << "\", read \""
                                        << read.GetName() << "\"";
                namesSpelled += bytesAgree ? 1 : 0;
            }
        } else {
            EXPECT_EQ(read.GetName(), cNetwork(0).GetName()) << where << ": network name is not carried";
        }
        // In order of frequency, as the file writes it (in the row's unit, so
        // that two transponders it cannot tell apart keep the file's order:
        // the order of the written network after the write, of the read one
        // as read).
        const int64_t unit = format.UnitOf(eValue::Frequency);
        const auto byFrequency = [unit](const cNetwork& network,
                                        const std::function<bool(const cTransportStream&)>& keep) {
            std::vector<const cTransportStream*> streams;
            for (const auto& stream : network.GetTransportStreams()) {
                if (keep(*stream)) {
                    streams.push_back(stream.get());
                }
            }
            std::stable_sort(streams.begin(), streams.end(),
                             [unit](const cTransportStream* a, const cTransportStream* b) {
                                 return a->GetFrequency() / unit < b->GetFrequency() / unit;
                             });
            return streams;
        };
        // A row of channels holds every transponder (a list with channel
        // comments), or a transponder through its channels alone (a channel
        // file): the read shows which.
        const bool ofChannels = format.CarriesValue(eValue::ChannelName, airMode);
        const auto notLeftOut = [&](const cTransportStream& s) {
            return std::none_of(leftOut.begin(), leftOut.end(), [&](const sLeftOutTransponder& left) {
                return left.frequency == s.GetFrequency() && left.symbolRate == s.GetSymbolRate();
            });
        };
        const std::vector<const cTransportStream*> got =
            byFrequency(read, [](const cTransportStream&) { return true; });
        std::vector<const cTransportStream*> expected = byFrequency(written, notLeftOut);
        if (ofChannels && got.size() != expected.size()) {
            expected = byFrequency(written,
                                   [&](const cTransportStream& s) { return s.GetChannelCount() > 0 && notLeftOut(s); });
        }
        ASSERT_EQ(got.size(), expected.size()) << where << ": the transponders";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            Transponder(*expected[i], *got[i]);
        }
    }
};

// The row's reader over a file; the list read, or a failure of the test.
std::unique_ptr<cChannelList> ReadBack(const sExportFormat& format, const std::string& bytes, const std::string& where,
                                       const sReadOptions& given = sReadOptions())
{
    auto back = std::make_unique<cChannelList>();
    sReadOptions options = given;
    options.nameFromUtf8 = [](const std::string& utf8) { return Utf8ToNarrow(kCodec, utf8); };
    std::vector<sReadMessage> warnings;
    sReadMessage error;
    if (!ReaderOf(format.name)(bytes, options, *back, warnings, error)) {
        ADD_FAILURE() << where << ": the file written is not read: line " << error.line << ": " << error.text << "\n"
                      << bytes;
        return nullptr;
    }
    EXPECT_TRUE(warnings.empty()) << where << ": line " << warnings[0].line << ": " << warnings[0].text;
    return back;
}

// The file of the format written from a list read back (its one network, or
// the whole scan), in a later run.
std::string WriteAgain(const sExportFormat& format, cChannelList& back, bool oneNetwork, const std::string& where)
{
    const sExportResult second = Write(format, back, oneNetwork ? back.GetNetwork(0) : nullptr, true);
    EXPECT_TRUE(second.content) << where << ": the file read is refused: " << second.refusal;
    return second.content.value_or("");
}

// The rows the test walks: every row with a writer and a reader.
std::vector<const sExportFormat*> RowsBothWays()
{
    std::vector<const sExportFormat*> rows;
    for (const sExportFormat& format : ExportFormats()) {
        if (format.write != nullptr && ReaderOf(format.name) != nullptr) {
            rows.push_back(&format);
        }
    }
    return rows;
}

// What a row's walk over the scans counted.
struct sRowCounts {
    int files = 0;   // written and read back
    int refused = 0; // by the row's policy
    int empty = 0;   // a network of no channel in a row of channels
    int namesSpelled = 0;
};

// The round trips of one row over one scan: each network it is offered for
// (the whole scan for a format of the scan).
void CheckRow(const sExportFormat& format, const sScanFixture& fixture, sRowCounts& counts)
{
    cChannelList& scan = *fixture.scan;
    // A format of the whole scan writes it once; the others once per network.
    std::vector<cNetwork*> written;
    if (format.scope == eFileScope::Scan) {
        written.push_back(nullptr);
    } else {
        for (unsigned n = 0; n < scan.GetNetworkCount(); ++n) {
            written.push_back(scan.GetNetwork(n));
        }
    }
    for (cNetwork* network : written) {
        const std::string where = std::string("row ") + format.name + ", fixture " + fixture.name +
                                  (network ? ", network " + std::to_string(network->GetNetworkId()) : "");
        if (ExportRefusal(format, scan, network)) {
            ++counts.refused;
            continue;
        }
        const sExportResult file = Write(format, scan, network, false);
        if (!file.content) {
            ++counts.refused;
            continue;
        }
        // What the row does not carry of a network is given as
        // --network-id and --network-name give it.
        sReadOptions given;
        if (network != nullptr && !format.CarriesValue(eValue::NetworkId)) {
            given.networkId = network->GetNetworkId();
        }
        if (network != nullptr && !format.CarriesValue(eValue::NetworkName)) {
            given.networkName = network->GetName();
        }
        std::unique_ptr<cChannelList> back = ReadBack(format, *file.content, where, given);
        if (!back) {
            continue;
        }
        // A row of channels may hold a network of transponders alone as no entry.
        const bool ofChannels = format.CarriesValue(eValue::ChannelName, scan.GetAirMode());
        const bool noChannel = network != nullptr ? network->GetChannelCount() == 0 : scan.GetChannelCount() == 0;
        if (ofChannels && noChannel && back->GetNetworkCount() == 0) {
            ++counts.empty;
            continue;
        }
        // Written again from what was read: the same entries; and
        // that file, which this program wrote from a file of the
        // format, read and written once more: its own bytes.
        const std::string again = WriteAgain(format, *back, network != nullptr, where);
        const bool bytesAgree = WithoutMadeLines(again) == WithoutMadeLines(*file.content);
        EXPECT_TRUE(bytesAgree) << where << ": written again, the file is not the same:\n--- written\n"
                                << *file.content << "--- written again\n"
                                << again;
        if (std::unique_ptr<cChannelList> twice = ReadBack(format, again, where + ", written again", given)) {
            const std::string third = WriteAgain(format, *twice, network != nullptr, where);
            EXPECT_EQ(third, again) << where << ": a file this program wrote, read and written, is not itself";
        }
        EXPECT_EQ(back->GetAirMode() == -1 || back->GetAirMode() == scan.GetAirMode(), true)
            << where << ": air mode " << int(back->GetAirMode());

        sNetworkCheck check{format, fixture.name, scan.GetAirMode(), back->GetAirMode(), bytesAgree, format.scope};
        const std::vector<std::unique_ptr<cChannel>>& readChannels = back->GetChannels();
        check.fileNumbering = !readChannels.empty();
        for (std::size_t c = 0; c < readChannels.size(); ++c) {
            check.fileNumbering = check.fileNumbering && readChannels[c]->GetChannelNumber() == int32_t(c + 1);
        }
        const unsigned networksWritten = network != nullptr ? 1u : scan.GetNetworkCount();
        if (back->GetNetworkCount() != networksWritten) {
            ADD_FAILURE() << where << ": " << networksWritten << " networks written, " << back->GetNetworkCount()
                          << " read";
            continue;
        }
        if (network != nullptr) {
            check.Network(*network, file.leftOut, *back->GetNetwork(0), 0);
        } else {
            for (unsigned n = 0; n < scan.GetNetworkCount(); ++n) {
                const cNetwork& mine = *scan.GetNetwork(n);
                const cNetwork* read = back->GetNetwork(n);
                for (unsigned r = 0; format.CarriesValue(eValue::NetworkId) && r < back->GetNetworkCount(); ++r) {
                    if (back->GetNetwork(r)->GetNetworkId() == mine.GetNetworkId()) {
                        read = back->GetNetwork(r);
                    }
                }
                check.Network(mine, file.leftOut, *read, n);
            }
        }
        counts.namesSpelled += check.namesSpelled;
        ++counts.files;
    }
}

// Every row with a writer and a reader over the scans.
void CheckEveryRow(const std::vector<sScanFixture>& fixtures)
{
    const std::vector<const sExportFormat*> rows = RowsBothWays();
    ASSERT_FALSE(rows.empty());
    for (const sExportFormat* row : rows) {
        sRowCounts counts;
        for (const sScanFixture& fixture : fixtures) {
            CheckRow(*row, fixture, counts);
        }
        std::cout << "row " << row->name << ": " << counts.files << " files written and read back, " << counts.refused
                  << " refused by the row, " << counts.empty << " of no channel in a row of channels, "
                  << counts.namesSpelled << " names spelled by the writer\n";
        EXPECT_GT(counts.files, 0) << "row " << row->name << ": no scan was written";
    }
}

TEST(FormatRoundTrip, EveryRowGivesBackWhatItCarriesAndItsOwnBytes)
{
    const std::vector<sScanFixture> fixtures = ScanFixtures();
    EXPECT_GE(fixtures.size(), 10u);
    CheckEveryRow(fixtures);
}

#ifndef _WIN32
// The community's collection (Debian's dtv-scan-tables, /usr/share/dvb): each
// cable and antenna file, dvbv5 and initial-tuning lines alike, read by its
// content and taken as a scan through every row. (kelvarro_cli_collection_test
// compares the command line's outputs of them with dvb-format-convert's reading.)
TEST(FormatRoundTrip, EveryFileOfTheCollectionThroughEveryRow)
{
    const std::vector<std::string> folders = {"/usr/share/dvb/dvb-c", "/usr/share/dvb/dvb-t",
                                              "/usr/share/dvb/dvb-legacy/dvb-c", "/usr/share/dvb/dvb-legacy/dvb-t"};
    for (const std::string& folder : folders) {
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << " (dtv-scan-tables: scripts/install-deps.sh)";
    }
    const std::vector<std::string> paths = FilesOf(folders, true);
    const std::vector<sScanFixture> scans = ScansOf(paths, 2, false);
    std::cout << scans.size() << " of the collection's " << paths.size() << " files read as scans\n";
    EXPECT_GT(scans.size(), 1000u);
    CheckEveryRow(scans);
}
#endif

} // namespace
