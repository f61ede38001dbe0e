// Writes one network as VDR's channels.conf lines. VDR refuses a file with a
// line it cannot parse, comments included, so the file holds nothing but the
// group line and the channels.
#include "channellist/formats/textoutput.h"
#include "channellist/formats/tuningfilewriter.h"
#include "channellist/formats/vdr.h"

namespace {

void WriteParameters(cTextOutput& out, const cTransportStream& stream, int8_t airMode)
{
    for (const sVdrParameter& parameter : VdrParameters(airMode)) {
        if (const std::optional<int> value = parameter.value(stream)) {
            out.Char(parameter.letter).Signed(*value);
        }
    }
}

// The name column: the name, then the channel's number as its short name
// (after the last comma, where VDR looks for it), as dvb-format-convert
// writes a dvbv5 entry's VCHANNEL.
void WriteName(cTextOutput& out, const cChannel& channel, const sAnsiCodePage& codePage)
{
    out.InLine(VdrChannelName(channel, codePage)).Char(',').Signed(channel.GetChannelNumber());
}

void WriteLine(cTextOutput& out, const sFieldTable& columns, const cTransportStream& stream, const cChannel& channel,
               int8_t airMode, const sAnsiCodePage& codePage)
{
    for (std::size_t i = 0; i < columns.fields.size(); ++i) {
        const sField& field = columns.fields[i];
        if (i > 0) {
            out.Char(':');
        }
        switch (field.value) {
        case eValue::ChannelName: WriteName(out, channel, codePage); break;
        case eValue::Frequency: out.Unsigned(static_cast<uint32_t>(VdrFrequencyWritten(stream.GetFrequency()))); break;
        case eValue::SymbolRate:
            out.Unsigned(static_cast<uint32_t>(airMode == kAirModeCable ? stream.GetSymbolRate() / 1000 : 0));
            break;
        case eValue::Encrypted: out.Text(channel.IsScrambled() ? kVdrEncryptedMarker : "0"); break;
        case eValue::NetworkId: out.Unsigned(static_cast<uint32_t>(channel.GetNetworkId())); break;
        // The scan knows no PIDs and no service id: VDR finds them by the
        // transponder's tables once it tunes there.
        case eValue::VideoPid:
        case eValue::AudioPid:
        case eValue::ServiceId: out.Char('0'); break;
        default:
            if (i == kVdrParameterColumn) {
                WriteParameters(out, stream, airMode);
            } else {
                out.Text(field.constant != nullptr ? field.constant : "");
            }
            break;
        }
    }
    out.EndLine();
}

} // namespace

std::string VdrChannelsText(cNetwork& network, int8_t airMode, const sChannelFilter& filter,
                            const sAnsiCodePage& codePage)
{
    network.SortTransportStreams(cNetwork::ByFrequency);
    const sFieldTable& columns = *FieldsOfAirMode(VdrColumns(), airMode);
    cTextOutput out("\n");
    // VDR takes "@" right after the colon for a channel number, and drops
    // the blanks before the name.
    const std::string& name = network.GetName();
    out.Text(!name.empty() && name[0] == '@' ? ": " : ":").InLine(name).EndLine();
    for (const auto& stream : network.GetTransportStreams()) {
        for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
            const cChannel& channel = *stream->GetChannel(i);
            if (filter.Accepts(channel)) {
                WriteLine(out, columns, *stream, channel, airMode, codePage);
            }
        }
    }
    return out.GetContent();
}
