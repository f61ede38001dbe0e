// The channel model: adding channels, lookups, counts and the stable orders.
#include "channellist/channellist.h"

#include <algorithm>

namespace {

// A network bears this name from construction, and again after Clear, until SetName gets a
// non-empty one.
const char* const kUnknownNetworkName = "Unknown";

} // namespace

// ---- cChannel ---------------------------------------------------------------

cChannel::cChannel(const std::string& name_, int32_t channelNumber_, int32_t networkId_, int32_t frequency_,
                   bool scrambled_, bool radio_)
    : name(name_),
      frequency(frequency_),
      channelNumber(channelNumber_),
      networkId(networkId_),
      scrambled(scrambled_),
      radio(radio_)
{}

// ---- cTransportStream -------------------------------------------------------

cTransportStream::cTransportStream(int32_t frequency_, uint8_t modulation_, int32_t symbolRate_, int32_t bandwidth_,
                                   const sAntennaParameters& antenna_)
    : frequency(frequency_),
      modulation(modulation_),
      symbolRate(symbolRate_),
      bandwidth(bandwidth_),
      antenna(antenna_)
{}

// The stream keeps only the pointer; the channel itself belongs to the cChannelList, which must
// keep it alive for as long as the stream is read.
void cTransportStream::AddChannel(const cChannel& channel)
{
    // The channels ascend by number, so the first greater one is found by a
    // binary search; inserting before it keeps equal numbers in arrival order.
    // A scan lists them by number: the usual channel goes last, found so
    // without the search (whose every step reads another channel).
    if (channels.empty() || channels.back()->GetChannelNumber() <= channel.GetChannelNumber()) {
        channels.push_back(&channel);
        return;
    }
    // With the numbers 1, 5, 9 in place, a new 5 gets the position of the 9, and the result is 1,
    // 5, 5, 9 with the newcomer as the second 5.
    auto position =
        std::upper_bound(channels.begin(), channels.end(), channel.GetChannelNumber(),
                         [](int32_t number, const cChannel* other) { return number < other->GetChannelNumber(); });
    channels.insert(position, &channel);
}

// An index past the end gives null, so a caller must test the result or stay below the channel
// count.
const cChannel* cTransportStream::GetChannel(unsigned index) const
{
    return index < channels.size() ? channels[index] : nullptr;
}

// Counted afresh on each call, in time linear in the channels. A channel is either radio or TV, so
// this and the radio count add up to the number of channels.
int32_t cTransportStream::GetTvChannelCount() const
{
    return static_cast<int32_t>(
        std::count_if(channels.begin(), channels.end(), [](const cChannel* channel) { return !channel->IsRadio(); }));
}

int32_t cTransportStream::GetRadioChannelCount() const
{
    return static_cast<int32_t>(
        std::count_if(channels.begin(), channels.end(), [](const cChannel* channel) { return channel->IsRadio(); }));
}

// ---- cNetwork ---------------------------------------------------------------

cNetwork::cNetwork(int32_t networkId_) : name(kUnknownNetworkName), networkId(networkId_)
{}

cNetwork::~cNetwork()
{
    Clear();
}

// The two maps hold plain pointers to streams that transportStreams owns, so they are emptied
// before the streams are destroyed. Stream pointers handed out earlier are invalid afterwards. The
// network id stays.
void cNetwork::Clear()
{
    streamByFrequency.clear();
    streamBySettings.clear();
    transportStreams.clear();
    name = kUnknownNetworkName;
    channelCount = 0;
}

void cNetwork::SetName(const std::string& newName)
{
    // An empty name leaves the present one in place; among non-empty names the last one given
    // wins.
    if (!newName.empty()) {
        name = newName;
    }
}

int32_t cNetwork::GetTvChannelCount() const
{
    int32_t count = 0;
    for (const auto& stream : transportStreams) {
        count += stream->GetTvChannelCount();
    }
    return count;
}

int32_t cNetwork::GetRadioChannelCount() const
{
    int32_t count = 0;
    for (const auto& stream : transportStreams) {
        count += stream->GetRadioChannelCount();
    }
    return count;
}

// Looks a stream up by frequency alone: if one exists there, the other settings passed are
// ignored. A channel at 306000000 with symbol rate 6875000 thus joins a stream already made there
// with 6900000. The channel is counted here, so the caller must not count it again.
cTransportStream* cNetwork::AddTransportStream(int32_t frequency, uint8_t modulation, int32_t symbolRate,
                                               int32_t bandwidth, int32_t channelNumber)
{
    const auto found = streamByFrequency.find(frequency);
    // The Viewer's scans, channel by channel, name no antenna parameter: the
    // receiver tuned without a hierarchy, as the Linux files always said of them.
    sAntennaParameters viewerScan;
    // The hierarchy is part of the key in streamBySettings, so a later AddTransponder with the
    // same figures but hierarchy Auto makes a separate stream.
    viewerScan.hierarchy = eHierarchy::None;
    cTransportStream* stream = found != streamByFrequency.end()
                                   ? found->second
                                   : AddTransponder(frequency, modulation, symbolRate, bandwidth, viewerScan);
    CountChannel(*stream, channelNumber);
    return stream;
}

// Gives back the existing stream only when all the settings match, antenna parameters included. No
// channel is counted; that happens when one is added to the stream.
cTransportStream* cNetwork::AddTransponder(int32_t frequency, uint8_t modulation, int32_t symbolRate, int32_t bandwidth,
                                           const sAntennaParameters& antenna)
{
    // A new key gets a null entry, and because this is a reference, the assignment below fills the
    // map itself.
    cTransportStream*& stream =
        streamBySettings[std::make_tuple(frequency, modulation, symbolRate, bandwidth, antenna)];
    if (stream == nullptr) {
        transportStreams.push_back(
            std::make_unique<cTransportStream>(frequency, modulation, symbolRate, bandwidth, antenna));
        // The stream is held by unique_ptr, so its address stays the same when transportStreams
        // grows or is sorted, and the pointers in the maps remain good.
        stream = transportStreams.back().get();
        // A channel of this frequency that arrives by AddTransportStream finds
        // the first transponder added at it.
        streamByFrequency.emplace(frequency, stream);
    }
    return stream;
}

// Makes a new stream on every call, even for settings already present, so repeated entries of a
// list stay separate.
cTransportStream* cNetwork::AddListEntry(int32_t frequency, uint8_t modulation, int32_t symbolRate, int32_t bandwidth)
{
    // A list holds cable transponders: no antenna parameter.
    const sAntennaParameters none;
    cTransportStream*& first = streamBySettings[std::make_tuple(frequency, modulation, symbolRate, bandwidth, none)];
    transportStreams.push_back(std::make_unique<cTransportStream>(frequency, modulation, symbolRate, bandwidth, none));
    // Of several equal entries the first stays in the map, so a later AddTransponder with these
    // settings finds that one. The emplace below likewise leaves an existing frequency entry
    // alone.
    first = first != nullptr ? first : transportStreams.back().get();
    streamByFrequency.emplace(frequency, transportStreams.back().get());
    return transportStreams.back().get();
}

// The numbered flag marks whether the stream has a lowest number yet, so the first channel sets it
// whatever its value. Channels 12, 7, 9 give 12, then 7, then still 7.
void cNetwork::CountChannel(cTransportStream& stream, int32_t channelNumber)
{
    ++channelCount;
    if (!stream.numbered || channelNumber < stream.lowestChannelNumber) {
        stream.lowestChannelNumber = channelNumber;
        stream.numbered = true;
    }
}

// Streams that compare equal keep their present order. Only the owning pointers move, so stream
// pointers stay valid, but an index passed to GetTransportStream may now mean another stream.
void cNetwork::SortTransportStreams(eOrder order)
{
    using Stream = std::unique_ptr<cTransportStream>;
    if (order == ByFrequency) {
        std::stable_sort(transportStreams.begin(), transportStreams.end(),
                         [](const Stream& a, const Stream& b) { return a->GetFrequency() < b->GetFrequency(); });
    } else {
        std::stable_sort(transportStreams.begin(), transportStreams.end(), [](const Stream& a, const Stream& b) {
            return a->GetLowestChannelNumber() < b->GetLowestChannelNumber();
        });
    }
}

const cTransportStream* cNetwork::GetTransportStream(unsigned index) const
{
    return index < transportStreams.size() ? transportStreams[index].get() : nullptr;
}

// ---- cChannelList -----------------------------------------------------------

cChannelList::~cChannelList()
{
    Clear();
}

void cChannelList::Clear()
{
    // Channels first, then the networks whose transport streams refer to them.
    channels.clear();
    // The map's plain pointers go before the networks they point to.
    networkById.clear();
    networks.clear();
    // With -1 restored, the next channel or transponder added fixes the air mode anew.
    airMode = -1;
}

// Channels, streams and networks stay where they are in memory; only their owner changes. Pointers
// to them remain valid and now belong to the other list.
void cChannelList::Swap(cChannelList& other) noexcept
{
    std::swap(airMode, other.airMode);
    channels.swap(other.channels);
    networks.swap(other.networks);
    networkById.swap(other.networkById);
}

void cChannelList::AddChannel(int32_t networkId, const std::string& networkName, uint8_t airMode_, int32_t frequency,
                              uint8_t modulation, int32_t symbolRate, int32_t bandwidth, const std::string& serviceName,
                              int32_t channelNumber, bool scrambled, bool radio)
{
    // The first channel fixes the air mode; 255 reads as "none yet" (-1).
    if (airMode == -1) {
        airMode = static_cast<int8_t>(airMode_);
    }

    cNetwork* network = FindOrAddNetwork(networkId);
    network->SetName(networkName);
    cTransportStream* stream = network->AddTransportStream(frequency, modulation, symbolRate, bandwidth, channelNumber);
    channels.push_back(std::make_unique<cChannel>(serviceName, channelNumber, networkId, frequency, scrambled, radio));
    // The channel must be in the list first: the list owns it, and the stream only borrows its
    // address.
    stream->AddChannel(*channels.back());
}

// A transponder fixes the air mode just as a channel does, even if it never gets a channel. The
// returned stream is meant for AddChannelTo and is valid until the list is cleared.
cTransportStream* cChannelList::AddTransponder(int32_t networkId, const std::string& networkName, uint8_t airMode_,
                                               int32_t frequency, uint8_t modulation, int32_t symbolRate,
                                               int32_t bandwidth, const sAntennaParameters& antenna)
{
    if (airMode == -1) {
        airMode = static_cast<int8_t>(airMode_);
    }
    cNetwork* network = FindOrAddNetwork(networkId);
    network->SetName(networkName);
    return network->AddTransponder(frequency, modulation, symbolRate, bandwidth, antenna);
}

cTransportStream* cChannelList::AddListEntry(int32_t networkId, const std::string& networkName, uint8_t airMode_,
                                             int32_t frequency, uint8_t modulation, int32_t symbolRate,
                                             int32_t bandwidth)
{
    if (airMode == -1) {
        airMode = static_cast<int8_t>(airMode_);
    }
    cNetwork* network = FindOrAddNetwork(networkId);
    network->SetName(networkName);
    return network->AddListEntry(frequency, modulation, symbolRate, bandwidth);
}

// The stream must come from the network with this id in this list. Nothing checks it: another id
// would raise the channel count of the wrong network, and an unknown id would create one. The
// channel takes its frequency from the stream, so the two agree.
void cChannelList::AddChannelTo(int32_t networkId, cTransportStream& stream, const std::string& serviceName,
                                int32_t channelNumber, bool scrambled, bool radio)
{
    FindOrAddNetwork(networkId)->CountChannel(stream, channelNumber);
    channels.push_back(
        std::make_unique<cChannel>(serviceName, channelNumber, networkId, stream.GetFrequency(), scrambled, radio));
    stream.AddChannel(*channels.back());
}

cNetwork* cChannelList::FindOrAddNetwork(int32_t networkId)
{
    // An id not seen before gets a null entry, filled through the reference. Networks are
    // appended, so GetNetwork's indexes follow the order in which the ids first came.
    cNetwork*& network = networkById[networkId];
    if (network == nullptr) {
        networks.push_back(std::make_unique<cNetwork>(networkId));
        network = networks.back().get();
    }
    return network;
}

cNetwork* cChannelList::GetNetwork(unsigned index) const
{
    return index < networks.size() ? networks[index].get() : nullptr;
}

const char* cChannelList::GetSourceName() const
{
    switch (airMode) {
    case -1: return "Unknown";
    case kAirModeAntenna: return "DVB-T";
    case kAirModeCable: return "DVB-C";
    default: return "Undefined";
    }
}

// Orders by network id, then channel number: (2, 1), (1, 9), (1, 4) becomes (1, 4), (1, 9), (2,
// 1), and equal pairs keep their order. Networks and the channel order within streams are
// untouched, and the streams' pointers stay valid since only the unique_ptrs move.
void cChannelList::SortChannels()
{
    using Channel = std::unique_ptr<cChannel>;
    std::stable_sort(channels.begin(), channels.end(), [](const Channel& a, const Channel& b) {
        if (a->GetNetworkId() != b->GetNetworkId()) {
            return a->GetNetworkId() < b->GetNetworkId();
        }
        return a->GetChannelNumber() < b->GetChannelNumber();
    });
}
