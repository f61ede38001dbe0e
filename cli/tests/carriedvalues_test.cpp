// The table test of what each format carries: every network of every scan
// fixture written in every Linux format that has a reader, read back, gives again
// each value the format's row says it carries (sExportFormat::carries), field
// for field; what a row does not carry is not compared. The names a format
// must change come back as the format writes them. Each file is also told by
// its content as the format it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "channellist/formats/detect.h"
#include "channellist/formats/dvbv5names.h"
#include "channellist/formats/exportformats.h"
#include "channellist/formats/inputformats.h"
#include "channellist/formats/tuningfilereader.h"
#include "channellist/formats/vdr.h"
#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/regfile.h"
#include "channellist/viewer/textcodec.h"
#include "channellist/viewer/viewerimport.h"
#include "testing/support/files.h"

namespace {

using testsupport::ReadWholeFile;

const char* const kFixtures[] = {
    VIEWER_TESTDATA_DIR "/antenna.reg",        VIEWER_TESTDATA_DIR "/cable-two-networks.reg",
    VIEWER_TESTDATA_DIR "/regedit-v5.reg",     VIEWER_TESTDATA_DIR "/regedit-wow64.reg",
    VIEWER_TESTDATA_DIR "/regedit4.reg",       E2E_TESTDATA_DIR "/antenna.reg",
    E2E_TESTDATA_DIR "/cable-one-network.reg", E2E_TESTDATA_DIR "/cable-two-networks.reg",
    E2E_TESTDATA_DIR "/negative-id.reg",       E2E_TESTDATA_DIR "/hostile-agreement.reg",
    E2E_TESTDATA_DIR "/japanese.reg",          DEMO_DIR "/sample-scan.reg",
};

const sTextCodec kCodec{1252};

// One channel or transponder as far as the format carries it; the values it
// does not carry stay 0 or empty.
using Values = std::tuple<int64_t, int64_t, int, int64_t, std::string, int64_t, bool, bool, sAntennaParameters>;

// The name a format gives the channel (`index` among `channels`, the file's entries).
std::string WrittenName(const sExportFormat& format, const std::vector<const cChannel*>& channels, std::size_t index)
{
    const std::string name(format.name);
    if (name == "vdr") {
        std::string written = VdrChannelName(*channels[index], sAnsiCodePage{});
        std::replace(written.begin(), written.end(), '|', ':');
        return written;
    }
    // dvbv5-channels and zap; the dvbv5 reader keeps the '#' of "[330.00MHz#5]"
    // (the name it writes for a channel without one), as libdvbv5 does.
    return Dvbv5ChannelNames(channels, sAnsiCodePage{})[index];
}

// The values of the network the format carries: per channel for a format of
// channels, per transponder for one of transponders alone.
std::vector<Values> Carried(const sExportFormat& format, const cNetwork& network, int8_t airMode, bool written)
{
    const bool cable = airMode == kAirModeCable;
    const auto has = [&format](eValue value) { return format.CarriesValue(value); };
    const bool perChannel = has(eValue::ChannelName);
    std::vector<const cChannel*> channels;
    std::vector<const cTransportStream*> streams; // of each channel, or each transponder
    for (const auto& stream : network.GetTransportStreams()) {
        if (!IsTunable(*stream, airMode)) {
            continue; // left out of every file of this row
        }
        for (unsigned i = 0; perChannel && i < stream->GetChannelCount(); ++i) {
            channels.push_back(stream->GetChannel(i));
            streams.push_back(stream.get());
        }
        if (!perChannel) {
            streams.push_back(stream.get());
        }
    }
    std::vector<Values> result;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const cTransportStream& stream = *streams[i];
        const cChannel* channel = perChannel ? channels[i] : nullptr;
        Values values{};
        std::get<0>(values) = has(eValue::Frequency) ? stream.GetFrequency() : 0;
        // VDR's symbol rate is in kS/s; antenna entries hold none.
        const int64_t unit = std::string(format.name) == "vdr" ? 1000 : 1;
        std::get<1>(values) = has(eValue::SymbolRate) && cable ? stream.GetSymbolRate() / unit * unit : 0;
        // The files name the codes 2 to 6 (QAM16 to QAM256); antenna modulation is not kept.
        const int modulation = stream.GetModulation() >= 2 && stream.GetModulation() <= 6 ? stream.GetModulation() : 0;
        std::get<2>(values) = has(eValue::Modulation) && cable ? modulation : 0;
        std::get<3>(values) = has(eValue::Bandwidth) && !cable ? stream.GetBandwidth() : 0;
        std::get<8>(values) =
            has(eValue::AntennaParameters) && !cable ? stream.GetAntennaParameters() : sAntennaParameters();
        if (channel != nullptr) {
            std::get<4>(values) = written ? WrittenName(format, channels, i) : channel->GetName();
            std::get<5>(values) = has(eValue::ChannelNumber) ? channel->GetChannelNumber() : 0;
            std::get<6>(values) = has(eValue::Encrypted) && channel->IsScrambled();
            std::get<7>(values) = has(eValue::Radio) && channel->IsRadio();
        }
        result.push_back(values);
    }
    std::sort(result.begin(), result.end());
    if (!perChannel) {
        result.erase(std::unique(result.begin(), result.end()), result.end());
    }
    return result;
}

TEST(CarriedValues, EveryFormatWithAReaderGivesBackWhatItCarries)
{
    int compared = 0;
    for (const char* fixture : kFixtures) {
        SCOPED_TRACE(fixture);
        cChannelList scan;
        cMemoryKeySource keys;
        sRegFileError error;
        ASSERT_TRUE(ReadRegFile(ReadWholeFile(fixture).value_or(""), kCodec, keys, error)) << error.text;
        ASSERT_TRUE(ImportViewerScan(scan, keys));
        for (const sExportFormat& format : ExportFormats()) {
            // The Linux rows: UTF-8 files of one network each (the window's four,
            // in the code page, are read back by the tests of their readers).
            if (ReaderOf(format.name) == nullptr || !format.utf8 || ExportRefusal(format, scan, nullptr)) {
                continue;
            }
            SCOPED_TRACE(format.name);
            for (unsigned n = 0; n < scan.GetNetworkCount(); ++n) {
                cNetwork& network = *scan.GetNetwork(n);
                network.SortTransportStreams(cNetwork::ByFrequency); // the files' order, which names depend on
                SCOPED_TRACE("network " + std::to_string(network.GetNetworkId()));
                sExportSettings settings;
                settings.version = "1.00";
                settings.date = sLocalDate{4, 10, 2010};
                settings.toUtf8 = [](const std::string& text) { return NarrowToUtf8(kCodec, text); };
                // Kaffeine's section (in the code page), named as --output-dir names it: blanks as '_'.
                std::string section = network.GetName();
                std::replace(section.begin(), section.end(), ' ', '_');
                settings.sectionName = (scan.GetAirMode() == kAirModeCable ? "dvb-c/xx-" : "dvb-t/xx-") + section;
                const sExportResult written = ExportContent(format, scan, &network, settings);
                if (!written.content) {
                    EXPECT_FALSE(written.refusal.empty());
                    continue; // no transponder to tune to
                }
                // The file is told by its content as the format it is.
                EXPECT_EQ(GuessFormat(*written.content, true).format, format.name);
                sReadOptions options;
                if (!format.CarriesValue(eValue::NetworkId)) {
                    options.networkId = network.GetNetworkId();
                }
                options.nameFromUtf8 = [](const std::string& utf8) { return Utf8ToNarrow(kCodec, utf8); };
                cChannelList back;
                std::vector<sReadMessage> warnings;
                sReadMessage readError;
                ASSERT_TRUE(ReaderOf(format.name)(*written.content, options, back, warnings, readError))
                    << "line " << readError.line << ": " << readError.text << "\n"
                    << *written.content;
                EXPECT_TRUE(warnings.empty()) << warnings[0].text;
                ASSERT_EQ(back.GetNetworkCount(), 1u) << *written.content;
                const cNetwork& read = *back.GetNetwork(0);
                if (format.CarriesValue(eValue::NetworkId)) {
                    EXPECT_EQ(read.GetNetworkId(), network.GetNetworkId());
                }
                if (format.CarriesValue(eValue::NetworkName)) {
                    EXPECT_EQ(read.GetName(), network.GetName());
                }
                EXPECT_EQ(back.GetAirMode(), scan.GetAirMode());
                EXPECT_EQ(Carried(format, read, back.GetAirMode(), false),
                          Carried(format, network, scan.GetAirMode(), true))
                    << *written.content;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 40);
    std::cout << "Networks written and read back, format by format: " << compared << "\n";
}

} // namespace
