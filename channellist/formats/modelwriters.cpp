// The model's own writers of the window's formats to a file
// (cNetwork::Write*, cChannelList::WriteCsvFile), for a network under the
// name and id given, dated today. The window and kelvarro-cli write through
// the table (ExportContent); these serve the tests and tools, and sit apart
// so that the window does not link them.
#include "channellist/fileoutput/filewriter.h"
#include "channellist/formats/csvwriter.h"
#include "channellist/formats/transponderlistwriter.h"
#include "channellist/formats/windowformats.h"

namespace {

// The model's writers of one network's list to a file, for today: the
// network under the name and id given, through the format's row.
bool WriteListFile(cNetwork& network, const sExportFormat& format, const sListFormat& list, const std::string& path,
                   const sListDescription& description)
{
    if (!format.Holds(network)) {
        return false;
    }
    const std::optional<std::string> content = TransponderListText(network, list, path, description, GetLocalDate());
    return content && WriteFileReplacing(path, *content);
}

} // namespace

bool cNetwork::WriteCnoTransponderList(const std::string& path, const std::string& source, const std::string& version,
                                       const std::string& networkName_, int32_t networkId_)
{
    // Its lines take nothing from the path: no code page needed.
    return WriteListFile(*this, WindowFormat("tpl"), kCnoListFormat, path,
                         {source, version, networkName_, networkId_, {}});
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
    return WriteListFile(*this, WindowFormat("reg"), kFireDtvListFormat, path,
                         {source, version, networkName_, networkId_, {}});
}

bool cNetwork::WriteDvbLogicIni(const std::string& path, const std::string& source, const std::string& version,
                                const std::string& networkName_, int32_t networkId_, const sAnsiCodePage& codePage)
{
    return WriteListFile(*this, WindowFormat("ini"), kDvbLogicListFormat, path,
                         {source, version, networkName_, networkId_, codePage});
}

bool cChannelList::WriteCsvFile(const std::string& path)
{
    return WriteFileReplacing(path, CsvFileText(*this, sChannelFilter()));
}
