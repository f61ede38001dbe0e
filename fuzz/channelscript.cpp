/*
 * Turns fuzz input into a file name and a bounded list of channels, and such a list back into
 * bytes. Reading expands runs into separate channels, while writing emits single records only.
 * Both directions must keep the same field order and widths, so a change to one needs the same
 * change in the other.
 */
#include "fuzz/channelscript.h"

namespace {

// Compared before a copy is added, so the total can pass it by one channel's names: with two names
// of 65535 bytes, two copies make 262140, still below 262144, and a third is added.
constexpr std::size_t kMaxNameBytes = 256u << 10;

// Replaces byte for byte, so the length stays: "a/b c" becomes "a_b_c".
std::string FileNameOf(const std::string& bytes)
{
    std::string name;
    for (char c : bytes) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        name += plain ? c : '_';
    }
    return name.empty() ? "list" : name;
}

// Wrapping arithmetic for the runs' steps (signed overflow is not an option).
int32_t Step(int32_t base, int32_t step, uint32_t k)
{
    // Unsigned arithmetic wraps modulo 2^32, which also handles negative steps: base 10, step -3
    // and k 2 give 4.
    return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(step) * k);
}

void PutU32(std::string& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xFFu);
    }
}

// Cuts the text at 65535 bytes so that the length fits its two bytes and matches what follows. A
// length of 300 is written as 0x2C, 0x01.
void PutText16(std::string& out, const std::string& text)
{
    const std::size_t length = text.size() < 0xFFFFu ? text.size() : 0xFFFFu;
    out += static_cast<char>(length & 0xFFu);
    out += static_cast<char>(length >> 8);
    out.append(text, 0, length);
}

} // namespace

sChannelScript ReadChannelScript(cFuzzInput& in, std::size_t maxChannels)
{
    // Runs copy their names: a budget of name bytes keeps the files small
    // enough for many runs a second.
    std::size_t nameBytes = 0;
    sChannelScript script;
    script.fileName = FileNameOf(in.Bytes(in.U8() % 100u));
    while (!in.AtEnd() && script.channels.size() < maxChannels) {
        const uint8_t kind = in.U8();
        sScriptChannel channel;
        const uint8_t flags = in.U8();
        channel.radio = (flags & 1u) != 0;
        channel.scrambled = (flags & 2u) != 0;
        channel.networkId = in.I32();
        channel.airMode = in.U8();
        channel.frequency = in.I32();
        channel.modulation = in.U8();
        channel.symbolRate = in.I32();
        channel.bandwidth = in.I32();
        channel.channelNumber = in.I32();
        channel.serviceName = in.Text16();
        channel.networkName = in.Text16();
        if ((kind & 1u) == 0) {
            // Single channels are not charged to the name budget; maxChannels alone limits them.
            script.channels.push_back(channel);
            continue;
        }
        const uint16_t count = in.U16();
        const int32_t frequencyStep = in.I32();
        const int32_t numberStep = in.I32();
        // 1 to 256, so the remainder below never divides by zero.
        const uint32_t networks = in.U8() + 1u;
        // The run's fields are already consumed here, so stopping early leaves the input at the
        // next record. The budget is shared by all runs: once spent, later runs add nothing.
        for (uint32_t k = 0; k < count && script.channels.size() < maxChannels && nameBytes < kMaxNameBytes; ++k) {
            nameBytes += channel.serviceName.size() + channel.networkName.size();
            sScriptChannel copy = channel;
            copy.frequency = Step(channel.frequency, frequencyStep, k);
            copy.channelNumber = Step(channel.channelNumber, numberStep, k);
            // With id 10 and networks 3, the copies get 10, 11, 12, 10 and so on.
            copy.networkId = Step(channel.networkId, 1, k % networks);
            script.channels.push_back(copy);
        }
    }
    return script;
}

std::string WriteChannelScript(const sChannelScript& script)
{
    std::string out;
    // The reader takes the length modulo 100: a length of 100 would read as 0 and the name's bytes
    // as records.
    const std::string name = script.fileName.substr(0, 99);
    out += static_cast<char>(name.size());
    out += name;
    for (const sScriptChannel& channel : script.channels) {
        // Kind 0 marks a single channel, so no run fields follow the names.
        out += '\0';
        out += static_cast<char>((channel.radio ? 1 : 0) | (channel.scrambled ? 2 : 0));
        PutU32(out, static_cast<uint32_t>(channel.networkId));
        out += static_cast<char>(channel.airMode);
        PutU32(out, static_cast<uint32_t>(channel.frequency));
        out += static_cast<char>(channel.modulation);
        PutU32(out, static_cast<uint32_t>(channel.symbolRate));
        PutU32(out, static_cast<uint32_t>(channel.bandwidth));
        PutU32(out, static_cast<uint32_t>(channel.channelNumber));
        PutText16(out, channel.serviceName);
        PutText16(out, channel.networkName);
    }
    return out;
}
