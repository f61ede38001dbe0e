// The lines, numbers and model filling of the tuning file readers.
#include "channellist/formats/tuningreadsupport.h"

#include <algorithm>

#include "channellist/formats/tuningfilewriter.h"

std::vector<sTextLine> SplitLines(const std::string& bytes)
{
    std::vector<sTextLine> lines;
    cLineCursor walk(bytes);
    std::string_view text;
    while (walk.Next(text)) {
        lines.push_back({walk.Number(), std::string(text)});
    }
    return lines;
}

std::string TrimBlanks(const std::string& text)
{
    return std::string(Trimmed(text));
}

std::optional<int64_t> ParseNumber(const std::string& text, int64_t minimum, int64_t maximum)
{
    // The tuning files take "-0" as 0 even where no negative number is
    // allowed, which NumberIn refuses.
    const std::optional<int64_t> value = NumberIn(text, std::min<int64_t>(minimum, -1), maximum);
    return value && *value >= minimum ? value : std::nullopt;
}

std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        fields.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) {
            return fields;
        }
        start = end + 1;
    }
}

std::optional<int64_t> LeadingNumber(const std::string& text, int64_t maximum)
{
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9' && digits < 12) {
        ++digits;
    }
    return ParseNumber(text.substr(0, digits), 0, maximum);
}

cModelFiller::cModelFiller(const sTuningReadOptions& options_, cChannelList& list_,
                           std::vector<sTuningReadMessage>& warnings_)
    : options(options_),
      list(list_),
      warnings(warnings_)
{}

void cModelFiller::Add(const sReadEntry& entry)
{
    const int8_t airMode = entry.cable ? kAirModeCable : kAirModeAntenna;
    if (list.GetAirMode() != -1 && list.GetAirMode() != airMode) {
        const std::string kind = entry.cable ? "cable" : "antenna";
        const std::string listKind = entry.cable ? "antenna" : "cable";
        warnings.push_back({entry.line,
                            (entry.cable ? "a " : "an ") + kind + " entry in a list of " + listKind +
                                " entries (the first entry's kind) is left out",
                            kind + " entries in a list of " + listKind + " entries"});
        return;
    }
    // The unsigned spelling of an id wraps into the model's signed one.
    const int32_t networkId = options.networkId
                                  ? *options.networkId
                                  : static_cast<int32_t>(static_cast<uint32_t>(entry.networkId.value_or(0)));
    // An antenna entry's modulation is one of its antenna parameters; the
    // model's modulation code is the cable one's. Antenna entries of one
    // frequency that differ in their system or a parameter (a DVB-T and a
    // DVB-T2 one, two PLPs) are alternatives, each a transponder.
    const uint8_t modulation = entry.cable ? entry.modulation : kUnknownModulation;
    cTransportStream* stream =
        list.AddTransponder(networkId, options.networkName, static_cast<uint8_t>(airMode), entry.frequency, modulation,
                            entry.symbolRate, entry.bandwidth, entry.cable ? sAntennaParameters() : entry.antenna);
    if (entry.channel) {
        const std::string name = options.nameFromUtf8 ? options.nameFromUtf8(entry.channel->name) : entry.channel->name;
        list.AddChannelTo(networkId, *stream, name, entry.channel->number, entry.channel->scrambled,
                          entry.channel->radio);
    }
}

std::string NetworkNameFromFileName(const std::string& path, const sAnsiCodePage& codePage)
{
    const std::vector<std::string> parts = SplitPath(path, codePage);
    std::string name = parts.empty() ? std::string() : parts.back();
    // The collection's country prefix: two lower-case letters and a '-'.
    if (name.size() > 3 && name[0] >= 'a' && name[0] <= 'z' && name[1] >= 'a' && name[1] <= 'z' && name[2] == '-') {
        name.erase(0, 3);
    }
    // By character: in a double-byte code page '_' may be a character's second byte.
    for (std::size_t at = 0; at < name.size(); at += CharacterSize(name, at, codePage)) {
        if (name[at] == '_') {
            name[at] = ' ';
        }
    }
    return name;
}
