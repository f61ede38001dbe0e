// The tables of VDR's channel lines and the units both ways, shared by the
// reader and the writer.
#include "channellist/formats/vdr.h"

#include <cstdlib>

#include "channellist/formats/antennanames.h"
#include "channellist/formats/dvbv5names.h"
#include "channellist/formats/tuningreadsupport.h"

namespace {

// VDR's ids are 16 bits; the model's network ids are written as the dvbv5
// files write them, unsigned.
std::vector<sField> VdrLineColumns(const char* source)
{
    return {
        RequiredField(nullptr, eValue::ChannelName, 0, 0),
        RequiredField(nullptr, eValue::Frequency, 1, kMaxModelValue),
        FixedField(nullptr, ""), // the parameter string (VdrParameters)
        FixedField(nullptr, source),
        ValueField(nullptr, eValue::SymbolRate, 0, kMaxModelValue / 1000),
        ValueField(nullptr, eValue::VideoPid, 0, 8191),
        ValueField(nullptr, eValue::AudioPid, 0, 8191),
        FixedField(nullptr, "0"), // teletext PID
        ValueField(nullptr, eValue::Encrypted, 0, 0),
        ValueField(nullptr, eValue::ServiceId, 0, 65535),
        ValueField(nullptr, eValue::NetworkId, 0, kMaxNetworkId),
        FixedField(nullptr, "0"), // transport stream id
        FixedField(nullptr, "0"), // radio id
    };
}

// The values of the transponder (S0: DVB-T, I999: automatic inversion).
std::optional<int> Fixed0(const cTransportStream&)
{
    return 0;
}
std::optional<int> Automatic(const cTransportStream&)
{
    return kVdrAutomatic;
}
std::optional<int> Modulation(const cTransportStream& stream)
{
    return VdrModulationNumber(stream.GetModulation());
}
std::optional<int> Bandwidth(const cTransportStream& stream)
{
    return VdrBandwidthNumber(stream.GetBandwidth());
}
// An antenna parameter's number in VDR's words (999: automatic).
template <eValue kValue>
std::optional<int> Antenna(const cTransportStream& stream)
{
    return std::atoi(AntennaWord(stream.GetAntennaParameters(), kValue, eSpelling::Vdr));
}
std::optional<int> System(const cTransportStream& stream)
{
    return std::atoi(AntennaSystemName(stream.GetAntennaParameters().system, eSpelling::Vdr));
}
// DVB-T2's PLP where it is not the first (VDR's default, and the only one
// dvb-format-convert writes).
std::optional<int> StreamId(const cTransportStream& stream)
{
    const sAntennaParameters& antenna = stream.GetAntennaParameters();
    const bool written = antenna.system == eAntennaSystem::DvbT2 && antenna.streamId != 0;
    return written ? std::optional<int>(static_cast<int>(antenna.streamId)) : std::nullopt;
}

} // namespace

const std::vector<sFieldTable>& VdrColumns()
{
    static const std::vector<sFieldTable> tables = {
        {"C", kAirModeCable, VdrLineColumns("C")},
        {"T", kAirModeAntenna, VdrLineColumns("T")},
    };
    return tables;
}

const std::vector<sVdrParameter>& VdrParameters(int8_t airMode)
{
    static const std::vector<sVdrParameter> cable = {
        {'C', Fixed0},     // inner FEC: none
        {'M', Modulation}, //
        {'I', Automatic},  // inversion
    };
    // VDR knows no automatic bandwidth: without one the letter is left out
    // and VDR takes its default.
    static const std::vector<sVdrParameter> antenna = {
        {'B', Bandwidth},
        {'C', Antenna<eValue::CodeRateHigh>},
        {'D', Antenna<eValue::CodeRateLow>},
        {'G', Antenna<eValue::GuardInterval>},
        {'I', Automatic}, // inversion
        {'M', Antenna<eValue::AntennaModulation>},
        {'P', StreamId},
        {'S', System},
        {'T', Antenna<eValue::TransmissionMode>},
        {'Y', Antenna<eValue::Hierarchy>},
    };
    return airMode == kAirModeCable ? cable : antenna;
}

namespace {

constexpr int kModulationNumbers[] = {16, 32, 64, 128, 256}; // the codes 2 to 6
constexpr uint8_t kFirstModulationCode = 2;

} // namespace

int VdrModulationNumber(uint8_t modulation)
{
    const int index = modulation - kFirstModulationCode;
    return index >= 0 && index < 5 ? kModulationNumbers[index] : kVdrAutomatic;
}

uint8_t VdrModulationCode(int number)
{
    for (uint8_t i = 0; i < 5; ++i) {
        if (kModulationNumbers[i] == number) {
            return static_cast<uint8_t>(kFirstModulationCode + i);
        }
    }
    return 0;
}

std::optional<int> VdrBandwidthNumber(int32_t bandwidth)
{
    if (bandwidth == 1712000) {
        return 1712;
    }
    for (int megahertz : {5, 6, 7, 8, 10}) {
        if (bandwidth == megahertz * 1000000) {
            return megahertz;
        }
    }
    return std::nullopt;
}

std::optional<int32_t> VdrBandwidthFromNumber(int number)
{
    if (number == 0 || number == kVdrAutomatic) {
        return 0;
    }
    if (number == 1712) {
        return 1712000;
    }
    if (number == 5 || number == 6 || number == 7 || number == 8 || number == 10) {
        return number * 1000000;
    }
    return std::nullopt;
}

int64_t VdrFrequencyWritten(int32_t frequency)
{
    const bool kilohertz = frequency % 1000 == 0 && frequency >= 1000000 && frequency < 1000000000;
    return kilohertz ? frequency / 1000 : frequency;
}

int64_t VdrFrequencyRead(int64_t number)
{
    while (number > 0 && number < 1000000) {
        number *= 1000;
    }
    return number;
}

std::optional<bool> VdrEncrypted(const std::string& column)
{
    bool encrypted = false;
    for (const std::string& id : SplitAt(column, ',')) {
        if (id.empty() || id.size() > 4) {
            return std::nullopt;
        }
        unsigned value = 0;
        for (char c : id) {
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<unsigned>(digit);
        }
        encrypted = encrypted || value >= 0x100;
    }
    return encrypted;
}

std::string VdrChannelName(const cChannel& channel, const sAnsiCodePage& codePage)
{
    if (channel.GetName().empty()) {
        return Dvbv5ChannelName(channel, codePage);
    }
    std::string name = channel.GetName();
    // By character: in a double-byte code page these may be a second byte.
    for (std::size_t at = 0; at < name.size(); at += CharacterSize(name, at, codePage)) {
        char& c = name[at];
        c = c == ':' ? '|' : c == ';' ? ',' : c == '\r' || c == '\n' ? ' ' : c;
    }
    return name;
}
