#include "channellist/scantexts.h"

const char* const kImportFailedTitle = "Import failed";
const char* const kImportSuccessfulTitle = "Import successful";
const char* const kNoScanText = "The Anysee viewer is not installed or no channel scan was made yet.";
const char* const kAntennaScanText = "Currently The Anysee Viewer is configured for antenna (DVB-T) use.\r"
                                     "This type of transponderlist is not suported by this tool.";
const char* const kListSourceText = "Anysee viewer";
const char* const kDvbLogicProposedName = "5999";
const char* const kWrittenText = "Transponderlist successfully written.";

namespace {

// The summary shows a name whole up to the 200 characters of the Viewer's own
// name fields; a longer one is cut there and marked, so that the box stays
// within the screen (the network box and the files keep the name whole).
constexpr std::size_t kSummaryNameLength = 200;

std::string SummaryName(const std::string& name)
{
    return name.size() <= kSummaryNameLength ? name : name.substr(0, kSummaryNameLength) + "...";
}

} // namespace

std::string ImportSummary(const cChannelList& channelList)
{
    std::string summary =
        std::to_string(channelList.GetNetworkCount()) + " Network(s) found (" + channelList.GetSourceName() + ")\r";
    for (unsigned i = 0; i < channelList.GetNetworkCount(); ++i) {
        const cNetwork* network = channelList.GetNetwork(i);
        summary += "\r" + std::to_string(network->GetNetworkId()) + ": " + SummaryName(network->GetName()) + ", " +
                   std::to_string(network->GetChannelCount()) + " channel(s) on " +
                   std::to_string(network->GetTransportStreamCount()) + " transponder(s)";
    }
    return summary;
}

std::string WriteFailedText(const std::string& path)
{
    return "The file could not be written:\r" + path;
}

std::string TooManyTranspondersText(const std::string& networkName, unsigned transportStreamCount)
{
    return "The network " + networkName + " has " + std::to_string(transportStreamCount) +
           " transponders, but a FireDTV transponderlist holds at most " + std::to_string(kFireDtvValueNameCount) +
           " transponders.\rNo file was written.";
}
