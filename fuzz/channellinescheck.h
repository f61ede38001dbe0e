// The check behind the fuzz targets of the channel line readers (VDR's
// channels.conf, zap lines): any bytes give either a refusal that names a
// line of the file, or a model whose channels come back with every value the
// format carries when each network is written in the format and read again.
#pragma once

#include <string>

enum class eChannelLines { Vdr, Zap };

void CheckChannelLinesRead(const std::string& bytes, eChannelLines format);
