// The Viewer import over an in-memory key tree: which keys are opened and
// which values read, in what order, and where an error stops it.
#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/viewerimport.h"
#include "winlib/registryvalue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace winlib::registry_type;

const std::string kTv = kViewerTvKey;
const std::string kRadio = kViewerRadioKey;

// The recorded reads are compared with this list, so a change to the order in which the import
// reads its values has to be made here too.
const std::vector<std::string> kValueOrder = {"SVC_NAME", "CHANNEL_NUMBER", "FREQUENCY",  "DUMMY5",       "BANDWIDTH",
                                              "INPUT",    "SCRAMBLED",      "NETWORK_ID", "NETWORK_NAME", "AIR_MODE"};

// A channel key with all ten values, as the Viewer writes them for a cable scan.
void AddChannel(cMemoryKeySource& source, const std::string& key, const std::string& name, uint32_t number,
                uint32_t frequency, uint32_t networkId, const std::string& networkName, uint32_t airMode = 3)
{
    // Tests vary a good channel by calling this first and then setting or removing single values:
    // a later set of the same name replaces the stored value.
    source.SetString(key, "SVC_NAME", name);
    source.SetDword(key, "CHANNEL_NUMBER", number);
    source.SetDword(key, "FREQUENCY", frequency);
    source.SetDword(key, "DUMMY5", 6900000);
    source.SetDword(key, "BANDWIDTH", 8000000);
    source.SetDword(key, "INPUT", 4);
    source.SetDword(key, "SCRAMBLED", 0);
    source.SetDword(key, "NETWORK_ID", networkId);
    source.SetString(key, "NETWORK_NAME", networkName);
    source.SetDword(key, "AIR_MODE", airMode);
}

// The message of the RegistryError the import raises, or "" when it returns.
std::string ImportError(cChannelList& list, cMemoryKeySource& source)
{
    // Only a RegistryError becomes a message; an exception of another type leaves the helper and
    // fails the test. The list belongs to the caller, who can still look at what was imported
    // before the error.
    try {
        ImportViewerScan(list, source);
    } catch (const winlib::RegistryError& e) {
        return e.what();
    }
    return std::string();
}

std::vector<std::string> Names(const cChannelList& list)
{
    // A channel without a name shows up as just "/-" or "/R".
    std::vector<std::string> names;
    for (const auto& channel : list.GetChannels()) {
        names.push_back(channel->GetName() + (channel->IsRadio() ? "/R" : "/-"));
    }
    return names;
}

TEST(MemoryKeySource, KeysAreListedBelowTheirParentsInTheOrderAdded)
{
    cMemoryKeySource source;
    // Adding a deep key also creates its parents, so A and A\B exist from here on. Setting a value
    // creates its key in the same way.
    source.AddKey("A\\B\\C");
    source.SetDword("A\\D", "V", 1);
    // A\B is already there as the parent of C, so adding it again neither lists it twice nor moves
    // it behind D.
    source.AddKey("A\\B");
    std::vector<std::string> names;
    ASSERT_TRUE(source.OpenKeyReadOnly("A"));
    source.GetKeyNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "D"}));
    ASSERT_TRUE(source.OpenKeyReadOnly("A\\B"));
    // The vector still holds B and D from the first listing; the call has to replace them, not
    // append to them.
    source.GetKeyNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"C"}));
    // C lies below A\B and not directly below A. The failed open also leaves no key open, so the
    // next listing is empty instead of repeating the children of A\B.
    EXPECT_FALSE(source.OpenKeyReadOnly("A\\C"));
    source.GetKeyNames(names);
    EXPECT_TRUE(names.empty());
}

TEST(ViewerImportOverKeySource, ReadsTheTenValuesInOrderAndPassesThemOn)
{
    cMemoryKeySource source;
    const std::string key = kTv + "\\7";
    // The number is stored unsigned, -3 as 0xFFFFFFFD, and has to come back signed. The air mode
    // 0x103 has a bit above the low byte, which is cut off to leave 3.
    AddChannel(source, key, "Kultur Kanal", static_cast<uint32_t>(-3), 346000000, 1234, "Kabel Net", 0x103);
    source.SetDword(key, "INPUT", 0x106);
    source.SetDword(key, "SCRAMBLED", 2);
    source.SetDword(key, "DUMMY5", 6875000);
    source.SetDword(key, "BANDWIDTH", 7000000);
    // ReadViewerChannel reads from the key that is open in the source, so the key has to be opened
    // before the call.
    ASSERT_TRUE(source.OpenKeyReadOnly(key));

    const sViewerChannel channel = ReadViewerChannel(source);
    EXPECT_EQ(channel.serviceName, "Kultur Kanal");
    EXPECT_EQ(channel.channelNumber, -3);
    EXPECT_EQ(channel.frequency, 346000000);
    EXPECT_EQ(channel.symbolRate, 6875000);
    EXPECT_EQ(channel.bandwidth, 7000000);
    EXPECT_EQ(channel.modulation, 6); // low 8 bits
    EXPECT_TRUE(channel.scrambled);   // any non-zero number
    EXPECT_EQ(channel.networkId, 1234);
    EXPECT_EQ(channel.networkName, "Kabel Net");
    EXPECT_EQ(channel.airMode, 3); // low 8 bits

    // The log holds the open and the reads but not the calls that filled the tree. No "close" is
    // expected, because closing the key is left to the caller of ReadViewerChannel.
    std::vector<std::string> expected = {"open " + key};
    for (const std::string& value : kValueOrder) {
        expected.push_back("read " + value);
    }
    EXPECT_EQ(source.Calls(), expected);
}

TEST(ViewerImportOverKeySource, MissingStringsAreEmptyAndExpandableStringsStayUnexpanded)
{
    cMemoryKeySource source;
    AddChannel(source, kTv + "\\1", "", 1, 346000000, 77, "");
    source.RemoveValue(kTv + "\\1", "SVC_NAME");
    source.RemoveValue(kTv + "\\1", "NETWORK_NAME");
    AddChannel(source, kTv + "\\2", "", 2, 346000000, 77, "");
    // The seven bytes are the six characters of %TEMP% and their NUL, which must not end up in the
    // name.
    source.SetValue(kTv + "\\2", "SVC_NAME", kExpandString, std::string("%TEMP%\0", 7));
    // This text is stored without a NUL at its end and still has to be read in full. Both channels
    // are in network 77 and the first brings no network name, so the name found below comes from
    // this one.
    source.SetValue(kTv + "\\2", "NETWORK_NAME", kString, "No terminator");

    cChannelList list;
    EXPECT_TRUE(ImportViewerScan(list, source));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"/-", "%TEMP%/-"}));
    ASSERT_EQ(list.GetNetworkCount(), 1u);
    EXPECT_EQ(list.GetNetwork(0)->GetName(), "No terminator");
}

TEST(ViewerImportOverKeySource, OpensEveryKeyFromTheRootAndClosesItFirst)
{
    cMemoryKeySource source;
    // The source lists keys in the order added, so b before a shows that the import keeps the
    // enumeration order and does not sort.
    AddChannel(source, kTv + "\\b", "B", 2, 346000000, 1, "N");
    AddChannel(source, kTv + "\\a", "A", 1, 346000000, 1, "N");
    AddChannel(source, kRadio + "\\r", "R", 90, 346000000, 1, "N");

    cChannelList list;
    list.AddChannel(9, "Old", 0, 1, 1, 1, 1, "Old", 1, false, false);
    EXPECT_TRUE(ImportViewerScan(list, source));
    // TV before radio, each in enumeration order; the earlier content is gone.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"B/-", "A/-", "R/R"}));

    std::vector<std::string> opened;
    // The last call that was not a read. It is empty only before the first open; at each later
    // open it has to be "close". For example, open of the TV key, close, open of TV\b, ten reads,
    // close, open of TV\a passes, as the reads are skipped.
    std::string previous;
    for (const std::string& call : source.Calls()) {
        if (call.rfind("open ", 0) == 0) {
            opened.push_back(call.substr(5));
            EXPECT_EQ(previous, previous.empty() ? "" : "close") << call;
        }
        if (call.rfind("read ", 0) != 0) {
            previous = call;
        }
    }
    // The paths are complete, so a channel key is opened from the root and not relative to its
    // parent.
    EXPECT_EQ(opened, (std::vector<std::string>{kTv, kTv + "\\b", kTv + "\\a", kRadio, kRadio + "\\r"}));
}

TEST(ViewerImportOverKeySource, MissingViewerKeysGiveAnEmptyList)
{
    cMemoryKeySource source;
    cChannelList list;
    // Absent keys are no error: the import returns false without an exception and leaves the air
    // mode at -1.
    EXPECT_FALSE(ImportViewerScan(list, source));
    EXPECT_EQ(list.GetChannelCount(), 0u);
    EXPECT_EQ(list.GetAirMode(), -1);

    // Keys that exist without channel keys below them give the same result as absent ones.
    source.AddKey(kTv);
    source.AddKey(kRadio);
    EXPECT_FALSE(ImportViewerScan(list, source));
    EXPECT_STREQ(list.GetSourceName(), "Unknown");
}

TEST(ViewerImportOverKeySource, AnErrorStopsTheImportAtThatValue)
{
    // When `remove` is set, `type` and `bytes` are not used.
    struct Case {
        const char* what;
        const char* value;
        bool remove; // else store `type` and `bytes`
        uint32_t type;
        std::string bytes;
        std::string error;
    };
    // For the number values the size decides the message: data longer than four bytes fails as
    // "Failed to get data" even if its type is wrong too, while four raw bytes fit and are turned
    // down for their type. Data with NULs inside is built with an explicit length, as the literal
    // would otherwise end at the first NUL.
    const std::vector<Case> cases = {
        {"DUMMY5 missing", "DUMMY5", true, 0, "", "Failed to get data for 'DUMMY5'"},
        {"FREQUENCY as 4 raw bytes", "FREQUENCY", false, kBinary, "\x80\xC0\x0D\x16",
         "Invalid data type for 'FREQUENCY'"},
        {"FREQUENCY as a text of ten characters", "FREQUENCY", false, kString, std::string("0346000000\0", 11),
         "Failed to get data for 'FREQUENCY'"},
        {"SVC_NAME as a number", "SVC_NAME", false, kDword, std::string("\x05\0\0\0", 4),
         "Invalid data type for 'SVC_NAME'"},
        {"NETWORK_NAME as a list of texts", "NETWORK_NAME", false, kMultiString, std::string("a\0\0", 3),
         "Invalid data type for 'NETWORK_NAME'"},
        {"SCRAMBLED as a 64-bit number", "SCRAMBLED", false, kQword, std::string(8, '\0'),
         "Failed to get data for 'SCRAMBLED'"},
        {"AIR_MODE of 5 bytes", "AIR_MODE", false, kDword, std::string("\x03\0\0\0\0", 5),
         "Failed to get data for 'AIR_MODE'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new source for each case keeps the broken value and the recorded calls of one case out
        // of the next.
        cMemoryKeySource source;
        AddChannel(source, kTv + "\\1", "Erstes Programm", 1, 362000000, 1234, "Kabel Net", 3);
        // Air mode 0 here differs from the 3 of the first channel, so the source name "DVB-C"
        // below shows that the first channel decides.
        AddChannel(source, kTv + "\\2", "Film Premiere", 20, 450000000, 1234, "Kabel Net", 0);
        AddChannel(source, kTv + "\\3", "Sport Live", 21, 450000000, 1234, "Kabel Net");
        // This channel and the radio one are intact and come after the broken key. Network 1235
        // would raise the network count to 2 if the import went on.
        AddChannel(source, kTv + "\\4", "Regio TV", 40, 410000000, 1235, "Regio");
        AddChannel(source, kRadio + "\\1", "Radio Eins", 90, 362000000, 1234, "Kabel Net");
        if (c.remove) {
            source.RemoveValue(kTv + "\\3", c.value);
        } else {
            source.SetValue(kTv + "\\3", c.value, c.type, c.bytes);
        }

        cChannelList list;
        EXPECT_EQ(ImportError(list, source), c.error);
        // The channels before the error stay, with the air mode and network they set.
        EXPECT_EQ(Names(list), (std::vector<std::string>{"Erstes Programm/-", "Film Premiere/-"}));
        EXPECT_STREQ(list.GetSourceName(), "DVB-C");
        ASSERT_EQ(list.GetNetworkCount(), 1u);
        // Nothing after the failing value was read: the last call is its read.
        ASSERT_FALSE(source.Calls().empty());
        // The log is looked at after the exception has left the import, so this also shows that no
        // "close" is recorded on the way out.
        EXPECT_EQ(source.Calls().back(), std::string("read ") + c.value);
    }
}

TEST(ViewerImportOverKeySource, AChannelKeyThatCannotBeOpenedFailsAtItsFirstNumber)
{
    cMemoryKeySource source;
    AddChannel(source, kTv + "\\1", "Erstes Programm", 1, 362000000, 1234, "Kabel Net");
    AddChannel(source, kTv + "\\2", "Film Premiere", 20, 450000000, 1234, "Kabel Net");
    // The key is still listed below the TV key; only opening it fails.
    source.DenyOpening(kTv + "\\2");
    cChannelList list;
    // The failed open itself raises nothing. SVC_NAME may be missing and is read as empty, so
    // CHANNEL_NUMBER is the first value whose absence is an error.
    EXPECT_EQ(ImportError(list, source), "Failed to get data for 'CHANNEL_NUMBER'");
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Erstes Programm/-"}));
    const std::vector<std::string>& calls = source.Calls();
    // Without three calls, end() - 3 below would point before the start of the vector.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
              (std::vector<std::string>{"open " + kTv + "\\2 failed", "read SVC_NAME", "read CHANNEL_NUMBER"}));
}

} // namespace
