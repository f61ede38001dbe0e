// Import of the anysee Viewer's channel scan from the registry.
//
// The Viewer keeps one registry key per channel below two keys of
// HKEY_LOCAL_MACHINE, one for TV and one for radio channels. The names of the
// channel keys mean nothing; each is only opened to read its ten values.
#include "channellist/channellist.h"
#include "winlib/registry.h"

#include <string>
#include <vector>

namespace {

const char* const kTvKey = "SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV";
const char* const kRadioKey = "SOFTWARE\\anysee\\anysee-T\\CHANNEL_RADIO";

// The low 8 bits of a registry number (modulation and air mode codes).
uint8_t LowByte(int32_t value)
{
    return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu);
}

} // namespace

bool cChannelList::LoadFromViewer()
{
    Clear();
    ReadViewerKey(kTvKey, false);
    ReadViewerKey(kRadioKey, true);
    return GetChannelCount() != 0;
}

// A registry error (a missing or mistyped value) ends the import at once and
// reaches the caller; the channels added before it stay in the list.
void cChannelList::ReadViewerKey(const std::string& path, bool radio)
{
    winlib::TRegistry registry;

    // A key that is missing or cannot be opened simply lists no subkeys.
    (void)registry.OpenKeyReadOnly(path);
    std::vector<std::string> names;
    registry.GetKeyNames(names);
    registry.CloseKey();

    for (const std::string& name : names) {
        // Every key is opened from the root, after the previous one is closed.
        // A channel key that cannot be opened fails at its first number value.
        (void)registry.OpenKeyReadOnly(path + "\\" + name);
        const std::string serviceName = registry.ReadString("SVC_NAME");
        const int32_t channelNumber = registry.ReadInteger("CHANNEL_NUMBER");
        const int32_t frequency = registry.ReadInteger("FREQUENCY");
        const int32_t symbolRate = registry.ReadInteger("DUMMY5");
        const int32_t bandwidth = registry.ReadInteger("BANDWIDTH");
        const uint8_t modulation = LowByte(registry.ReadInteger("INPUT"));
        const bool scrambled = registry.ReadBool("SCRAMBLED");
        const int32_t networkId = registry.ReadInteger("NETWORK_ID");
        const std::string networkName = registry.ReadString("NETWORK_NAME");
        const uint8_t channelAirMode = LowByte(registry.ReadInteger("AIR_MODE"));

        AddChannel(networkId, networkName, channelAirMode, frequency, modulation, symbolRate, bandwidth,
                   serviceName, channelNumber, scrambled, radio);
        registry.CloseKey();
    }
}
