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
    // The field's value as a number in its range; false (after Fail) when it
    // is not. Nothing when the entry lacks the key.
    bool Number(const sDvbv5Entry& entry, const sField& field, std::optional<int64_t>& value);

    cChannelList& list;
    std::vector<sTuningReadMessage>& warnings;
    sTuningReadMessage& error;
    cModelFiller filler;
};

bool cDvbv5Reader::Number(const sDvbv5Entry& entry, const sField& field, std::optional<int64_t>& value)
{
    const auto* found = entry.Find(field.key);
    if (found == nullptr) {
        value.reset();
        return true;
    }
    const std::string& text = found->first;
    value = ParseNumber(field.majorNumber ? text.substr(0, text.find('.')) : text, field.minimum, field.maximum);
    if (!value) {
        return Fail(found->second, std::string(field.key) + " \"" + text + "\" is not a number from " +
                                       std::to_string(field.minimum) + " to " + std::to_string(field.maximum));
    }
    return true;
}

bool cDvbv5Reader::Finish(const sDvbv5Entry& entry)
{
    const std::string where = "the entry [" + entry.name + "]";
    const auto* system = entry.Find("DELIVERY_SYSTEM");
    if (system == nullptr) {
        warnings.push_back(
            {entry.line, where + " names no DELIVERY_SYSTEM and is left out", "entries without DELIVERY_SYSTEM"});
        return true;
    }
    const std::vector<sFieldTable>& systems = Dvbv5SystemFields();
    const sFieldTable* table = nullptr;
    std::string known;
    for (const sFieldTable& candidate : systems) {
        table = table == nullptr && EqualsIgnoringCase(system->first, candidate.system) ? &candidate : table;
        known += std::string(known.empty() ? "neither " : " nor ") + candidate.system;
    }
    if (table == nullptr) {
        warnings.push_back({entry.line, where + " is left out: its DELIVERY_SYSTEM " + system->first + " is " + known,
                            system->first + " entries"});
        return true;
    }
    sReadEntry read;
    read.line = entry.line;
    read.cable = table->airMode == kAirModeCable;

    // Every number the system's keys and the channel keys hold, in range;
    // then the keys an entry of the system must have.
    std::optional<int64_t> values[static_cast<std::size_t>(eValue::AudioPid) + 1];
    const auto value = [&values](eValue which) -> std::optional<int64_t>& {
        return values[static_cast<std::size_t>(which)];
    };
    for (const sFieldTable* fields : {table, &Dvbv5ChannelFields()}) {
        for (const sField& field : fields->fields) {
            if (field.Read() && field.value != eValue::Modulation && !Number(entry, field, value(field.value))) {
                return false;
            }
        }
    }
    for (const sField& field : table->fields) {
        if (!field.required || value(field.value)) {
            continue;
        }
        // A key every system requires is simply missing; another is missing from this kind of entry.
        bool everySystem = true;
        for (const sFieldTable& other : systems) {
            const sField* same = other.Find(field.value);
            everySystem = everySystem && same != nullptr && same->required;
        }
        return Fail(entry.line,
                    where +
                        (everySystem ? " has no "
                                     : std::string(" is a ") + (read.cable ? "cable" : "antenna") + " entry without ") +
                        field.key);
    }
    read.frequency = static_cast<int32_t>(*value(eValue::Frequency));
    read.symbolRate = static_cast<int32_t>(value(eValue::SymbolRate).value_or(0));
    read.bandwidth = static_cast<int32_t>(value(eValue::Bandwidth).value_or(read.cable ? kCableBandwidth : 0));
    const sField* modulationField = table->Find(eValue::Modulation);
    const auto* modulation =
        modulationField != nullptr && modulationField->Read() ? entry.Find(modulationField->key) : nullptr;
    read.modulation = modulation != nullptr ? Dvbv5ModulationCode(modulation->first) : kUnknownModulation;
    read.networkId = value(eValue::NetworkId);
    const std::optional<int64_t>& serviceId = value(eValue::ServiceId);
    const std::optional<int64_t>& channelNumber = value(eValue::ChannelNumber);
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
