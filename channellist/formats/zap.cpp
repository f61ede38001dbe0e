// The tables of the zap lines and their words, shared by the reader and the
// writer.
#include "channellist/formats/zap.h"

#include "channellist/formats/tuningreadsupport.h"

namespace {

// The last three columns of both line kinds. A PID is a 13-bit number, hence 8191, and a service
// id a 16-bit one. The reader takes its bounds and the ranges in its error texts from these rows.
std::vector<sField> Pids()
{
    return {
        ValueField(nullptr, eValue::VideoPid, 0, 8191),
        ValueField(nullptr, eValue::AudioPid, 0, 8191),
        ValueField(nullptr, eValue::ServiceId, 0, 65535),
    };
}

// Takes the first list by value, so the caller's temporary can be extended and handed back.
std::vector<sField> Joined(std::vector<sField> first, const std::vector<sField>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

// The reader tells the kinds apart by column count alone: 6 + 3 = 9 for cable, 10 + 3 = 13 for
// antenna. A column added or removed must keep these two different from each other and from
// kZapSatelliteColumns (8) and kZapAtscColumns (6). The tables are built at the first call and
// stay, so pointers into them remain valid.
const std::vector<sFieldTable>& ZapColumns()
{
    // An antenna line's parameters are the model's in the words of the Linux
    // DVB API (antennanames.h); it has no column for the delivery system.
    static const std::vector<sFieldTable> tables = {
        {"cable", kAirModeCable,
         Joined(
             {
                 ValueField(nullptr, eValue::ChannelName, 0, 0),
                 RequiredField(nullptr, eValue::Frequency, 1, kMaxModelValue),
                 FixedField(nullptr, "INVERSION_AUTO"),
                 RequiredField(nullptr, eValue::SymbolRate, 1, kMaxModelValue),
                 FixedField(nullptr, "FEC_NONE"),
                 ValueField(nullptr, eValue::Modulation, 0, 0),
             },
             Pids())},
        {"antenna", kAirModeAntenna,
         Joined(
             {
                 ValueField(nullptr, eValue::ChannelName, 0, 0),
                 RequiredField(nullptr, eValue::Frequency, 1, kMaxModelValue),
                 FixedField(nullptr, "INVERSION_AUTO"),
                 ValueField(nullptr, eValue::Bandwidth, 0, kMaxModelValue),
                 ValueField(nullptr, eValue::CodeRateHigh, 0, 0),
                 ValueField(nullptr, eValue::CodeRateLow, 0, 0),
                 ValueField(nullptr, eValue::AntennaModulation, 0, 0),
                 ValueField(nullptr, eValue::TransmissionMode, 0, 0),
                 ValueField(nullptr, eValue::GuardInterval, 0, 0),
                 ValueField(nullptr, eValue::Hierarchy, 0, 0),
             },
             Pids())},
    };
    return tables;
}

namespace {

const char* const kModulationNames[] = {"QAM_16", "QAM_32", "QAM_64", "QAM_128", "QAM_256"}; // the codes 2 to 6
constexpr uint8_t kFirstModulationCode = 2;

} // namespace

const char* ZapModulationName(uint8_t modulation)
{
    // The subtraction is done in int, so code 0 gives -2 and fails the range test instead of
    // wrapping round. Code 4 gives index 2, "QAM_64".
    const int index = modulation - kFirstModulationCode;
    return index >= 0 && index < 5 ? kModulationNames[index] : "QAM_AUTO";
}

uint8_t ZapModulationCode(const std::string& name)
{
    for (uint8_t i = 0; i < 5; ++i) {
        if (EqualsIgnoringCase(name, kModulationNames[i])) {
            return static_cast<uint8_t>(kFirstModulationCode + i);
        }
    }
    // Also the result for "QAM_AUTO", which ZapModulationName writes again for 0.
    return 0;
}

std::string ZapBandwidthName(int32_t bandwidth)
{
    if (bandwidth == 1712000) {
        return "BANDWIDTH_1_712_MHZ";
    }
    for (int megahertz : {5, 6, 7, 8, 10}) {
        if (bandwidth == megahertz * 1000000) {
            return "BANDWIDTH_" + std::to_string(megahertz) + "_MHZ";
        }
    }
    return "BANDWIDTH_AUTO";
}

std::optional<int32_t> ZapBandwidth(const std::string& name)
{
    // Each candidate is compared with the name ZapBandwidthName makes of it, so the two directions
    // cannot drift apart. 0 stands for "BANDWIDTH_AUTO" and is a valid result, unlike the empty
    // one for an unknown word. A bandwidth added there must be added here too.
    for (int32_t bandwidth : {0, 1712000, 5000000, 6000000, 7000000, 8000000, 10000000}) {
        if (EqualsIgnoringCase(name, ZapBandwidthName(bandwidth).c_str())) {
            return bandwidth;
        }
    }
    return std::nullopt;
}
