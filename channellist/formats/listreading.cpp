// The lines, numbers, comments and model filling of the window formats' readers.
#include "channellist/formats/listreading.h"

#include "channellist/formats/fieldtable.h"

namespace {

cTextOutput& Number(cTextOutput& out, int64_t value)
{
    return value < 0 ? out.Signed(static_cast<int32_t>(value)) : out.Unsigned(static_cast<uint32_t>(value));
}

} // namespace

std::string NotANumber(const char* what, std::string_view text, int64_t minimum, int64_t maximum)
{
    cTextOutput out;
    out.Text("the ").Text(what).Text(" \"").Text(std::string(text)).Text("\" is not a number from ");
    Number(Number(out, minimum).Text(" to "), maximum);
    return out.GetContent();
}

int32_t FromUnsigned(int64_t quotient, int64_t unit)
{
    return static_cast<int32_t>(static_cast<uint32_t>(quotient * unit));
}

int64_t MaxUnsignedQuotient(int64_t unit)
{
    return kMaxNetworkId / unit;
}

std::optional<uint8_t> ModulationCode(std::string_view name)
{
    static const char* const names[] = {"16QAM", "32QAM", "64QAM", "128QAM", "256QAM"};
    for (uint8_t i = 0; i < 5; ++i) {
        if (SameWord(name, names[i])) {
            return static_cast<uint8_t>(i + 2);
        }
    }
    return std::nullopt;
}

namespace {

struct sListChannel {
    std::string name;
    int32_t number = 0;
    bool radio = false;
    bool encrypted = false;
};

// "1 - Kanal 1 [TV,FTA]": the number, " - ", the name (which may be empty or
// hold anything) and the kind at the end of the line.
bool ReadChannelComment(std::string_view text, sListChannel& channel)
{
    const std::size_t dash = text.find(" - ");
    const std::size_t open = text.rfind(" [");
    if (dash == std::string_view::npos || open == std::string_view::npos || open < dash + 2 || text.back() != ']') {
        return false;
    }
    const std::optional<int64_t> number = NumberIn(text.substr(0, dash), INT32_MIN, INT32_MAX);
    const std::string_view kind = text.substr(open + 2, text.size() - open - 3);
    const std::size_t comma = kind.find(',');
    if (!number || comma == std::string_view::npos) {
        return false;
    }
    const std::string_view type = kind.substr(0, comma);
    const std::string_view access = kind.substr(comma + 1);
    if (!(SameWord(type, "TV") || SameWord(type, "Radio")) ||
        !(SameWord(access, "FTA") || SameWord(access, "Encrypted"))) {
        return false;
    }
    channel.number = static_cast<int32_t>(*number);
    // The name starts after " - " and ends before " [": for an empty name the two blanks are one.
    channel.name = open >= dash + 3 ? std::string(text.substr(dash + 3, open - dash - 3)) : std::string();
    channel.radio = SameWord(type, "Radio");
    channel.encrypted = SameWord(access, "Encrypted");
    return true;
}

// A comment's text after its prefix: a channel comment of the transponder
// above it, the header block's network name or id, or a comment passed over.
bool ReadListComment(std::string_view text, sListReading& reading, std::string& problem)
{
    const std::string_view trimmed = Trimmed(text);
    sListChannel channel;
    if (reading.stream != nullptr && !trimmed.empty() && ReadChannelComment(trimmed, channel)) {
        reading.list->AddChannelTo(reading.list->GetNetwork(0)->GetNetworkId(), *reading.stream,
                                   reading.Name(channel.name), channel.number, channel.encrypted, channel.radio);
        return true;
    }
    // "Network                  : Kabel Net": the label, padded, then ": " and the value as written.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return true;
    }
    const std::string_view label = Trimmed(text.substr(0, colon));
    std::string_view value = text.substr(colon + 1);
    value.remove_prefix(!value.empty() && value[0] == ' ' ? 1 : 0);
    if (SameWord(label, "Network")) {
        reading.networkName = std::string(value);
    } else if (SameWord(label, "Network ID")) {
        reading.networkId = NumberIn(Trimmed(value), 0, kMaxNetworkId);
        if (!reading.networkId) {
            problem = NotANumber("network id", Trimmed(value), 0, kMaxNetworkId);
            return false;
        }
    }
    return true;
}

} // namespace

std::string sListReading::Name(const std::string& name) const
{
    return utf8 && options->nameFromUtf8 ? options->nameFromUtf8(name) : name;
}

void sListReading::AddTransponder(int32_t frequency, uint8_t modulation_, int32_t symbolRate_, int32_t bandwidth_)
{
    cNetwork* network = list->GetNetwork(0);
    // The unsigned spelling of an id wraps into the model's signed one.
    const int32_t id = network != nullptr   ? network->GetNetworkId()
                       : options->networkId ? *options->networkId
                                            : static_cast<int32_t>(static_cast<uint32_t>(networkId.value_or(0)));
    stream = list->AddListEntry(id,
                                network != nullptr ? std::string()
                                : networkName      ? Name(*networkName)
                                                   : options->networkName,
                                kAirModeCable, frequency, modulation_, symbolRate_, bandwidth_);
}

bool ReadTransponderLines(const std::string& bytes, const char* commentPrefix, ListLineReader readLine,
                          const sReadOptions& options, cChannelList& list, std::vector<sReadMessage>&,
                          sReadMessage& error)
{
    cLineCursor lines(bytes);
    sListReading reading;
    reading.list = &list;
    reading.options = &options;
    reading.utf8 = lines.Utf8();
    const std::string_view prefix(commentPrefix);
    std::string problem;
    std::string_view line;
    while (lines.Next(line)) {
        const std::string_view text = Trimmed(line);
        if (text.empty()) {
            continue;
        }
        // A comment keeps the blanks at its end: a network name may end in them.
        const bool read = text.compare(0, prefix.size(), prefix) == 0
                              ? ReadListComment(line.substr(line.find(text[0]) + prefix.size()), reading, problem)
                              : readLine(text, reading, problem);
        if (!read) {
            return ReadFailed(list, error, lines.Number(), problem);
        }
    }
    return true;
}
