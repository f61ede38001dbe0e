// The check behind the fuzz targets of the tuning file readers: any bytes
// give either a refusal that names a line of the file, or a model whose
// transponders and channels come back the same when the network is written
// in the reader's own format and read again.
#pragma once

#include <string>

#include "channellist/formats/tuningfilereader.h"

enum class eTuningReader { Dvbv5, InitialTuning };

void CheckTuningRead(const std::string& bytes, eTuningReader reader);
