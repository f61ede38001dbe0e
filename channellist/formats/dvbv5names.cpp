#include "channellist/formats/dvbv5names.h"

#include <unordered_map>
#include <unordered_set>

namespace {

bool IsBlankControl(unsigned char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

// The bytes of the character at `at`: in a code page without lead bytes (the
// usual one) every character is one byte, known without a look.
std::size_t SizeAt(const std::string& text, std::size_t at, const sAnsiCodePage& codePage)
{
    return codePage.leadBytes.empty() ? 1 : CharacterSize(text, at, codePage);
}

// ASCII letters in lower case; double-byte characters as they are.
std::string Folded(const std::string& name, const sAnsiCodePage& codePage)
{
    std::string folded = name;
    for (std::size_t at = 0; at < folded.size();) {
        const std::size_t size = SizeAt(folded, at, codePage);
        char& c = folded[at];
        if (c >= 'A' && c <= 'Z' && size == 1) {
            c = static_cast<char>(c - 'A' + 'a');
        }
        at += size;
    }
    return folded;
}

// "330.00MHz" for 330,000,000 Hz: two decimals, rounded.
std::string Megahertz(int32_t frequency)
{
    const int64_t hundredths = (static_cast<int64_t>(frequency) + 5000) / 10000;
    const int64_t decimals = hundredths % 100;
    return std::to_string(hundredths / 100) + (decimals < 10 ? ".0" : ".") + std::to_string(decimals) + "MHz";
}

} // namespace

std::string Dvbv5ChannelName(const cChannel& channel, const sAnsiCodePage& codePage)
{
    const std::string& original = channel.GetName();
    std::string name;
    name.reserve(original.size());
    for (std::size_t at = 0; at < original.size();) {
        const std::size_t size = SizeAt(original, at, codePage);
        const char c = original[at];
        const auto byte = static_cast<unsigned char>(c);
        if (size > 1) {
            name.append(original, at, size);
        } else if (IsBlankControl(byte)) {
            name += ' ';
        } else if (!IsControl(byte)) {
            name += c == '[' ? '(' : c == ']' ? ')' : c == ':' ? '.' : c;
        }
        at += size;
    }
    const std::size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) {
        return Megahertz(channel.GetFrequency()) + "#" + std::to_string(channel.GetChannelNumber());
    }
    name.erase(name.find_last_not_of(' ') + 1);
    name.erase(0, first);
    if (name.size() == 7 && Folded(name, codePage) == "channel") {
        name += " #" + std::to_string(channel.GetChannelNumber());
    }
    return name;
}

std::vector<std::string> Dvbv5ChannelNames(const std::vector<const cChannel*>& channels, const sAnsiCodePage& codePage)
{
    std::vector<std::string> names;
    names.reserve(channels.size());
    // Only asked whether a name is in them: hashed, as a scan may hold a
    // hundred thousand channels.
    std::unordered_set<std::string> own; // every channel's own name, folded
    own.reserve(channels.size());
    for (const cChannel* channel : channels) {
        names.push_back(Dvbv5ChannelName(*channel, codePage));
        own.insert(Folded(names.back(), codePage));
    }
    if (own.size() == names.size()) {
        return names; // no two alike: none is numbered
    }
    std::unordered_set<std::string> taken;
    taken.reserve(channels.size());
    std::unordered_map<std::string, unsigned> nextNumber; // per folded name
    for (std::string& name : names) {
        const std::string folded = Folded(name, codePage);
        if (taken.insert(folded).second) {
            continue;
        }
        unsigned& number = nextNumber.emplace(folded, 2).first->second;
        for (;; ++number) {
            const std::string numbered = name + " (" + std::to_string(number) + ")";
            const std::string foldedNumbered = Folded(numbered, codePage);
            if (own.count(foldedNumbered) == 0 && taken.insert(foldedNumbered).second) {
                name = numbered;
                break;
            }
        }
    }
    return names;
}
