/*
 * Turns fuzz input bytes into a tree of channel keys and turns such a tree back into bytes.
 * ReadKeyScript takes one record at a time and expands a run into stepped copies as it goes, so
 * the tree holds plain keys only. WriteKeyScript emits the same layout without runs, cutting
 * whatever a length or count byte cannot express. Both directions share the value name table and
 * must change together.
 */
#include "fuzz/keyscript.h"

#include <algorithm>

// A name's position is its byte in the input, so reordering entries changes what existing inputs
// mean.
const char* const kViewerValueNames[10] = {"SVC_NAME", "CHANNEL_NUMBER", "FREQUENCY",  "DUMMY5",       "BANDWIDTH",
                                           "INPUT",    "SCRAMBLED",      "NETWORK_ID", "NETWORK_NAME", "AIR_MODE"};

namespace {

constexpr uint32_t kDword = 4;
constexpr std::size_t kMaxDataBytes = 256u << 10;

// Pads to at least four digits: 7 gives "0007", 12345 stays whole. The size test keeps the
// unsigned subtraction from wrapping.
std::string Name4(std::size_t index)
{
    std::string name = std::to_string(index);
    return std::string(name.size() < 4 ? 4 - name.size() : 0, '0') + name;
}

// Steps a 4-byte REG_DWORD value k times by `step` (wrapping).
void StepDword(sScriptValue& value, int32_t step, uint32_t k)
{
    // Values of another type or size stay as they are, so malformed data reaches the script
    // unchanged.
    if (value.type != kDword || value.bytes.size() != 4) {
        return;
    }
    uint32_t number = 0;
    for (int i = 0; i < 4; ++i) {
        // Without the unsigned char cast, a byte such as 0x80 could sign-extend and set all the
        // higher bits.
        number |= static_cast<uint32_t>(static_cast<unsigned char>(value.bytes[i])) << (8 * i);
    }
    number += static_cast<uint32_t>(step) * k;
    for (int i = 0; i < 4; ++i) {
        value.bytes[i] = static_cast<char>(number >> (8 * i) & 0xFFu);
    }
}

void PutText(std::string& out, const std::string& text, std::size_t lengthBytes)
{
    const std::size_t limit = lengthBytes == 1 ? 0xFFu : 0xFFFFu;
    // The length written and the bytes appended must agree, or the reader loses its place; a
    // 300-byte name with a one-byte length becomes 255 bytes.
    const std::size_t length = std::min(text.size(), limit);
    out += static_cast<char>(length & 0xFFu);
    if (lengthBytes == 2) {
        out += static_cast<char>(length >> 8);
    }
    out.append(text, 0, length);
}

} // namespace

sKeyScript ReadKeyScript(cFuzzInput& in, std::size_t maxKeys)
{
    sKeyScript script;
    const uint8_t flags = in.U8();
    script.tvOpenable = (flags & 1u) == 0;
    script.radioOpenable = (flags & 2u) == 0;
    script.tvExists = (flags & 4u) == 0;
    script.radioExists = (flags & 8u) == 0;
    std::size_t counts[2] = {0, 0};
    // Runs copy their data: a budget of data bytes keeps the scan small
    // enough for many runs a second.
    std::size_t dataBytes = 0;
    while (!in.AtEnd() && script.keys.size() < maxKeys) {
        const uint8_t kind = in.U8();
        sScriptKey key;
        key.radio = (kind & 1u) != 0;
        key.openable = (kind & 2u) == 0;
        const bool named = (kind & 8u) != 0;
        if (named) {
            key.name = in.Bytes(in.U8());
        }
        const unsigned valueCount = in.U8() % 16u;
        for (unsigned v = 0; v < valueCount; ++v) {
            sScriptValue value;
            const uint8_t name = in.U8();
            value.name = name < 10 ? kViewerValueNames[name] : in.Bytes(in.U8());
            const uint8_t type = in.U8();
            value.type = type == 255 ? in.U32() : type;
            value.bytes = in.Text16();
            key.values.push_back(value);
        }
        // TV and radio count separately, and named keys count too: an unnamed key after one named
        // key becomes 0001.
        std::size_t& count = counts[key.radio ? 1 : 0];
        if ((kind & 4u) == 0) {
            if (!named) {
                key.name = Name4(count);
            }
            ++count;
            script.keys.push_back(key);
            continue;
        }
        const uint16_t repeat = in.U16();
        const int32_t frequencyStep = in.I32();
        const int32_t numberStep = in.I32();
        // Adding one keeps the modulo below from dividing by zero; byte 0 leaves NETWORK_ID
        // unstepped.
        const uint32_t networks = in.U8() + 1u;
        std::size_t keyBytes = key.name.size();
        for (const sScriptValue& value : key.values) {
            keyBytes += value.name.size() + value.bytes.size();
        }
        // The budget is tested before each copy, so the last one may overshoot it. Keys without
        // name or values cost nothing; repeat and maxKeys bound those.
        for (uint32_t k = 0; k < repeat && script.keys.size() < maxKeys && dataBytes < kMaxDataBytes; ++k) {
            dataBytes += keyBytes;
            // Each copy starts from the unstepped key, so steps don't accumulate: frequency 100
            // with step 8 gives 124 at k = 3.
            sScriptKey copy = key;
            copy.name = named ? key.name + "." + std::to_string(k) : Name4(count);
            ++count;
            for (sScriptValue& value : copy.values) {
                if (value.name == "FREQUENCY") {
                    StepDword(value, frequencyStep, k);
                } else if (value.name == "CHANNEL_NUMBER") {
                    StepDword(value, numberStep, k);
                } else if (value.name == "NETWORK_ID") {
                    StepDword(value, 1, k % networks);
                }
            }
            script.keys.push_back(copy);
        }
    }
    return script;
}

std::string WriteKeyScript(const sKeyScript& script)
{
    std::string out;
    out += static_cast<char>((script.tvOpenable ? 0 : 1) | (script.radioOpenable ? 0 : 2) | (script.tvExists ? 0 : 4) |
                             (script.radioExists ? 0 : 8));
    for (const sScriptKey& key : script.keys) {
        out += static_cast<char>((key.radio ? 1 : 0) | (key.openable ? 0 : 2) | 8);
        PutText(out, key.name, 1);
        // The reader takes this byte modulo 16, so a count of 16 would read back as 0 and the
        // values would be parsed as keys.
        out += static_cast<char>(std::min<std::size_t>(key.values.size(), 15));
        for (std::size_t v = 0; v < key.values.size() && v < 15; ++v) {
            const sScriptValue& value = key.values[v];
            const auto known = std::find(std::begin(kViewerValueNames), std::end(kViewerValueNames), value.name);
            if (known != std::end(kViewerValueNames)) {
                out += static_cast<char>(known - std::begin(kViewerValueNames));
            } else {
                out += static_cast<char>(10);
                PutText(out, value.name, 1);
            }
            // Type 255 itself needs the long form, since that byte announces a four-byte type.
            if (value.type < 255) {
                out += static_cast<char>(value.type);
            } else {
                out += static_cast<char>(255);
                for (int i = 0; i < 4; ++i) {
                    out += static_cast<char>(value.type >> (8 * i) & 0xFFu);
                }
            }
            PutText(out, value.bytes, 2);
        }
    }
    return out;
}
