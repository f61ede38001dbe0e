// Writes one network as a transponder list in one of the table's formats.
#include "channellist/formats/transponderlistwriter.h"

#include <optional>

// Writes the text in one pass: lead, header block, sections, then each stream's entry followed by
// its channel comments. The caller's network stays sorted afterwards.
std::optional<std::string> TransponderListText(cNetwork& network, const sListFormat& format, const std::string& path,
                                               const sListDescription& list, const sLocalDate& date)
{
    network.SortTransportStreams(format.order);

    cTextOutput out;
    format.writeLead(out);
    WriteHeaderBlock(out, format.commentPrefix, list, network, date);
    format.writeSections(out, network, list, path);

    // Lives across the loop, so an entry can omit settings equal to the previous one's; index
    // counts from 0 in sorted order.
    sEntrySettings current;
    unsigned index = 0;
    for (const auto& stream : network.GetTransportStreams()) {
        format.writeEntry(out, *stream, index++, current);
        for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
            WriteChannelComment(out, format.commentPrefix, *stream->GetChannel(i));
        }
        if (stream->GetChannelCount() > 0) {
            out.EndLine();
        }
    }
    return out.TakeContent();
}
