// Writes one network as a transponder list in one of the table's formats.
#include "channellist/formats/transponderlistwriter.h"

#include <optional>

#include "channellist/fileoutput/filewriter.h"
#include "channellist/localdate.h"

std::optional<std::string> TransponderListText(cNetwork& network, const sListFormat& format, const std::string& path,
                                               const sListDescription& list, const sLocalDate& date)
{
    // A format with a fixed table of entry names refuses what it cannot name.
    if (format.maxTransportStreams != 0 && network.GetTransportStreamCount() > format.maxTransportStreams) {
        return std::nullopt;
    }

    network.SortTransportStreams(format.order);

    cTextOutput out;
    format.writeLead(out);
    WriteHeaderBlock(out, format.commentPrefix, list, network, date);
    format.writeSections(out, network, list, path);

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
    return out.GetContent();
}

bool WriteTransponderList(cNetwork& network, const sListFormat& format, const std::string& path,
                          const sListDescription& list)
{
    const std::optional<std::string> content = TransponderListText(network, format, path, list, GetLocalDate());
    return content && WriteFileReplacing(path, *content);
}

bool cNetwork::WriteCnoTransponderList(const std::string& path, const std::string& source, const std::string& version,
                                       const std::string& networkName_, int32_t networkId_)
{
    // Its lines take nothing from the path: no code page needed.
    return WriteTransponderList(*this, kCnoListFormat, path, {source, version, networkName_, networkId_, {}});
}

std::size_t cNetwork::WriteCnoTransponderList(const std::vector<std::string>& paths, const std::string& source,
                                              const std::string& version, const std::string& networkName_,
                                              int32_t networkId_)
{
    if (paths.empty()) {
        return 0;
    }
    // Made once, so that every file holds the same bytes, the date included.
    const std::optional<std::string> content = TransponderListText(
        *this, kCnoListFormat, paths.front(), {source, version, networkName_, networkId_, {}}, GetLocalDate());
    std::size_t written = 0;
    while (content && written < paths.size() && WriteFileReplacing(paths[written], *content)) {
        ++written;
    }
    return written;
}

bool cNetwork::WriteFireDtvRegFile(const std::string& path, const std::string& source, const std::string& version,
                                   const std::string& networkName_, int32_t networkId_)
{
    return WriteTransponderList(*this, kFireDtvListFormat, path, {source, version, networkName_, networkId_, {}});
}

bool cNetwork::WriteDvbLogicIni(const std::string& path, const std::string& source, const std::string& version,
                                const std::string& networkName_, int32_t networkId_, const sAnsiCodePage& codePage)
{
    return WriteTransponderList(*this, kDvbLogicListFormat, path,
                                {source, version, networkName_, networkId_, codePage});
}
