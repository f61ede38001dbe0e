// Fuzz target: any bytes as a registry export file (--reg FILE). The reader
// either refuses the file with a line and a text and leaves the key tree as it
// was, or fills the Viewer's keys, which the import then reads into a scan or
// stops at its defined registry error. Nothing else: no crash, no hang, and
// memory in proportion to the file.
//
// Input: the file's bytes, read with the default text codec (REGEDIT4 files
// in code page 1252).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/regfile.h"
#include "channellist/viewer/viewerimport.h"
#include "fuzz/fuzzcheck.h"
#include "winlib/registryvalue.h"

namespace {

// The number of lines of the file, as UTF-16 or as single bytes: a generous
// bound for the line of an error.
int LineBound(const std::string& bytes)
{
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') +
                            std::count(bytes.begin(), bytes.end(), '\r')) +
           1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    cMemoryKeySource keys;
    keys.SetString("before", "V", "kept");
    sRegFileError error;
    if (!ReadRegFile(bytes, sTextCodec{}, keys, error)) {
        FUZZ_CHECK(error.line >= 0 && error.line <= LineBound(bytes), "a refusal names a line of the file");
        FUZZ_CHECK(!error.text.empty(), "a refusal says why");
        FUZZ_CHECK(!keys.OpenKeyReadOnly(kViewerTvKey) && !keys.OpenKeyReadOnly(kViewerRadioKey),
                   "a refused file adds no keys");
        FUZZ_CHECK(keys.OpenKeyReadOnly("before"), "a refused file leaves the keys alone");
        return 0;
    }

    // The reader hands on no more keys than the file names.
    std::size_t channelKeys = 0;
    for (const char* viewerKey : {kViewerTvKey, kViewerRadioKey}) {
        std::vector<std::string> names;
        keys.OpenKeyReadOnly(viewerKey);
        keys.GetKeyNames(names);
        channelKeys += names.size();
    }
    FUZZ_CHECK(channelKeys <= size / 4, "no more channel keys than the file has room for");

    cChannelList list;
    try {
        ImportViewerScan(list, keys);
    } catch (const winlib::RegistryError& e) {
        const std::string what = e.what();
        FUZZ_CHECK(what.rfind("Failed to get data for '", 0) == 0 || what.rfind("Invalid data type for '", 0) == 0,
                   "the import stops only with the registry's own errors");
    }
    FUZZ_CHECK(list.GetChannelCount() <= channelKeys, "at most one channel for each channel key");
    return 0;
}
