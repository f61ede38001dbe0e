// The Viewer's registry export read into the model, as a face hands it to
// the reading by content (channellist/formats/readinput.h): the window's
// reader of a file dropped on it.
#pragma once

#include "channellist/bytesource.h"
#include "channellist/channellist.h"
#include "channellist/formats/tuningfilereader.h"
#include "channellist/viewer/textcodec.h"

// Reads the export in `source` (either registry view, the 32-bit one first
// where both hold channels) and imports its scan into `scan`. False with
// `error` set (its line where the file names one) when the file is malformed,
// cut off inside a channel key or holds no channel; `scan` is then empty.
bool ImportViewerExport(cByteSource& source, const sTextCodec& codec, cChannelList& scan, sTuningReadMessage& error);
