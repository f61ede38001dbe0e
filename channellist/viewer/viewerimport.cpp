// The Viewer keeps one registry key per channel below two keys of
// HKEY_LOCAL_MACHINE, one for TV and one for radio channels. The names of the
// channel keys mean nothing; each is only opened to read its ten values.
#include "channellist/viewer/viewerimport.h"

#include <vector>

const char* const kViewerTvKey = "SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV";
const char* const kViewerRadioKey = "SOFTWARE\\anysee\\anysee-T\\CHANNEL_RADIO";

namespace {

// The low 8 bits of a registry number (modulation and air mode codes).
uint8_t LowByte(int32_t value)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu);
}

} // namespace

sViewerChannel ReadViewerChannel(cRegistryKeySource& source)
{
    // One statement per value: the order of reading is the order of the
    // errors the user sees.
    sViewerChannel channel;
    channel.serviceName = source.ReadString("SVC_NAME");
    channel.channelNumber = source.ReadInteger("CHANNEL_NUMBER");
    channel.frequency = source.ReadInteger("FREQUENCY");
    channel.symbolRate = source.ReadInteger("DUMMY5");
    channel.bandwidth = source.ReadInteger("BANDWIDTH");
    channel.modulation = LowByte(source.ReadInteger("INPUT"));
    channel.scrambled = source.ReadBool("SCRAMBLED");
    channel.networkId = source.ReadInteger("NETWORK_ID");
    channel.networkName = source.ReadString("NETWORK_NAME");
    channel.airMode = LowByte(source.ReadInteger("AIR_MODE"));
    return channel;
}

void ImportViewerKey(cChannelList& list, cRegistryKeySource& source, const std::string& path, bool radio)
{
    // A key that is missing or cannot be opened simply lists no subkeys.
    (void)source.OpenKeyReadOnly(path);
    std::vector<std::string> names;
    source.GetKeyNames(names);
    source.CloseKey();

    // One path text for every channel key, its name put after the parent's
    // path each time: no new text per channel.
    std::string keyPath = path + "\\";
    const std::size_t nameStart = keyPath.size();
    for (const std::string& name : names) {
        // Every key is opened by its path, after the previous one is closed.
        // A channel key that cannot be opened fails at its first number value.
        keyPath.replace(nameStart, std::string::npos, name);
        (void)source.OpenKeyReadOnly(keyPath);
        const sViewerChannel c = ReadViewerChannel(source);
        list.AddChannel(c.networkId, c.networkName, c.airMode, c.frequency, c.modulation, c.symbolRate, c.bandwidth,
                        c.serviceName, c.channelNumber, c.scrambled, radio);
        source.CloseKey();
    }
}

bool ImportViewerScan(cChannelList& list, cRegistryKeySource& source)
{
    list.Clear();
    ImportViewerKey(list, source, kViewerTvKey, false);
    ImportViewerKey(list, source, kViewerRadioKey, true);
    return list.GetChannelCount() != 0;
}
