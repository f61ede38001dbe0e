#include "fuzz/expectedimport.h"

#include <map>
#include <unordered_map>

namespace {

const std::string kTvPath = "SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV";
const std::string kRadioPath = "SOFTWARE\\anysee\\anysee-T\\CHANNEL_RADIO";

constexpr uint32_t kString = 1, kExpandString = 2, kDword = 4;

struct sValue {
    uint32_t type;
    std::string bytes;
};

// The key tree the script describes: a key made by its path makes the keys
// above it; each key lists its subkeys in the order they were made. A value
// set again replaces the earlier one; a key once refused stays refused.
struct sTree {
    struct sKey {
        std::vector<std::string> subkeys;
        std::map<std::string, sValue> values;
        bool openable = true;
    };
    // By path: hashed, since the paths share a long prefix that an ordered
    // map would compare again and again.
    std::unordered_map<std::string, sKey> keys;

    sKey& Make(const std::string& path)
    {
        const auto found = keys.find(path);
        if (found != keys.end()) {
            return found->second;
        }
        const std::size_t slash = path.rfind('\\');
        if (slash != std::string::npos) {
            Make(path.substr(0, slash)).subkeys.push_back(path.substr(slash + 1));
        }
        return keys[path];
    }
    // The key at `path` when it can be opened, else none.
    const sKey* Open(const std::string& path) const
    {
        const auto found = keys.find(path);
        return found != keys.end() && found->second.openable ? &found->second : nullptr;
    }
};

// Thrown at the first value that cannot be read, with its message.
struct sStop {
    std::string error;
};

const sValue* Find(const sTree::sKey* key, const char* name)
{
    if (key == nullptr) {
        return nullptr;
    }
    const auto found = key->values.find(name);
    return found == key->values.end() ? nullptr : &found->second;
}

// A string: "" when missing; the text up to its first NUL; another kind stops.
std::string ReadString(const sTree::sKey* key, const char* name)
{
    const sValue* value = Find(key, name);
    if (value == nullptr) {
        return "";
    }
    if (value->type != kString && value->type != kExpandString) {
        throw sStop{std::string("Invalid data type for '") + name + "'"};
    }
    return value->bytes.substr(0, value->bytes.find('\0'));
}

// A 32-bit number: missing or longer than 4 bytes stops with "Failed to get
// data"; another kind of 4 bytes or fewer with "Invalid data type"; fewer
// bytes read as the low ones (little-endian).
int32_t ReadNumber(const sTree::sKey* key, const char* name)
{
    const sValue* value = Find(key, name);
    if (value == nullptr || value->bytes.size() > 4) {
        throw sStop{std::string("Failed to get data for '") + name + "'"};
    }
    if (value->type != kDword) {
        throw sStop{std::string("Invalid data type for '") + name + "'"};
    }
    uint32_t number = 0;
    for (std::size_t i = 0; i < value->bytes.size(); ++i) {
        number |= static_cast<uint32_t>(static_cast<unsigned char>(value->bytes[i])) << (8 * i);
    }
    return static_cast<int32_t>(number);
}

uint8_t LowByte(int32_t value)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(value) % 256u);
}

void ReadParent(const sTree& tree, const std::string& parent, bool radio, std::vector<sScriptChannel>& channels)
{
    const sTree::sKey* key = tree.Open(parent);
    if (key == nullptr) {
        return;
    }
    for (const std::string& name : key->subkeys) {
        const sTree::sKey* channelKey = tree.Open(parent + "\\" + name);
        sScriptChannel c;
        c.radio = radio;
        // In the Viewer's order: the first that cannot be read stops here.
        c.serviceName = ReadString(channelKey, "SVC_NAME");
        c.channelNumber = ReadNumber(channelKey, "CHANNEL_NUMBER");
        c.frequency = ReadNumber(channelKey, "FREQUENCY");
        c.symbolRate = ReadNumber(channelKey, "DUMMY5");
        c.bandwidth = ReadNumber(channelKey, "BANDWIDTH");
        c.modulation = LowByte(ReadNumber(channelKey, "INPUT"));
        c.scrambled = ReadNumber(channelKey, "SCRAMBLED") != 0;
        c.networkId = ReadNumber(channelKey, "NETWORK_ID");
        c.networkName = ReadString(channelKey, "NETWORK_NAME");
        c.airMode = LowByte(ReadNumber(channelKey, "AIR_MODE"));
        channels.push_back(c);
    }
}

} // namespace

sExpectedImport ExpectedImport(const sKeyScript& script)
{
    sTree tree;
    if (script.tvExists) {
        tree.Make(kTvPath);
    }
    if (script.radioExists) {
        tree.Make(kRadioPath);
    }
    for (const sScriptKey& key : script.keys) {
        sTree::sKey& made = tree.Make((key.radio ? kRadioPath : kTvPath) + "\\" + key.name);
        for (const sScriptValue& value : key.values) {
            made.values[value.name] = sValue{value.type, value.bytes};
        }
        made.openable = made.openable && key.openable;
    }
    if (!script.tvOpenable) {
        tree.Make(kTvPath).openable = false;
    }
    if (!script.radioOpenable) {
        tree.Make(kRadioPath).openable = false;
    }

    sExpectedImport expected;
    try {
        ReadParent(tree, kTvPath, false, expected.channels);
        ReadParent(tree, kRadioPath, true, expected.channels);
    } catch (const sStop& stop) {
        expected.error = stop.error;
    }
    return expected;
}
