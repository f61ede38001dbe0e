// Writes every channel of the list as a comma-separated table.
#include "channellist/channellist.h"
#include "channellist/formats/csvwriter.h"
#include "channellist/formats/textoutput.h"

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
