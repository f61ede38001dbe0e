// The rows the formatreaders target fuzzes, in the order its first byte
// counts them: every row of the table of formats with a reader and a writer.
#pragma once

#include <vector>

#include "channellist/formats/exportformats.h"
#include "channellist/formats/inputformats.h"

inline std::vector<const sExportFormat*> FuzzedFormatRows()
{
    std::vector<const sExportFormat*> rows;
    for (const sExportFormat& format : ExportFormats()) {
        if (ReaderOf(format.name) != nullptr && format.write != nullptr) {
            rows.push_back(&format);
        }
    }
    return rows;
}
