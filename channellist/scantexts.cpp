/*
 * Holds the fixed message texts and builds the two that need a path or a network's numbers.
 */
#include "channellist/scantexts.h"

// Constants at namespace scope are local to their file by default; the extern declarations in the
// included header are what let other files link to these.
const char* const kImportFailedTitle = "Import failed";
const char* const kImportSuccessfulTitle = "Import successful";
const char* const kNoScanText = "The Anysee viewer is not installed or no channel scan was made yet.";
const char* const kAntennaScanText = "Currently The Anysee Viewer is configured for antenna (DVB-T) use.\r"
                                     "This type of transponderlist is not suported by this tool.";
const char* const kListSourceText = "Anysee viewer";
const char* const kDvbLogicProposedName = "5999";
const char* const kWrittenText = "Transponderlist successfully written.";

std::string WriteFailedText(const std::string& path)
{
    return "The file could not be written:\r" + path;
}

std::string TooManyTranspondersText(const std::string& networkName, unsigned transportStreamCount)
{
    // The limit is printed from kFireDtvValueNameCount, so the message follows a change of that
    // constant.
    return "The network " + networkName + " has " + std::to_string(transportStreamCount) +
           " transponders, but a FireDTV transponderlist holds at most " + std::to_string(kFireDtvValueNameCount) +
           " transponders.\rNo file was written.";
}
