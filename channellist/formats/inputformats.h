// The formats read from a file's bytes, one row each: its name (as detect
// and -O name it), its reader and what the command line says of it. A
// reader of another format plugs in as one more row here; the reading by
// content (readinput.h) walks these rows. Only readers are named here, no
// writer, so that the window links the readers alone.
#pragma once

#include <string>
#include <vector>

#include "channellist/formats/tuningfilereader.h"

struct sInputFormat {
    const char* name;
    FormatReader read;
    // kelvarro-cli's option that reads this format alone ("--dvbv5"), and
    // what it says that option reads ("a dvbv5 file"); nullptr: --input only.
    const char* option;
    const char* optionReads;
    // The headers' source names the file after this ("dvbv5 file de-Kabel_BW").
    const char* sourceKind;
    // The file names its networks itself (Kaffeine's sections), or they are
    // named after the file (NetworkNameOfFile, networknames.h).
    bool namesNetworks = false;
};

// The name of the Viewer's registry export among the formats read: it has no
// row, as its reader lives above the formats (viewer/) and reads as it comes.
constexpr const char* kViewerExportFormat = "viewer";
// kelvarro-cli's option that reads the Viewer's registry export alone.
constexpr const char* kViewerExportOption = "--reg";

// Every format read from bytes, in the order messages list them.
const std::vector<sInputFormat>& InputFormats();

// The row of that name, in any case; nullptr for a format not read.
const sInputFormat* FindInputFormat(const std::string& name);

// The reader of the format of that name; nullptr for a format not read.
FormatReader ReaderOf(const std::string& name);

// "viewer, dvbv5, dvbv5-channels and channels": every format read, the
// Viewer's registry export first, for a message.
std::string InputFormatNames();
