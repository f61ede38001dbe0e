// Writes every channel of the list as a comma-separated table.
#include "channellist/channellist.h"
#include "channellist/formats/csvwriter.h"
#include "channellist/formats/textoutput.h"
#include "channellist/formats/fieldtable.h"
#include "channellist/formats/listreading.h"

namespace {

// A name with a comma, a double quote or a line break is enclosed in double
// quotes, with its own double quotes doubled, so that it stays one field.
void WriteCsvText(cTextOutput& out, const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        out.Text(text);
        return;
    }
    out.Char('"');
    for (char c : text) {
        if (c == '"') {
            out.Char('"');
        }
        out.Char(c);
    }
    out.Char('"');
}

} // namespace

std::string CsvFileText(cChannelList& list, const sChannelFilter& filter)
{
    list.SortChannels();

    cTextOutput out;
    out.Text("Network,ID,Name,Frequency,Encrypted,Type").EndLine();
    for (const auto& channel : list.GetChannels()) {
        if (!filter.Accepts(*channel)) {
            continue;
        }
        out.Signed(channel->GetNetworkId()).Char(',');
        out.Signed(channel->GetChannelNumber()).Char(',');
        WriteCsvText(out, channel->GetName());
        out.Char(',').Signed(channel->GetFrequency()).Char(',');
        out.Text(channel->IsScrambled() ? "yes" : "no").Char(',');
        out.Text(channel->IsRadio() ? "radio" : "TV").EndLine();
    }
    return out.TakeContent();
}

namespace {

const char* const kCsvHeader[] = {"Network", "ID", "Name", "Frequency", "Encrypted", "Type"};
constexpr std::size_t kCsvColumns = 6;

// The fields of one record from `at` on, which then stands after its line
// end; a quoted field (its double quotes doubled) may hold commas and line
// breaks, and `lines` counts the lines the record took. False with `problem`
// set for text after a closing quote or a quote left open.
bool NextRecord(const std::string& bytes, std::size_t& at, int& lines, std::vector<std::string>& fields,
                std::string& problem)
{
    fields.assign(1, std::string());
    ++lines;
    bool quoted = false;
    bool closed = false; // the field's closing quote went by
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        std::string& field = fields.back();
        if (quoted) {
            if (c == '"' && at + 1 < bytes.size() && bytes[at + 1] == '"') {
                field += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
                closed = true;
            } else {
                lines += c == '\n';
                field += c;
            }
        } else if (c == ',') {
            fields.emplace_back();
            closed = false;
        } else if (c == '\n' || (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')) {
            at += c == '\r' ? 2 : 1;
            return true;
        } else if (closed) {
            problem = "text follows the closing double quote of field " + std::to_string(fields.size());
            return false;
        } else if (c == '"' && field.empty()) {
            quoted = true;
        } else {
            field += c;
        }
    }
    if (quoted) {
        problem = "the double quote that opens field " + std::to_string(fields.size()) + " is never closed";
        return false;
    }
    return true;
}

} // namespace

bool ReadCsvChannelTable(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                         std::vector<sReadMessage>&, sReadMessage& error)
{
    const bool utf8 = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::size_t at = utf8 ? 3 : 0;
    int lines = 0;
    bool headed = false;
    std::vector<std::string> fields;
    std::string problem;
    while (at < bytes.size()) {
        const int line = lines + 1;
        if (!NextRecord(bytes, at, lines, fields, problem)) {
            return ReadFailed(list, error, line, problem);
        }
        if (fields.size() == 1 && Trimmed(fields[0]).empty()) {
            continue;
        }
        if (!headed) {
            headed = fields.size() == kCsvColumns;
            for (std::size_t i = 0; headed && i < kCsvColumns; ++i) {
                headed = SameWord(Trimmed(fields[i]), kCsvHeader[i]);
            }
            if (!headed) {
                return ReadFailed(list, error, line,
                                  "the table does not begin with its header Network,ID,Name,Frequency,Encrypted,Type");
            }
            continue;
        }
        if (fields.size() < kCsvColumns) {
            return ReadFailed(list, error, line, "the row has fewer fields than the header's six");
        }
        // A name with commas, unquoted: every field between the ID and the last three.
        const std::size_t last = fields.size() - 3;
        std::string name = fields[2];
        for (std::size_t i = 3; i < last; ++i) {
            name += ',' + fields[i];
        }
        // Network, ID and Frequency, signed (a network id also in its unsigned spelling).
        static const char* const kNumbers[] = {"network id", "channel number", "frequency"};
        int64_t numbers[3] = {0, 0, 0};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string_view text = Trimmed(fields[i == 2 ? last : i]);
            const int64_t most = i == 0 ? kMaxNetworkId : INT32_MAX;
            const std::optional<int64_t> number = NumberIn(text, INT32_MIN, most);
            if (!number) {
                return ReadFailed(list, error, line, NotANumber(kNumbers[i], text, INT32_MIN, most));
            }
            numbers[i] = *number;
        }
        const std::string_view encrypted = Trimmed(fields[last + 1]);
        const std::string_view type = Trimmed(fields[last + 2]);
        const bool yes = SameWord(encrypted, "yes");
        const bool radio = SameWord(type, "radio");
        if ((!yes && !SameWord(encrypted, "no")) || (!radio && !SameWord(type, "TV"))) {
            return ReadFailed(list, error, line,
                              "the last two fields are not Encrypted (yes or no) and Type (TV or radio)");
        }
        const int32_t networkId =
            options.networkId ? *options.networkId : static_cast<int32_t>(static_cast<uint32_t>(numbers[0]));
        // 255: the table says nothing of the air mode, which stays unknown.
        cTransportStream* stream =
            list.AddTransponder(networkId, options.networkName, 255, static_cast<int32_t>(numbers[2]), 0, 0, 0);
        list.AddChannelTo(networkId, *stream, utf8 && options.nameFromUtf8 ? options.nameFromUtf8(name) : name,
                          static_cast<int32_t>(numbers[1]), yes, radio);
    }
    return true;
}
