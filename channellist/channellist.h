// The channel model: the imported channel scan grouped into networks,
// transport streams (transponders) and channels, and the four writers that
// turn it into transponder lists and a channel table.
//
// Ownership: the list owns every channel and every network, a network owns
// its transport streams, a transport stream only refers to channels. Every
// pointer handed out stays valid until the list's Clear() or destruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "channellist/antennaparameters.h"
#include "winlib/ansitext.h"

// The FireDTV plugin names its registry values after a fixed table of this many
// frequencies, so a network with more transport streams cannot be exported.
constexpr unsigned kFireDtvValueNameCount = 150;

// The air modes of a scan the program writes files for, as the Viewer codes
// them (CNO's broadcast system uses the same codes). Any other is neither.
constexpr int8_t kAirModeAntenna = 0; // DVB-T
constexpr int8_t kAirModeCable = 3;   // DVB-C

// One service, TV or radio. Never changes after construction.
class cChannel {
public:
    cChannel(const std::string& name, int32_t channelNumber, int32_t networkId, int32_t frequency, bool scrambled,
             bool radio);
    virtual ~cChannel() = default;

    const std::string& GetName() const { return name; }
    int32_t GetFrequency() const { return frequency; }
    int32_t GetChannelNumber() const { return channelNumber; }
    int32_t GetNetworkId() const { return networkId; }
    bool IsScrambled() const { return scrambled; }
    bool IsRadio() const { return radio; }

private:
    std::string name;
    int32_t frequency;
    int32_t channelNumber;
    int32_t networkId;
    bool scrambled;
    bool radio;
};

// One transponder of one network, keyed by its frequency. Refers to the
// channels it carries, ascending by channel number; it does not own them.
class cTransportStream {
public:
    cTransportStream(int32_t frequency, uint8_t modulation, int32_t symbolRate, int32_t bandwidth,
                     const sAntennaParameters& antenna = {});

    // Inserts the channel before the first one with a greater number, so that
    // channels with equal numbers keep the order in which they were added.
    void AddChannel(const cChannel& channel);

    const cChannel* GetChannel(unsigned index) const; // nullptr past the end
    unsigned GetChannelCount() const { return static_cast<unsigned>(channels.size()); }
    int32_t GetTvChannelCount() const;
    int32_t GetRadioChannelCount() const;

    int32_t GetFrequency() const { return frequency; }
    uint8_t GetModulation() const { return modulation; }
    int32_t GetSymbolRate() const { return symbolRate; }
    int32_t GetBandwidth() const { return bandwidth; }
    int32_t GetLowestChannelNumber() const { return lowestChannelNumber; }
    // An antenna transponder's system and signal; the defaults on a cable one.
    const sAntennaParameters& GetAntennaParameters() const { return antenna; }

private:
    friend class cNetwork; // keeps lowestChannelNumber as channels arrive

    // 0 until a channel is counted on the stream (which then sets it).
    int32_t lowestChannelNumber = 0;
    bool numbered = false;
    int32_t frequency;
    uint8_t modulation;
    int32_t symbolRate;
    int32_t bandwidth;
    sAntennaParameters antenna;
    std::vector<const cChannel*> channels;
};

// One DVB network, keyed by its network id; owns its transport streams.
class cNetwork {
public:
    enum eOrder { ByFrequency, ByLowestChannelNumber };

    explicit cNetwork(int32_t networkId);
    virtual ~cNetwork();
    cNetwork(const cNetwork&) = delete;
    cNetwork& operator=(const cNetwork&) = delete;

    const std::string& GetName() const { return name; }
    // An empty name leaves the current one in place.
    void SetName(const std::string& newName);
    int32_t GetNetworkId() const { return networkId; }
    int32_t GetChannelCount() const { return channelCount; }
    unsigned GetTransportStreamCount() const { return static_cast<unsigned>(transportStreams.size()); }
    int32_t GetTvChannelCount() const;
    int32_t GetRadioChannelCount() const;

    // Counts one channel and returns the transport stream of that frequency,
    // created with the given settings when it is new.
    cTransportStream* AddTransportStream(int32_t frequency, uint8_t modulation, int32_t symbolRate, int32_t bandwidth,
                                         int32_t channelNumber);
    // The transport stream with exactly these settings, created without a
    // channel when there is none: a transponder file may list one frequency
    // more than once with other settings, each an alternative to try (a DVB-T
    // and a DVB-T2 transponder of one frequency, or two PLPs, are two).
    cTransportStream* AddTransponder(int32_t frequency, uint8_t modulation, int32_t symbolRate, int32_t bandwidth,
                                     const sAntennaParameters& antenna = {});
    // A transport stream of its own even where one has these settings: an
    // entry of a (cable) transponder list, which may write two transponders
    // alike (frequencies that differ below the list's unit).
    cTransportStream* AddListEntry(int32_t frequency, uint8_t modulation, int32_t symbolRate, int32_t bandwidth);
    // Counts one channel of that number on `stream` (one of this network's).
    void CountChannel(cTransportStream& stream, int32_t channelNumber);
    // Stable sort in place; the order stays until the next sort.
    void SortTransportStreams(eOrder order);

    const std::vector<std::unique_ptr<cTransportStream>>& GetTransportStreams() const { return transportStreams; }
    const cTransportStream* GetTransportStream(unsigned index) const; // nullptr past the end

    // Writers of one network's transponder list. Each sorts the transport
    // streams in place and returns true only when the whole file was written.
    bool WriteCnoTransponderList(const std::string& path, const std::string& source, const std::string& version,
                                 const std::string& networkName, int32_t networkId);
    // The same ".TPL" list, byte for byte, to each file in turn (a list and the
    // copy of it that its reader may see instead); stops at the first file
    // that cannot be written. The number of files written: all on success.
    std::size_t WriteCnoTransponderList(const std::vector<std::string>& paths, const std::string& source,
                                        const std::string& version, const std::string& networkName, int32_t networkId);
    bool WriteFireDtvRegFile(const std::string& path, const std::string& source, const std::string& version,
                             const std::string& networkName, int32_t networkId);
    // The ".ini" names the list after the file: the base name of the path, read
    // in the ANSI code page `codePage` (on Windows the active one).
    bool WriteDvbLogicIni(const std::string& path, const std::string& source, const std::string& version,
                          const std::string& networkName, int32_t networkId, const sAnsiCodePage& codePage);

private:
    void Clear();

    std::string name;
    int32_t networkId;
    int32_t channelCount = 0;
    std::vector<std::unique_ptr<cTransportStream>> transportStreams;
    // Frequency to transport stream, so that a large scan is not a quadratic walk.
    std::unordered_map<int32_t, cTransportStream*> streamByFrequency;
    // Every setting to transport stream, for the transponders added as such.
    std::map<std::tuple<int32_t, uint8_t, int32_t, int32_t, sAntennaParameters>, cTransportStream*> streamBySettings;
};

// The whole import: every channel and the networks they belong to.
class cChannelList {
public:
    cChannelList() = default;
    virtual ~cChannelList();
    cChannelList(const cChannelList&) = delete;
    cChannelList& operator=(const cChannelList&) = delete;

#ifdef _WIN32
    // Import from the Viewer's registry keys (channellist/viewer).
    bool LoadFromViewer();
    void ReadViewerKey(const std::string& path, bool radio);
#endif

    void Clear();
    // Exchanges the whole content with `other`: a scan read aside takes the
    // list's place only once it was read whole.
    void Swap(cChannelList& other) noexcept;
    // airMode and modulation: the low 8 bits of the imported values.
    void AddChannel(int32_t networkId, const std::string& networkName, uint8_t airMode, int32_t frequency,
                    uint8_t modulation, int32_t symbolRate, int32_t bandwidth, const std::string& serviceName,
                    int32_t channelNumber, bool scrambled, bool radio);
    // A transponder without a channel (cNetwork::AddTransponder); the first
    // one or channel fixes the air mode, as in AddChannel.
    cTransportStream* AddTransponder(int32_t networkId, const std::string& networkName, uint8_t airMode,
                                     int32_t frequency, uint8_t modulation, int32_t symbolRate, int32_t bandwidth,
                                     const sAntennaParameters& antenna = {});
    // The same for an entry of a transponder list (cNetwork::AddListEntry).
    cTransportStream* AddListEntry(int32_t networkId, const std::string& networkName, uint8_t airMode,
                                   int32_t frequency, uint8_t modulation, int32_t symbolRate, int32_t bandwidth);
    // A channel of a transport stream that network `networkId` holds.
    void AddChannelTo(int32_t networkId, cTransportStream& stream, const std::string& serviceName,
                      int32_t channelNumber, bool scrambled, bool radio);
    cNetwork* FindOrAddNetwork(int32_t networkId);

    unsigned GetNetworkCount() const { return static_cast<unsigned>(networks.size()); }
    cNetwork* GetNetwork(unsigned index) const; // nullptr past the end
    unsigned GetChannelCount() const { return static_cast<unsigned>(channels.size()); }
    int8_t GetAirMode() const { return airMode; }
    // "DVB-T", "DVB-C", "Unknown" (no air mode yet) or "Undefined".
    const char* GetSourceName() const;

    // Stable sort in place by network id, then channel number.
    void SortChannels();
    const std::vector<std::unique_ptr<cChannel>>& GetChannels() const { return channels; }

    // Writes every channel as a comma-separated table; sorts the channels first.
    bool WriteCsvFile(const std::string& path);

private:
    int8_t airMode = -1;
    std::vector<std::unique_ptr<cChannel>> channels;
    std::vector<std::unique_ptr<cNetwork>> networks;
    std::unordered_map<int32_t, cNetwork*> networkById;
};
