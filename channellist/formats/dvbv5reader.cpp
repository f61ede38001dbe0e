// Reads a dvbv5 file: "[NAME]" entries of "KEY = value" lines, keys in any
// case, '#' starting a comment anywhere in a line but in an entry's name.
// An entry with a SERVICE_ID or a VCHANNEL is a channel of its transponder
// (a channel file); any other is a transponder alone (a scan file,
// "[CHANNEL]").
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "channellist/formats/antennanames.h"
#include "channellist/formats/tuningfilewriter.h"
#include "channellist/formats/tuningreadsupport.h"

namespace {

// An entry as written: its name, and each key (upper-cased) with its value
// and line; a key given twice counts with its last value. One entry is kept
// for the whole file, its strings reused from entry to entry.
class cDvbv5Entry {
public:
    int line = 0;
    std::string name;

    void Start(int at, std::string_view entryName)
    {
        line = at;
        name.assign(entryName);
        used = 0;
        index.clear();
    }

    void Set(const std::string& key, std::string_view value, int at)
    {
        std::size_t slot = Slot(key);
        if (slot == used) {
            if (used == keys.size()) {
                keys.emplace_back();
            }
            keys[used].first = key;
            if (!index.empty()) {
                index.emplace(key, used);
            }
            ++used;
        }
        keys[slot].second.first.assign(value);
        keys[slot].second.second = at;
    }

    const std::pair<std::string, int>* Find(const char* key) const
    {
        if (index.empty()) {
            for (std::size_t i = 0; i < used; ++i) {
                // The first letter first: no key is empty, and most differ there.
                if (keys[i].first[0] == key[0] && keys[i].first == key) {
                    return &keys[i].second;
                }
            }
            return nullptr;
        }
        const auto found = index.find(key);
        return found == index.end() ? nullptr : &keys[found->second].second;
    }

private:
    // The slot of `key`; `used` when it is not there yet. An entry holds a
    // dozen keys, searched one by one; one with more is searched by a hash.
    std::size_t Slot(const std::string& key)
    {
        if (index.empty() && used >= kKeysSearchedInTurn) {
            for (std::size_t i = 0; i < used; ++i) {
                index.emplace(keys[i].first, i);
            }
        }
        if (index.empty()) {
            std::size_t i = 0;
            while (i < used && keys[i].first != key) {
                ++i;
            }
            return i;
        }
        const auto found = index.find(key);
        return found == index.end() ? used : found->second;
    }

    static constexpr std::size_t kKeysSearchedInTurn = 32;
    std::vector<std::pair<std::string, std::pair<std::string, int>>> keys; // [0, used) are this entry's
    std::size_t used = 0;
    std::unordered_map<std::string, std::size_t> index; // by key, once the entry holds many
};

// `text` upper-cased into `upper` (whose buffer is kept).
void UpperCaseInto(std::string_view text, std::string& upper)
{
    upper.assign(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
}

// Turns the entries into the model's entries and hands them on.
class cDvbv5Reader : private sEntryReading {
public:
    using sEntryReading::sEntryReading;

    bool Read(const std::string& bytes);

private:
    bool Finish(const cDvbv5Entry& entry);
    // The field's value as a number in its range; false (after Fail) when it
    // is not. Nothing when the entry lacks the key.
    bool Number(const cDvbv5Entry& entry, const sField& field, std::optional<int64_t>& value);
};

bool cDvbv5Reader::Number(const cDvbv5Entry& entry, const sField& field, std::optional<int64_t>& value)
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

bool cDvbv5Reader::Finish(const cDvbv5Entry& entry)
{
    // Made for a message only: most entries need none.
    const auto where = [&entry] { return "the entry [" + entry.name + "]"; };
    const auto* system = entry.Find("DELIVERY_SYSTEM");
    if (system == nullptr) {
        warnings.push_back(
            {entry.line, where() + " names no DELIVERY_SYSTEM and is left out", "entries without DELIVERY_SYSTEM"});
        return true;
    }
    const std::vector<sFieldTable>& systems = Dvbv5SystemFields();
    const sFieldTable* table = nullptr;
    for (const sFieldTable& candidate : systems) {
        table = table == nullptr && EqualsIgnoringCase(system->first, candidate.system) ? &candidate : table;
    }
    if (table == nullptr) {
        std::string known;
        for (std::size_t i = 0; i < systems.size(); ++i) {
            known += std::string(i == 0 ? "none of " : i + 1 == systems.size() ? " and " : ", ") + systems[i].system;
        }
        warnings.push_back({entry.line, where() + " is left out: its DELIVERY_SYSTEM " + system->first + " is " + known,
                            system->first + " entries"});
        return true;
    }
    sReadEntry read;
    read.line = entry.line;
    read.cable = table->airMode == kAirModeCable;

    // Every number the system's keys and the channel keys hold, in range;
    // then the keys an entry of the system must have.
    std::optional<int64_t> values[kValueCount];
    const auto value = [&values](eValue which) -> std::optional<int64_t>& {
        return values[static_cast<std::size_t>(which)];
    };
    for (const sFieldTable* fields : {table, &Dvbv5ChannelFields()}) {
        for (const sField& field : fields->fields) {
            if (field.Read() && field.value != eValue::Modulation && !IsAntennaWord(field.value) &&
                !Number(entry, field, value(field.value))) {
                return false;
            }
        }
    }
    // The antenna parameters' words; a key the entry lacks stays automatic.
    read.antenna.system = table->secondGeneration ? eAntennaSystem::DvbT2 : eAntennaSystem::DvbT;
    for (const sField& field : table->fields) {
        const auto* word = IsAntennaWord(field.value) ? entry.Find(field.key) : nullptr;
        if (word != nullptr && !SetAntennaWord(read.antenna, field.value, word->first, eSpelling::Dvbv5)) {
            return Fail(word->second, std::string(field.key) + " \"" + word->first + "\" is not a " +
                                          ValueName(field.value) + " of a " + table->system + " entry");
        }
    }
    read.antenna.streamId = static_cast<uint32_t>(value(eValue::StreamId).value_or(0));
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
                    where() +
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
    cDvbv5Entry entry;
    bool inEntry = false;
    std::string key;
    cLineCursor lines(bytes);
    std::string_view line;
    while (lines.Next(line)) {
        const int number = lines.Number();
        // An entry's name ends at ']' and keeps a '#' before it, as libdvbv5
        // reads it (and writes "[362.00MHz#13]" for a service of no name).
        const std::string_view whole = Trimmed(line);
        const bool named = !whole.empty() && whole[0] == '[' && whole.find(']') != std::string_view::npos;
        const std::string_view text = named ? whole : Trimmed(line.substr(0, line.find('#')));
        if (text.empty()) {
            continue;
        }
        if (text[0] == '[') {
            if (inEntry && !Finish(entry)) {
                return false;
            }
            // The name ends at ']', or with the line where a comment cut it off.
            const std::size_t close = text.find(']');
            entry.Start(number, text.substr(1, close == std::string_view::npos ? close : close - 1));
            inEntry = true;
            continue;
        }
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos) {
            return Fail(number, "the line is neither an entry ([NAME]), a KEY = value nor a comment");
        }
        UpperCaseInto(Trimmed(text.substr(0, equals)), key);
        if (key.empty()) {
            return Fail(number, "the line has a value but no key");
        }
        if (!inEntry) {
            return Fail(number, "the key " + key + " stands before the first entry ([NAME])");
        }
        entry.Set(key, Trimmed(text.substr(equals + 1)), number);
    }
    return !inEntry || Finish(entry);
}

} // namespace

bool ReadDvbv5File(const std::string& bytes, const sTuningReadOptions& options, cChannelList& list,
                   std::vector<sTuningReadMessage>& warnings, sTuningReadMessage& error)
{
    cDvbv5Reader reader(options, list, warnings, error);
    return reader.Read(bytes);
}
