// Reads VDR's channels.conf: group lines (":Name", ":@201 Name"), channel
// lines, '#' comment lines and empty ones. Only trailing white space is
// dropped, as VDR drops it (and before a group's name).
#include <map>

#include "channellist/formats/antennanames.h"
#include "channellist/formats/tuningreadsupport.h"
#include "channellist/formats/vdr.h"

namespace {

// What VDR counts as white space (isspace in the C locale).
const char* const kSpaces = " \t\r\n\v\f";

// The parameter string's letters and their numbers; a letter without a
// number (a satellite's polarisation) counts with none.
bool ParseParameters(const std::string& text, std::map<char, std::optional<int64_t>>& parameters)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const char letter = text[at] >= 'a' && text[at] <= 'z' ? static_cast<char>(text[at] - 'a' + 'A') : text[at];
        if (letter < 'A' || letter > 'Z') {
            return false;
        }
        std::size_t end = ++at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
        parameters[letter] = end == at ? std::nullopt : ParseNumber(text.substr(at, end - at), 0, 99999);
        if (end > at && !parameters[letter]) {
            return false;
        }
        at = end;
    }
    return true;
}

class cVdrReader : private sEntryReading {
public:
    using sEntryReading::sEntryReading;

    bool Read(const std::string& bytes);

private:
    void Group(const std::string& text);
    bool Channel(int line, const std::string& text);
    // The column's number in the column's range, or false after Fail.
    bool Number(int line, const std::vector<std::string>& fields, const sFieldTable& columns, eValue value,
                const char* name, int64_t& got);
    void NameNetworks();
    // The letters of an antenna line's parameter string; false after Fail.
    bool AntennaParameters(int line, const std::map<char, std::optional<int64_t>>& parameters,
                           sAntennaParameters& antenna);

    std::string group;                           // the text of the last group line that has one
    int64_t number = 0;                          // VDR's number of the last channel line
    std::map<int32_t, std::string> networkNames; // the group of each network's first channel
};

bool cVdrReader::AntennaParameters(int line, const std::map<char, std::optional<int64_t>>& parameters,
                                   sAntennaParameters& antenna)
{
    const auto letterNumber = [&parameters](char letter) -> std::optional<int64_t> {
        const auto found = parameters.find(letter);
        return found == parameters.end() ? std::nullopt : found->second;
    };
    const std::optional<int64_t> system = letterNumber('S');
    if (system.value_or(0) > 1) {
        return Fail(line, "the delivery system S" + std::to_string(*system) + " is neither S0 (DVB-T) nor S1 (DVB-T2)");
    }
    antenna.system = system.value_or(0) == 1 ? eAntennaSystem::DvbT2 : eAntennaSystem::DvbT;
    // The PLP of a DVB-T2 transponder; VDR's default is the first.
    antenna.streamId =
        antenna.system == eAntennaSystem::DvbT2 ? static_cast<uint32_t>(letterNumber('P').value_or(0)) : 0;
    const struct {
        char letter;
        eValue value;
        const char* name;
    } words[] = {
        {'C', eValue::CodeRateHigh, "code rate"},
        {'D', eValue::CodeRateLow, "code rate"},
        {'G', eValue::GuardInterval, "guard interval"},
        {'M', eValue::AntennaModulation, "modulation"},
        {'T', eValue::TransmissionMode, "transmission mode"},
        {'Y', eValue::Hierarchy, "hierarchy"},
    };
    for (const auto& word : words) {
        const std::optional<int64_t> value = letterNumber(word.letter);
        if (value && !SetAntennaWord(antenna, word.value, std::to_string(*value), eSpelling::Vdr)) {
            return Fail(line, std::string(1, word.letter) + std::to_string(*value) + " is not a " + word.name + " of " +
                                  AntennaSystemName(antenna.system, eSpelling::Dvbv5) + " that VDR names");
        }
    }
    return true;
}

void cVdrReader::Group(const std::string& text)
{
    std::size_t at = 1;
    if (text.size() > 1 && text[1] == '@') {
        std::size_t end = 2;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
        }
        // A number no larger than the last channel's is ignored, as VDR ignores it.
        const std::optional<int64_t> next = ParseNumber(text.substr(2, end - 2), 1, kMaxModelValue);
        if (next && *next > number) {
            number = *next - 1;
        }
        at = end;
    }
    const std::size_t start = text.find_first_not_of(kSpaces, at);
    if (start != std::string::npos) {
        group = text.substr(start);
    }
}

bool cVdrReader::Number(int line, const std::vector<std::string>& fields, const sFieldTable& columns, eValue value,
                        const char* name, int64_t& got)
{
    const std::size_t column = static_cast<std::size_t>(columns.ColumnOf(value));
    const sField& field = columns.fields[column];
    const std::string text = column < fields.size() ? fields[column] : "0";
    // A PID may be followed by more: "164+17=27", "101=deu,102=eng;103".
    const std::optional<int64_t> parsed = value == eValue::VideoPid || value == eValue::AudioPid
                                              ? LeadingNumber(text, field.maximum)
                                              : ParseNumber(text, field.minimum, field.maximum);
    if (!parsed) {
        return Fail(line, std::string("the ") + name + " \"" + text + "\" is not a number from " +
                              std::to_string(field.minimum) + " to " + std::to_string(field.maximum));
    }
    got = *parsed;
    return true;
}

bool cVdrReader::Channel(int line, const std::string& text)
{
    ++number;
    std::vector<std::string> fields = SplitAt(text, ':');
    if (fields.size() < kVdrFewestColumns) {
        return Fail(line, "the line has " + std::to_string(fields.size()) + " of the " +
                              std::to_string(kVdrFewestColumns) +
                              " fields a VDR channel has at least (name:frequency:parameters:source:symbol "
                              "rate:VPID:APID:TPID:CA:SID:NID:TID:RID)");
    }
    // The oldest lines end with the service id where the CA now stands.
    if (fields.size() == kVdrFewestColumns) {
        fields.insert(fields.end() - 1, "0");
    }
    const std::vector<sFieldTable>& sources = VdrColumns();
    const std::string& source = fields[kVdrSourceColumn];
    const sFieldTable* columns = nullptr;
    for (const sFieldTable& candidate : sources) {
        columns = columns == nullptr && source == candidate.system ? &candidate : columns;
    }
    if (columns == nullptr) {
        warnings.push_back(
            {line, "the channel of source " + source + " is left out: only cable (C) and antenna (T) channels are read",
             "channels of source " + source});
        return true;
    }
    std::map<char, std::optional<int64_t>> parameters;
    if (!ParseParameters(fields[kVdrParameterColumn], parameters)) {
        return Fail(line, "the parameter string \"" + fields[kVdrParameterColumn] +
                              "\" is not letters, each with a number from 0 to 99999");
    }
    const auto parameter = [&parameters](char letter) -> std::optional<int64_t> {
        const auto found = parameters.find(letter);
        return found == parameters.end() ? std::nullopt : found->second;
    };
    sReadEntry entry;
    entry.line = line;
    entry.cable = columns->airMode == kAirModeCable;
    int64_t frequency = 0, symbolRate = 0, videoPid = 0, audioPid = 0, serviceId = 0, networkId = 0;
    if (!Number(line, fields, *columns, eValue::Frequency, "frequency", frequency) ||
        !Number(line, fields, *columns, eValue::SymbolRate, "symbol rate (kS/s)", symbolRate) ||
        !Number(line, fields, *columns, eValue::VideoPid, "video PID", videoPid) ||
        !Number(line, fields, *columns, eValue::AudioPid, "audio PID", audioPid) ||
        !Number(line, fields, *columns, eValue::ServiceId, "service id", serviceId) ||
        !Number(line, fields, *columns, eValue::NetworkId, "network id", networkId)) {
        return false;
    }
    // Below 1000000 it is multiplied by 1000 to at most 999999000 Hz.
    entry.frequency = static_cast<int32_t>(VdrFrequencyRead(frequency));
    if (entry.cable) {
        if (symbolRate == 0) {
            return Fail(line, "the cable channel has no symbol rate");
        }
        entry.symbolRate = static_cast<int32_t>(symbolRate * 1000);
        entry.modulation = VdrModulationCode(static_cast<int>(parameter('M').value_or(kVdrAutomatic)));
        entry.bandwidth = kCableBandwidth;
    } else {
        const std::optional<int32_t> bandwidth =
            VdrBandwidthFromNumber(static_cast<int>(parameter('B').value_or(kVdrAutomatic)));
        if (!bandwidth) {
            return Fail(line, "the bandwidth B" + std::to_string(*parameter('B')) +
                                  " is none of VDR's (5, 6, 7, 8, 10 MHz, 1712 kHz)");
        }
        entry.bandwidth = *bandwidth;
        if (!AntennaParameters(line, parameters, entry.antenna)) {
            return false;
        }
    }
    const std::size_t caColumn = static_cast<std::size_t>(columns->ColumnOf(eValue::Encrypted));
    const std::optional<bool> encrypted = VdrEncrypted(fields[caColumn]);
    if (!encrypted) {
        return Fail(line, "the CA \"" + fields[caColumn] + "\" is not a list of hexadecimal ids up to FFFF");
    }
    entry.networkId = networkId;

    // "Name,Short name;Provider": the short name after the last comma.
    std::string name = fields[0].substr(0, fields[0].find(';'));
    const std::size_t comma = name.rfind(',');
    std::optional<int64_t> ownNumber;
    if (comma != std::string::npos) {
        ownNumber = ParseNumber(name.substr(comma + 1), -kMaxModelValue - 1, kMaxModelValue);
        name.erase(comma);
    }
    if (name.empty()) {
        return Fail(line, "the channel has no name");
    }
    for (char& c : name) {
        c = c == '|' ? ':' : c;
    }
    const int64_t channelNumber = ownNumber ? *ownNumber : number;
    if (channelNumber > kMaxModelValue) {
        return Fail(line, "the channel's number " + std::to_string(channelNumber) + " is above " +
                              std::to_string(kMaxModelValue));
    }
    entry.channel =
        sReadEntry::sChannel{name, static_cast<int32_t>(channelNumber), videoPid == 0 && audioPid != 0, *encrypted};
    (void)serviceId; // the model keeps no service id; the range is checked
    filler.Add(entry);
    const int32_t modelId =
        options.networkId ? *options.networkId : static_cast<int32_t>(static_cast<uint32_t>(networkId));
    if (!group.empty()) {
        networkNames.emplace(modelId, group);
    }
    return true;
}

// A group's name beats the one the options give (which names the networks
// of no group), as a Kaffeine section's does.
void cVdrReader::NameNetworks()
{
    for (unsigned i = 0; i < list.GetNetworkCount(); ++i) {
        cNetwork& network = *list.GetNetwork(i);
        const auto found = networkNames.find(network.GetNetworkId());
        if (found != networkNames.end()) {
            network.SetName(options.nameFromUtf8 ? options.nameFromUtf8(found->second) : found->second);
        }
    }
}

bool cVdrReader::Read(const std::string& bytes)
{
    for (const sTextLine& line : SplitLines(bytes)) {
        std::string text = line.text;
        text.erase(text.find_last_not_of(kSpaces) + 1);
        // VDR itself knows no comments, and a channel's name may start with
        // '#': a comment is a '#' line too short to be a channel.
        if (text.empty() || (text[0] == '#' && SplitAt(text, ':').size() < kVdrFewestColumns)) {
            continue;
        }
        if (text[0] == ':') {
            Group(text);
        } else if (!Channel(line.number, text)) {
            return false;
        }
    }
    NameNetworks();
    return true;
}

} // namespace

bool ReadVdrFile(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                 std::vector<sReadMessage>& warnings, sReadMessage& error)
{
    cVdrReader reader(options, list, warnings, error);
    return reader.Read(bytes);
}
