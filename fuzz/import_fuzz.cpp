// Fuzz target: the Viewer import from an in-memory key tree built from the
// input (channel keys with values of any kind, size and content, missing
// values, keys that cannot be opened, many networks and transponders), then
// every writer on what was imported.
//
// Input: a key script (fuzz/keyscript.h).
#include <set>
#include <string>
#include <vector>

#include "channellist/channellist.h"
#include "channellist/localdate.h"
#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/viewerimport.h"
#include "fuzz/exportcheck.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzfolder.h"
#include "fuzz/fuzzinput.h"
#include "fuzz/keyscript.h"
#include "winlib/registryvalue.h"

namespace {

constexpr std::size_t kMaxKeys = 4096;

// The two messages of the import, for each of the ten values it reads.
std::set<std::string> DefinedErrors()
{
    std::set<std::string> errors;
    for (const char* name : kViewerValueNames) {
        errors.insert(std::string("Failed to get data for '") + name + "'");
        errors.insert(std::string("Invalid data type for '") + name + "'");
    }
    return errors;
}

std::size_t SubkeyCount(cMemoryKeySource& source, const std::string& path)
{
    std::vector<std::string> names;
    source.OpenKeyReadOnly(path);
    source.GetKeyNames(names);
    source.CloseKey();
    return names.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const cFuzzFolder folder("kelvarro-fuzz-import");
    static const bool dateFixed = (SetLocalDateForTests(sLocalDate{4, 10, 2010}), true);
    static const std::set<std::string> definedErrors = DefinedErrors();
    (void)dateFixed;

    cFuzzInput in(data, size);
    const sKeyScript script = ReadKeyScript(in, kMaxKeys);
    cMemoryKeySource source;
    if (script.tvExists) {
        source.AddKey(kViewerTvKey);
    }
    if (script.radioExists) {
        source.AddKey(kViewerRadioKey);
    }
    for (const sScriptKey& key : script.keys) {
        const std::string path = std::string(key.radio ? kViewerRadioKey : kViewerTvKey) + "\\" + key.name;
        source.AddKey(path);
        for (const sScriptValue& value : key.values) {
            source.SetValue(path, value.name, value.type, value.bytes);
        }
        if (!key.openable) {
            source.DenyOpening(path);
        }
    }
    if (!script.tvOpenable) {
        source.DenyOpening(kViewerTvKey);
    }
    if (!script.radioOpenable) {
        source.DenyOpening(kViewerRadioKey);
    }
    const std::size_t channelKeys = SubkeyCount(source, kViewerTvKey) + SubkeyCount(source, kViewerRadioKey);

    // A list that held an earlier import: nothing of it may stay.
    cChannelList list;
    list.AddChannel(1, "Earlier", 3, 362000000, 4, 6900000, 8000000, "Earlier", 1, false, false);

    bool found = false;
    std::string error;
    try {
        found = ImportViewerScan(list, source);
    } catch (const winlib::RegistryError& e) {
        error = e.what();
    }
    if (error.empty()) {
        FUZZ_CHECK(list.GetChannelCount() == channelKeys, "not one channel per channel key");
        FUZZ_CHECK(found == (channelKeys != 0), "the import's result is not whether it found a channel");
    } else {
        FUZZ_CHECK(definedErrors.count(error) == 1, "the import failed with an error of no defined text");
        FUZZ_CHECK(list.GetChannelCount() < channelKeys, "a failed import holds a channel for every key");
    }

    // The program goes on with what was imported, even after an error.
    CheckExports(list, folder, "scan");
    return 0;
}
