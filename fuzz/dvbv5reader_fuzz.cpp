// Fuzz target: any bytes as a dvbv5 file (--dvbv5 FILE): a refusal with a
// line, or a model that comes back the same from the files written of it.
#include <cstdint>
#include <string>

#include "fuzz/tuningreadcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckTuningRead(std::string(reinterpret_cast<const char*>(data), size), eTuningReader::Dvbv5);
    return 0;
}
