// Fuzz target: any bytes as VDR's channels.conf: a refusal with a line, or a
// model that comes back the same from the file written of it.
#include <cstdint>
#include <string>

#include "fuzz/channellinescheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckChannelLinesRead(std::string(reinterpret_cast<const char*>(data), size), eChannelLines::Vdr);
    return 0;
}
