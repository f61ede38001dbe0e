// WriteFileReplacing for POSIX systems: a batch of one file.
#include "channellist/filebatch.h"
#include "channellist/filewriter.h"

bool WriteFileReplacing(const std::string& path, const std::string& content)
{
    return !WriteFilesAllOrNothing({sFileToWrite{path, content}});
}
