// Reads a dvbv5 file: "[NAME]" entries of "KEY = value" lines, keys in any
// case, '#' starting a comment anywhere in a line. An entry with a
// SERVICE_ID or a VCHANNEL is a channel of its transponder (a channel file);
// any other is a transponder alone (a scan file, "[CHANNEL]").
#include <map>
#include <utility>

#include "channellist/formats/tuningfilewriter.h"
#include "channellist/formats/tuningreadsupport.h"

namespace {

// An entry as written: its name, and each key (upper-cased) with its value
// and line; a key given twice counts with its last value.
struct sDvbv5Entry {
    int line = 0;
    std::string name;
    std::map<std::string, std::pair<std::string, int>> keys;

    const std::pair<std::string, int>* Find(const char* key) const
    {
        const auto found = keys.find(key);
        return found == keys.end() ? nullptr : &found->second;
    }
};

std::string UpperCase(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Turns the entries into the model's entries and hands them on.
class cDvbv5Reader {
public:
    cDvbv5Reader(const sTuningReadOptions& options, cChannelList& list_, std::vector<sTuningReadMessage>& warnings_,
                 sTuningReadMessage& error_)
        : list(list_),
          warnings(warnings_),
          error(error_),
          filler(options, list_, warnings_)
    {}

    bool Read(const std::string& bytes);

private:
    bool Fail(int line, const std::string& text) { return ReadFailed(list, error, line, text); }
    bool Finish(const sDvbv5Entry& entry);
    // The key's value as a number in range; false (after Fail) when it is not.
    // `majorOnly` reads "5.1" (an ATSC-style major and minor number) as 5.
    bool Number(const sDvbv5Entry& entry, const char* key, int64_t minimum, int64_t maximum,
                std::optional<int64_t>& value, bool majorOnly = false);

    cChannelList& list;
    std::vector<sTuningReadMessage>& warnings;
    sTuningReadMessage& error;
    cModelFiller filler;
};

bool cDvbv5Reader::Number(const sDvbv5Entry& entry, const char* key, int64_t minimum, int64_t maximum,
                          std::optional<int64_t>& value, bool majorOnly)
{
    const auto* found = entry.Find(key);
    if (found == nullptr) {
        value.reset();
        return true;
    }
    value = ParseNumber(majorOnly ? found->first.substr(0, found->first.find('.')) : found->first, minimum, maximum);
    if (!value) {
        return Fail(found->second, std::string(key) + " \"" + found->first + "\" is not a number from " +
                                       std::to_string(minimum) + " to " + std::to_string(maximum));
    }
    return true;
}

bool cDvbv5Reader::Finish(const sDvbv5Entry& entry)
{
    const std::string where = "the entry [" + entry.name + "]";
    const auto* system = entry.Find("DELIVERY_SYSTEM");
    if (system == nullptr) {
        warnings.push_back({entry.line, where + " names no DELIVERY_SYSTEM and is left out"});
        return true;
    }
    sReadEntry read;
    read.line = entry.line;
    read.cable = EqualsIgnoringCase(system->first, "DVBC/ANNEX_A");
    if (!read.cable && !EqualsIgnoringCase(system->first, "DVBT")) {
        warnings.push_back({entry.line, where + " is left out: its DELIVERY_SYSTEM " + system->first +
                                            " is neither DVBC/ANNEX_A nor DVBT"});
        return true;
    }

    std::optional<int64_t> frequency, symbolRate, bandwidth, networkId, serviceId, channelNumber;
    if (!Number(entry, "FREQUENCY", 1, kMaxModelValue, frequency) ||
        !Number(entry, "BANDWIDTH_HZ", 0, kMaxModelValue, bandwidth) ||
        !Number(entry, "NETWORK_ID", 0, kMaxNetworkId, networkId) ||
        !Number(entry, "SERVICE_ID", 0, 65535, serviceId) ||
        !Number(entry, "VCHANNEL", -kMaxModelValue - 1, kMaxModelValue, channelNumber, true) ||
        (read.cable && !Number(entry, "SYMBOL_RATE", 1, kMaxModelValue, symbolRate))) {
        return false;
    }
    if (!frequency) {
        return Fail(entry.line, where + " has no FREQUENCY");
    }
    if (read.cable && !symbolRate) {
        return Fail(entry.line, where + " is a cable entry without SYMBOL_RATE");
    }
    read.frequency = static_cast<int32_t>(*frequency);
    read.symbolRate = static_cast<int32_t>(symbolRate.value_or(0));
    read.bandwidth = static_cast<int32_t>(bandwidth.value_or(read.cable ? kCableBandwidth : 0));
    const auto* modulation = entry.Find("MODULATION");
    read.modulation = modulation != nullptr ? Dvbv5ModulationCode(modulation->first) : kUnknownModulation;
    read.networkId = networkId;
    if (serviceId || channelNumber) {
        // A service that sends sound only is a radio channel.
        const bool radio = entry.Find("AUDIO_PID") != nullptr && entry.Find("VIDEO_PID") == nullptr;
        read.channel =
            sReadEntry::sChannel{entry.name, static_cast<int32_t>(channelNumber ? *channelNumber : *serviceId), radio};
    }
    filler.Add(read);
    return true;
}

bool cDvbv5Reader::Read(const std::string& bytes)
{
    std::optional<sDvbv5Entry> entry;
    for (const sTextLine& line : SplitLines(bytes)) {
        const std::string text = TrimBlanks(line.text.substr(0, line.text.find('#')));
        if (text.empty()) {
            continue;
        }
        if (text[0] == '[') {
            if (entry && !Finish(*entry)) {
                return false;
            }
            // The name ends at ']', or with the line where a comment cut it off.
            const std::size_t close = text.find(']');
            entry = sDvbv5Entry{line.number, text.substr(1, close == std::string::npos ? close : close - 1), {}};
            continue;
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) {
            return Fail(line.number, "the line is neither an entry ([NAME]), a KEY = value nor a comment");
        }
        const std::string key = UpperCase(TrimBlanks(text.substr(0, equals)));
        if (key.empty()) {
            return Fail(line.number, "the line has a value but no key");
        }
        if (!entry) {
            return Fail(line.number, "the key " + key + " stands before the first entry ([NAME])");
        }
        entry->keys[key] = {TrimBlanks(text.substr(equals + 1)), line.number};
    }
    return !entry || Finish(*entry);
}

} // namespace

bool ReadDvbv5File(const std::string& bytes, const sTuningReadOptions& options, cChannelList& list,
                   std::vector<sTuningReadMessage>& warnings, sTuningReadMessage& error)
{
    cDvbv5Reader reader(options, list, warnings, error);
    return reader.Read(bytes);
}
