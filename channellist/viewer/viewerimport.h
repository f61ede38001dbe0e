// The import of the Viewer's channel scan over any registry key source: what
// cChannelList::LoadFromViewer and ReadViewerKey do with the Windows registry.
#pragma once

#include "channellist/channellist.h"
#include "channellist/viewer/keysource.h"

#include <cstdint>
#include <string>

// The Viewer's keys below HKEY_LOCAL_MACHINE: one subkey per channel.
extern const char* const kViewerTvKey;
extern const char* const kViewerRadioKey;

// The ten values of one channel key, as they are passed to AddChannel.
struct sViewerChannel {
    std::string serviceName;
    int32_t channelNumber = 0;
    int32_t frequency = 0;
    int32_t symbolRate = 0;
    int32_t bandwidth = 0;
    uint8_t modulation = 0;
    bool scrambled = false;
    int32_t networkId = 0;
    std::string networkName;
    uint8_t airMode = 0;
};

// Reads the ten values of the source's open key in the Viewer's order:
// SVC_NAME, CHANNEL_NUMBER, FREQUENCY, DUMMY5, BANDWIDTH, INPUT, SCRAMBLED,
// NETWORK_ID, NETWORK_NAME, AIR_MODE. The first value that cannot be read
// raises winlib::RegistryError, and the values after it are not read.
sViewerChannel ReadViewerChannel(cRegistryKeySource& source);

// ReadViewerKey over a key source: every channel key below `path`, in
// enumeration order, added to the list with the given radio flag. An error
// ends the import at once; the channels added before it stay in the list.
void ImportViewerKey(cChannelList& list, cRegistryKeySource& source, const std::string& path, bool radio);

// LoadFromViewer over a key source: clears the list, imports the TV key, then
// the radio key; true when the list holds a channel afterwards.
bool ImportViewerScan(cChannelList& list, cRegistryKeySource& source);
