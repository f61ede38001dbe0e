// WriteFileReplacing for POSIX systems: a batch of one file.
#include "channellist/fileoutput/filebatch.h"
#include "channellist/fileoutput/filewriter.h"

bool WriteFileReplacing(const std::string& path, const std::string& content)
{
    return !WriteFilesAllOrNothing({sFileToWrite{path, content}});
}
