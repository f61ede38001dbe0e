// Writes one network as zap lines, the columns dvb-format-convert -O ZAP
// writes for a dvbv5 channel file of the same channels.
#include <algorithm>

#include "channellist/formats/antennanames.h"
#include "channellist/formats/dvbv5names.h"
#include "channellist/formats/textoutput.h"
#include "channellist/formats/tuningfilewriter.h"
#include "channellist/formats/zap.h"

std::string ZapLineName(std::string name)
{
    // The readers drop a byte order mark before the first line: the marks,
    // which show as nothing, are left out before every name, and so are the
    // blanks they hid (the readers drop blanks before a line).
    const bool marked = name.compare(0, 3, "\xEF\xBB\xBF") == 0;
    while (name.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        name.erase(0, std::min(name.find_first_not_of(" \t", 3), name.size()));
    }
    if (marked && name.empty()) {
        name = "-";
    }
    // The dvbv5 library skips a line that starts with '#' as a comment.
    if (!name.empty() && name[0] == '#') {
        name[0] = '.';
    }
    return name;
}

namespace {

void WriteLine(cTextOutput& out, const sFieldTable& columns, const cTransportStream& stream, const std::string& name)
{
    for (std::size_t i = 0; i < columns.fields.size(); ++i) {
        const sField& field = columns.fields[i];
        if (i > 0) {
            out.Char(':');
        }
        switch (field.value) {
        case eValue::ChannelName: out.Text(name); break;
        case eValue::Frequency: out.Unsigned(static_cast<uint32_t>(stream.GetFrequency())); break;
        case eValue::SymbolRate: out.Unsigned(static_cast<uint32_t>(stream.GetSymbolRate())); break;
        case eValue::Modulation: out.Text(ZapModulationName(stream.GetModulation())); break;
        case eValue::Bandwidth: out.Text(ZapBandwidthName(stream.GetBandwidth())); break;
        // The scan knows no PIDs and no service id: a player tuning by this
        // file finds the service on its transponder by name.
        case eValue::VideoPid:
        case eValue::AudioPid:
        case eValue::ServiceId: out.Char('0'); break;
        default:
            out.Text(IsAntennaWord(field.value)
                         ? AntennaWord(stream.GetAntennaParameters(), field.value, eSpelling::Zap)
                     : field.constant != nullptr ? field.constant
                                                 : "");
            break;
        }
    }
    out.EndLine();
}

} // namespace

std::string ZapChannelsText(cNetwork& network, int8_t airMode, const sChannelFilter& filter,
                            const sAnsiCodePage& codePage)
{
    network.SortTransportStreams(cNetwork::ByFrequency);
    std::vector<const cTransportStream*> streams;
    std::vector<const cChannel*> channels;
    for (const auto& stream : network.GetTransportStreams()) {
        for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
            if (filter.Accepts(*stream->GetChannel(i))) {
                streams.push_back(stream.get());
                channels.push_back(stream->GetChannel(i));
            }
        }
    }
    std::vector<std::string> names = Dvbv5ChannelNames(channels, codePage);
    for (std::string& name : names) {
        name = ZapLineName(name);
    }
    const sFieldTable& columns = *FieldsOfAirMode(ZapColumns(), airMode);
    cTextOutput out("\n");
    for (std::size_t i = 0; i < channels.size(); ++i) {
        WriteLine(out, columns, *streams[i], names[i]);
    }
    return out.GetContent();
}
