// The channel model: grouping, orders, counts, air mode and lifecycle.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "channellist/channellist.h"
#include "channellist/tests/testsupport.h"

namespace {

// Lists the names in the order in which the stream keeps its channels, so that one comparison
// checks both content and order.
std::vector<std::string> ChannelNames(const cTransportStream& stream)
{
    std::vector<std::string> names;
    for (unsigned i = 0; i < stream.GetChannelCount(); ++i) {
        names.push_back(stream.GetChannel(i)->GetName());
    }
    return names;
}

// Gives the frequencies in the network's present order. Within a network a frequency stands for
// one transport stream, so this list shows the effect of a sort.
std::vector<int32_t> Frequencies(const cNetwork& network)
{
    std::vector<int32_t> frequencies;
    for (const auto& stream : network.GetTransportStreams()) {
        frequencies.push_back(stream->GetFrequency());
    }
    return frequencies;
}

// Network, frequency and number stay the same on each call, so the air mode is the only thing that
// can change the outcome.
void AddWithAirMode(cChannelList& list, uint8_t airMode)
{
    list.AddChannel(1, "", airMode, 362000000, 4, 6900000, 8000000, "x", 1, false, false);
}

} // namespace

TEST(ChannelModel, EmptyListHasNothing)
{
    cChannelList list;
    EXPECT_EQ(list.GetChannelCount(), 0u);
    EXPECT_EQ(list.GetNetworkCount(), 0u);
    // An index past the end gives a null pointer, so callers can ask without comparing with the
    // count first.
    EXPECT_EQ(list.GetNetwork(0), nullptr);
    // -1 stands for "no channel has decided yet", which keeps it apart from 0, the air mode of
    // DVB-T.
    EXPECT_EQ(list.GetAirMode(), -1);
    EXPECT_STREQ(list.GetSourceName(), "Unknown");
}

TEST(ChannelModel, NetworksStandInOrderOfFirstAppearance)
{
    cChannelList list;
    AddCableChannel(list, 5, 362000000, 1);
    AddCableChannel(list, 7, 362000000, 2);
    // Network 5 comes back after network 7 was added. It must join the first entry, giving it two
    // channels on two frequencies, and not open a third network.
    AddCableChannel(list, 5, 370000000, 3);
    ASSERT_EQ(list.GetNetworkCount(), 2u);
    EXPECT_EQ(list.GetNetwork(0)->GetNetworkId(), 5);
    EXPECT_EQ(list.GetNetwork(1)->GetNetworkId(), 7);
    EXPECT_EQ(list.GetNetwork(2), nullptr);
    EXPECT_EQ(list.GetNetwork(0)->GetChannelCount(), 2);
    EXPECT_EQ(list.GetNetwork(0)->GetTransportStreamCount(), 2u);
    EXPECT_EQ(list.GetNetwork(1)->GetChannelCount(), 1);
    // Looking up a known id must return the same object and add nothing.
    EXPECT_EQ(list.FindOrAddNetwork(7), list.GetNetwork(1));
    EXPECT_EQ(list.GetChannelCount(), 3u);
}

TEST(ChannelModel, TransportStreamKeepsTheSettingsOfItsFirstChannel)
{
    cChannelList list;
    list.AddChannel(1, "", 3, 362000000, 4, 6900000, 8000000, "first", 1, false, false);
    // Same network and frequency as the first channel, but other modulation, symbol rate and
    // bandwidth. The channel joins the existing stream and its settings are dropped.
    list.AddChannel(1, "", 3, 362000000, 6, 6875000, 7000000, "second", 2, false, false);
    list.AddChannel(2, "", 3, 362000000, 5, 6111000, 6000000, "other network", 3, false, false);

    const cNetwork& one = *list.GetNetwork(0);
    ASSERT_EQ(one.GetTransportStreamCount(), 1u);
    const cTransportStream& shared = *one.GetTransportStream(0);
    EXPECT_EQ(shared.GetModulation(), 4);
    EXPECT_EQ(shared.GetSymbolRate(), 6900000);
    EXPECT_EQ(shared.GetBandwidth(), 8000000);
    EXPECT_EQ(ChannelNames(shared), (std::vector<std::string>{"first", "second"}));

    const cNetwork& two = *list.GetNetwork(1);
    ASSERT_EQ(two.GetTransportStreamCount(), 1u);
    // A frequency identifies a transport stream only within its network, so the third channel
    // opens a stream of its own at the same 362 MHz and brings its own settings.
    EXPECT_EQ(two.GetTransportStream(0)->GetModulation(), 5);
    EXPECT_EQ(two.GetTransportStream(0)->GetSymbolRate(), 6111000);
    EXPECT_EQ(two.GetTransportStream(1), nullptr);
}

TEST(ChannelModel, ChannelsAscendByNumberAndTheLowestNumberNeverRises)
{
    cChannelList list;
    AddCableChannel(list, 1, 362000000, 12, "twelve");
    // The reference is taken once and used across the later additions. That works because those
    // channels join this very stream instead of replacing it.
    const cTransportStream& stream = *list.GetNetwork(0)->GetTransportStream(0);
    EXPECT_EQ(stream.GetLowestChannelNumber(), 12);
    // A lower number goes in front and pulls the lowest number from 12 to 3. The additions of 7,
    // 4, 4 and 20 that follow must leave it at 3.
    AddCableChannel(list, 1, 362000000, 3, "three");
    EXPECT_EQ(stream.GetLowestChannelNumber(), 3);
    AddCableChannel(list, 1, 362000000, 7, "seven");
    AddCableChannel(list, 1, 362000000, 4, "four a");
    AddCableChannel(list, 1, 362000000, 4, "four b");
    AddCableChannel(list, 1, 362000000, 20, "twenty");
    EXPECT_EQ(stream.GetLowestChannelNumber(), 3);
    // The two channels with number 4 keep the order in which they arrived, so a new channel goes
    // behind those of equal number.
    EXPECT_EQ(ChannelNames(stream),
              (std::vector<std::string>{"three", "four a", "four b", "seven", "twelve", "twenty"}));

    // Numbers are signed: -2 becomes the new lowest and stands before 0, which an unsigned
    // comparison would turn round.
    AddCableChannel(list, 1, 362000000, -2, "minus two");
    AddCableChannel(list, 1, 362000000, 0, "zero");
    EXPECT_EQ(stream.GetLowestChannelNumber(), -2);
    EXPECT_EQ(ChannelNames(stream)[0], "minus two");
    EXPECT_EQ(ChannelNames(stream)[1], "zero");
    EXPECT_EQ(stream.GetChannel(stream.GetChannelCount()), nullptr);
}

TEST(ChannelModel, NetworkNameIsTheLastNonEmptyName)
{
    cChannelList list;
    // The empty names between and after the others must not wipe out what was set: the name goes
    // from "A" to "B" and stays there.
    const char* names[] = {"", "A", "", "B", ""};
    int number = 0;
    for (const char* name : names) {
        list.AddChannel(1, name, 3, 362000000, 4, 6900000, 8000000, "x", ++number, false, false);
    }
    list.AddChannel(2, "", 3, 362000000, 4, 6900000, 8000000, "x", 1, false, false);
    list.AddChannel(2, "", 3, 370000000, 4, 6900000, 8000000, "x", 2, false, false);
    EXPECT_EQ(list.GetNetwork(0)->GetName(), "B");
    // A network that only ever got empty names reports the placeholder instead of an empty text.
    EXPECT_EQ(list.GetNetwork(1)->GetName(), "Unknown");
}

TEST(ChannelModel, AirModeIsThatOfTheFirstChannel)
{
    struct Case {
        std::vector<unsigned> airModes; // the imported values, before the cut to 8 bits
        // The type is signed because -1 means that no channel has set an air mode.
        int8_t expected;
        const char* source;
    } cases[] = {
        {{3, 0, 0}, 3, "DVB-C"},  {{0, 3}, 0, "DVB-T"}, {{255, 3, 0}, 3, "DVB-C"}, // 255 means "none yet": the next channel decides
        {{255}, -1, "Unknown"},   {{256}, 0, "DVB-T"},  {{1}, 1, "Undefined"},     {{2}, 2, "Undefined"},
        {{4, 3}, 4, "Undefined"},
    };
    for (const Case& c : cases) {
        cChannelList list;
        for (unsigned airMode : c.airModes) {
            // The cut happens before the list sees the value: 256 becomes 0 and counts as DVB-T,
            // while 255 stays 255 and is passed over as "none yet".
            AddWithAirMode(list, static_cast<uint8_t>(airMode & 0xFFu));
        }
        EXPECT_EQ(list.GetAirMode(), c.expected) << "first " << c.airModes[0];
        // The source name has texts for 0 and 3. Modes 1 and 2 are kept as numbers but named
        // "Undefined", which differs from "Unknown" for a list without an air mode.
        EXPECT_STREQ(list.GetSourceName(), c.source) << "first " << c.airModes[0];
    }
}

TEST(ChannelModel, ModulationKeepsTheLowEightBits)
{
    cChannelList list;
    // 260 is 0x104, and its low eight bits are 4.
    list.AddChannel(1, "", 3, 362000000, static_cast<uint8_t>(260u & 0xFFu), 6900000, 8000000, "x", 1, false, false);
    EXPECT_EQ(list.GetNetwork(0)->GetTransportStream(0)->GetModulation(), 4);
}

TEST(ChannelModel, CountsOfTvAndRadioChannels)
{
    cChannelList list;
    AddCableChannel(list, 1, 362000000, 1, "tv", false, false);
    AddCableChannel(list, 1, 362000000, 2, "radio", false, true);
    // Encrypted and radio at once: the last flag alone decides that this counts as radio, as the
    // encrypted TV channel below counts as TV.
    AddCableChannel(list, 1, 370000000, 3, "radio", true, true);
    AddCableChannel(list, 1, 370000000, 4, "radio", false, true);
    AddCableChannel(list, 1, 378000000, 5, "tv", true, false);
    const cNetwork& network = *list.GetNetwork(0);
    EXPECT_EQ(network.GetTvChannelCount(), 2);
    EXPECT_EQ(network.GetRadioChannelCount(), 3);
    EXPECT_EQ(network.GetChannelCount(), 5);
    // Index 1 is the 370 MHz stream, second by first appearance, which holds just the two radio
    // channels 3 and 4.
    EXPECT_EQ(network.GetTransportStream(1)->GetTvChannelCount(), 0);
    EXPECT_EQ(network.GetTransportStream(1)->GetRadioChannelCount(), 2);
}

TEST(ChannelModel, AddTransportStreamCountsEveryCall)
{
    // A network can be used without a list, and has the placeholder name until a non-empty one is
    // set.
    cNetwork network(9);
    EXPECT_EQ(network.GetName(), "Unknown");
    cTransportStream* first = network.AddTransportStream(362000000, 4, 6900000, 8000000, 9);
    // The frequency is known, so the same stream comes back with its modulation still 4. Only the
    // lowest number is taken over, as 4 is below 9.
    cTransportStream* again = network.AddTransportStream(362000000, 6, 1, 2, 4);
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->GetLowestChannelNumber(), 4);
    EXPECT_EQ(first->GetModulation(), 4);
    EXPECT_EQ(first->GetChannelCount(), 0u);
    // The network counts calls, since each call stands for one channel about to be added. The
    // stream counts the channels it really holds, so the two differ here: 2 and 0.
    EXPECT_EQ(network.GetChannelCount(), 2);
    EXPECT_EQ(network.GetTransportStreamCount(), 1u);
    network.SetName("");
    EXPECT_EQ(network.GetName(), "Unknown");
}

TEST(ChannelModel, ClearEmptiesTheListAndANewImportNeverMixes)
{
    cChannelList list;
    AddCableChannel(list, 5, 362000000, 1);
    AddCableChannel(list, 6, 370000000, 2);
    list.Clear();
    EXPECT_EQ(list.GetChannelCount(), 0u);
    EXPECT_EQ(list.GetNetworkCount(), 0u);
    EXPECT_EQ(list.GetAirMode(), -1);
    EXPECT_STREQ(list.GetSourceName(), "Unknown");

    // Network 6 existed before Clear(), on 370 MHz and as cable. If anything were left over, the
    // id would bring back the old frequency or count, and the source would still read DVB-C.
    list.AddChannel(6, "", 0, 474000000, 0, 0, 8000000, "new", 1, false, false);
    ASSERT_EQ(list.GetNetworkCount(), 1u);
    const cNetwork& network = *list.GetNetwork(0);
    EXPECT_EQ(network.GetNetworkId(), 6);
    EXPECT_EQ(network.GetChannelCount(), 1);
    EXPECT_EQ(Frequencies(network), std::vector<int32_t>{474000000});
    EXPECT_STREQ(list.GetSourceName(), "DVB-T");
}

TEST(ChannelModel, TransportStreamOrdersAreStableAndBuildOnEachOther)
{
    // First appearance A, B, C with lowest numbers 9, 2, 9 and frequencies 300, 200, 100 MHz.
    cChannelList list;
    AddCableChannel(list, 1, 300000000, 9, "A");
    AddCableChannel(list, 1, 200000000, 2, "B");
    AddCableChannel(list, 1, 100000000, 9, "C");
    cNetwork& network = *list.GetNetwork(0);

    // A and C tie at 9, and A stays in front because it stood there before the sort.
    network.SortTransportStreams(cNetwork::ByLowestChannelNumber);
    EXPECT_EQ(Frequencies(network), (std::vector<int32_t>{200000000, 300000000, 100000000})); // B, A, C
    network.SortTransportStreams(cNetwork::ByFrequency);
    EXPECT_EQ(Frequencies(network), (std::vector<int32_t>{100000000, 200000000, 300000000})); // C, B, A
    // The same key as in the first sort gives another result: the sort by frequency put C before
    // A, and the tie at 9 now keeps that order. An unstable sort, or one starting from first
    // appearance, would not show this.
    network.SortTransportStreams(cNetwork::ByLowestChannelNumber);
    EXPECT_EQ(Frequencies(network), (std::vector<int32_t>{200000000, 100000000, 300000000})); // B, C, A

    // A new transport stream joins at the end until the next sort.
    AddCableChannel(list, 1, 50000000, 1, "D");
    // Number 1 and 50 MHz would put D first in either order, so standing last proves that adding
    // does not sort.
    EXPECT_EQ(Frequencies(network).back(), 50000000);
}

TEST(ChannelModel, FrequenciesAndNumbersCompareSigned)
{
    cChannelList list;
    AddCableChannel(list, 1, 100, 5);
    AddCableChannel(list, 1, -100, -5);
    // The extremes catch a comparison by subtraction, since INT32_MIN minus 100 does not fit in 32
    // bits. The pair is crossed so that this stream comes first by frequency and last by number.
    AddCableChannel(list, 1, INT32_MIN, INT32_MAX);
    cNetwork& network = *list.GetNetwork(0);
    network.SortTransportStreams(cNetwork::ByFrequency);
    EXPECT_EQ(Frequencies(network), (std::vector<int32_t>{INT32_MIN, -100, 100}));
    network.SortTransportStreams(cNetwork::ByLowestChannelNumber);
    EXPECT_EQ(Frequencies(network), (std::vector<int32_t>{-100, 100, INT32_MIN}));
}

TEST(ChannelModel, SortChannelsByNetworkIdThenNumberKeepsImportOrderOfTies)
{
    cChannelList list;
    AddCableChannel(list, 20, 362000000, 2, "20/2");
    AddCableChannel(list, -3, 362000000, 9, "-3/9");
    AddCableChannel(list, 20, 370000000, 1, "20/1 first");
    AddCableChannel(list, 7, 362000000, 1, "7/1");
    AddCableChannel(list, 20, 362000000, 1, "20/1 second");
    // Network ids are compared first and signed, so -3 leads although its channel number is the
    // highest. "20/1 first" stays before "20/1 second", as it was imported earlier.
    list.SortChannels();
    std::vector<std::string> names;
    for (const auto& channel : list.GetChannels()) {
        names.push_back(channel->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"-3/9", "7/1", "20/1 first", "20/1 second", "20/2"}));
    // Networks keep their order of first appearance whatever the channels do.
    EXPECT_EQ(list.GetNetwork(0)->GetNetworkId(), 20);
}

TEST(ChannelModel, InvariantsHoldAfterARandomImport)
{
    // The seed is fixed and the sequence of mt19937 is laid down by the C++ standard, so a failure
    // can be repeated.
    std::mt19937 random(20101004);
    cChannelList list;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> added; // network, frequency, number
    for (int i = 0; i < 2000; ++i) {
        // These three are drawn in statements of their own, which fixes their order. The order in
        // which the arguments of the call below are drawn is left to the compiler.
        const auto networkId = static_cast<int32_t>(random() % 5);
        const auto frequency = static_cast<int32_t>(random() % 40) * 8000000;
        // The numbers run from -20 to 279, so negative numbers and repeats both occur. With 5
        // networks and 40 frequencies there are at most 200 streams for the 2000 channels, about
        // ten in each.
        const auto number = static_cast<int32_t>(random() % 300) - 20;
        // The name is the loop index, which lets the checks below read the import order back from
        // a channel.
        list.AddChannel(networkId, "", 3, frequency, static_cast<uint8_t>(random() % 8), static_cast<int32_t>(random()),
                        8000000, std::to_string(i), number, random() % 2 == 0, random() % 3 == 0);
        added.emplace_back(networkId, frequency, number);
    }

    ASSERT_EQ(list.GetChannelCount(), added.size());
    std::set<int32_t> networkIds;
    // Counts how often each channel object is met in the streams, by its address. It must end at
    // one for each channel of the list.
    std::map<const cChannel*, int> seen;
    unsigned channelsInStreams = 0;
    for (unsigned n = 0; n < list.GetNetworkCount(); ++n) {
        const cNetwork& network = *list.GetNetwork(n);
        // insert() reports false for a value already in the set, so this fails if two networks
        // share an id. The frequencies of a network are checked the same way.
        EXPECT_TRUE(networkIds.insert(network.GetNetworkId()).second);
        std::set<int32_t> frequencies;
        int32_t sum = 0;
        for (const auto& stream : network.GetTransportStreams()) {
            EXPECT_TRUE(frequencies.insert(stream->GetFrequency()).second);
            sum += static_cast<int32_t>(stream->GetChannelCount());
            int32_t lowest = INT32_MAX;
            for (unsigned i = 0; i < stream->GetChannelCount(); ++i) {
                const cChannel* channel = stream->GetChannel(i);
                ++seen[channel];
                EXPECT_EQ(channel->GetNetworkId(), network.GetNetworkId());
                EXPECT_EQ(channel->GetFrequency(), stream->GetFrequency());
                lowest = std::min(lowest, channel->GetChannelNumber());
                if (i > 0) {
                    const cChannel* before = stream->GetChannel(i - 1);
                    // Neighbours may be equal but never fall. Comparing each channel with the one
                    // before it is enough to prove the whole order.
                    EXPECT_LE(before->GetChannelNumber(), channel->GetChannelNumber());
                    if (before->GetChannelNumber() == channel->GetChannelNumber()) { // names are the import order
                        EXPECT_LT(std::stoi(before->GetName()), std::stoi(channel->GetName()));
                    }
                }
            }
            EXPECT_EQ(stream->GetLowestChannelNumber(), lowest);
            channelsInStreams += stream->GetChannelCount();
        }
        // The network keeps its own count, so it is compared with the sum over its streams.
        EXPECT_EQ(network.GetChannelCount(), sum);
    }
    EXPECT_EQ(channelsInStreams, list.GetChannelCount());
    for (const auto& channel : list.GetChannels()) {
        // A channel that no stream holds is not in the map yet, and the lookup then gives 0 and
        // fails the check. Together with the totals above, this shows that streams and list hold
        // the same channel objects.
        EXPECT_EQ(seen[channel.get()], 1);
    }
}
