// Fuzz target: the Viewer import from an in-memory key tree built from the
// input (channel keys with values of any kind, size and content, missing
// values, keys that cannot be opened, many networks and transponders), then
// every writer on what was imported. The channels, the error and every
// file are compared with what the key script must give (fuzz/expectedimport.h).
//
// Input: a key script (fuzz/keyscript.h).
#include <string>
#include <vector>

#include "channellist/channellist.h"
#include "channellist/localdate.h"
#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/viewerimport.h"
#include "fuzz/expectedimport.h"
#include "fuzz/exportcheck.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzfolder.h"
#include "fuzz/fuzzinput.h"
#include "fuzz/keyscript.h"
#include "winlib/registryvalue.h"

namespace {

// As the writers' target's channels: more than 150 transport streams in
// one network fit, and the runs stay fast.
constexpr std::size_t kMaxKeys = 512;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const cFuzzFolder folder("kelvarro-fuzz-import");
    static const bool dateFixed = (SetLocalDateForTests(sLocalDate{4, 10, 2010}), true);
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
    const sExpectedImport expected = ExpectedImport(script);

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
    FUZZ_CHECK(error == expected.error, "the import did not fail as the keys say (at that value, with that text)");
    FUZZ_CHECK(list.GetChannelCount() == expected.channels.size(), "not the channels the keys hold before any error");
    if (error.empty()) {
        FUZZ_CHECK(found == !expected.channels.empty(), "the import's result is not whether it found a channel");
    }
    for (std::size_t i = 0; i < expected.channels.size(); ++i) {
        const cChannel& channel = *list.GetChannels()[i];
        const sScriptChannel& c = expected.channels[i];
        FUZZ_CHECK(channel.GetName() == c.serviceName && channel.GetNetworkId() == c.networkId &&
                       channel.GetChannelNumber() == c.channelNumber && channel.GetFrequency() == c.frequency &&
                       channel.IsScrambled() == c.scrambled && channel.IsRadio() == c.radio,
                   "an imported channel is not its key's values");
    }
    // The first channel's air mode; 255 reads as "none yet", so the next one's counts then.
    int airMode = -1;
    for (std::size_t i = 0; i < expected.channels.size() && airMode == -1; ++i) {
        airMode = expected.channels[i].airMode == 255 ? -1 : expected.channels[i].airMode;
    }
    FUZZ_CHECK(static_cast<uint8_t>(list.GetAirMode()) == static_cast<uint8_t>(airMode),
               "the air mode is not the first channel's");

    // The program goes on with what was imported, even after an error; the
    // files hold exactly the channels imported, with the settings of each
    // transport stream's first channel.
    CheckExports(list, expected.channels, folder, "scan");
    return 0;
}
