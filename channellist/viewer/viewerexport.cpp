#include "channellist/viewer/viewerexport.h"

#include <exception>

#include "channellist/viewer/regfile.h"
#include "channellist/viewer/viewerimport.h"

bool ImportViewerExport(cByteSource& source, const sTextCodec& codec, cChannelList& scan, sTuningReadMessage& error)
{
    cRegFileKeys keys;
    sRegFileReport report;
    sRegFileError readError;
    if (!ReadRegFile(source, sRegFileOptions{codec, eRegistryView::kEither}, keys, report, readError)) {
        error.line = readError.line;
        error.text = readError.text;
        return false;
    }
    try {
        if (ImportViewerScan(scan, keys)) {
            return true;
        }
        error.text = "the file holds no channel of the Viewer's scan";
    } catch (const std::exception& failure) {
        // A key without one of its values, as in a file cut off: a half-read
        // scan is not kept.
        error.text = failure.what();
    }
    scan.Clear();
    return false;
}
