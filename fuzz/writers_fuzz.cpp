// Fuzz target: the channel model filled with any channels (any numbers, any
// name bytes, many networks and transport streams), then every writer, each
// file compared byte for byte with what the channels must give.
//
// Input: a channel script (fuzz/channelscript.h).
#include "channellist/channellist.h"
#include "channellist/localdate.h"
#include "fuzz/channelscript.h"
#include "fuzz/exportcheck.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzfolder.h"
#include "fuzz/fuzzinput.h"
#include "fuzz/tuningcheck.h"

namespace {

// Enough for more than 150 transport streams in one network (the FireDTV
// file's limit) and for more networks than the check writes, small enough
// for hundreds of runs a second: the writers and the check cost some tens of
// microseconds a channel, and 4096 channels made the runs over ten times as
// slow with nothing more to find.
constexpr std::size_t kMaxChannels = 512;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const cFuzzFolder folder("kelvarro-fuzz-writers");
    static const bool dateFixed = (SetLocalDateForTests(sLocalDate{4, 10, 2010}), true);
    (void)dateFixed;

    cFuzzInput in(data, size);
    const sChannelScript script = ReadChannelScript(in, kMaxChannels);
    cChannelList list;
    for (const sScriptChannel& c : script.channels) {
        list.AddChannel(c.networkId, c.networkName, c.airMode, c.frequency, c.modulation, c.symbolRate, c.bandwidth,
                        c.serviceName, c.channelNumber, c.scrambled, c.radio);
    }

    // The model holds every channel as it was added, names whole.
    FUZZ_CHECK(list.GetChannelCount() == script.channels.size(), "a channel was lost");
    for (std::size_t i = 0; i < script.channels.size(); ++i) {
        const cChannel& channel = *list.GetChannels()[i];
        const sScriptChannel& added = script.channels[i];
        FUZZ_CHECK(channel.GetName() == added.serviceName && channel.GetNetworkId() == added.networkId &&
                       channel.GetChannelNumber() == added.channelNumber && channel.GetFrequency() == added.frequency &&
                       channel.IsScrambled() == added.scrambled && channel.IsRadio() == added.radio,
                   "a channel differs from what was added");
    }

    CheckExports(list, script.channels, folder, script.fileName);
    CheckTuningFiles(list);
    return 0;
}
