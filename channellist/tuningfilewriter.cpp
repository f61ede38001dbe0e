// Writes one network as a tuning file in one of the table's formats.
#include "channellist/tuningfilewriter.h"

bool IsTunable(const cTransportStream& stream, int8_t airMode)
{
    if (stream.GetFrequency() <= 0) {
        return false;
    }
    // Only cable needs a symbol rate: an antenna stream with a rate of 0 still passes.
    return airMode != kAirModeCable || stream.GetSymbolRate() > 0;
}

std::optional<std::string> TuningFileText(cNetwork& network, int8_t airMode, const sTuningFormat& format,
                                          const sListDescription& list, const sLocalDate& date,
                                          const sChannelFilter& filter, std::vector<const cTransportStream*>& leftOut)
{
    // Checked before the sort, so a refusal changes neither the network's order nor leftOut.
    if (airMode != kAirModeCable && airMode != kAirModeAntenna) {
        return std::nullopt;
    }
    network.SortTransportStreams(cNetwork::ByFrequency);

    cTextOutput out("\n");
    WriteHeaderBlock(out, "# ", list, network, date);
    for (const auto& stream : network.GetTransportStreams()) {
        if (!IsTunable(*stream, airMode)) {
            // Appended without clearing, as pointers to the network's own streams: they must not
            // be used once those streams are gone.
            leftOut.push_back(stream.get());
            continue;
        }
        // The filter plays no part here, and a transponder without channels still gets its entry.
        if (!format.entryPerChannel) {
            format.writeEntry(out, *stream, nullptr, airMode);
            continue;
        }
        // A tunable transponder whose channels are all rejected writes nothing and is not listed
        // in leftOut.
        for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
            const cChannel& channel = *stream->GetChannel(i);
            if (filter.Accepts(channel)) {
                format.writeEntry(out, *stream, &channel, airMode);
            }
        }
    }
    return out.GetContent();
}
