// cChannelList::LoadFromViewer against scans imported into the (Wine)
// registry with "reg import ... /reg:32", as registry files.
#include "channellist/channellist.h"
#include "winlib/exception.h"
#include "testing/support/paths.h"
#include "testing/support/prefixlock.h"
#include "testing/support/registryfixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <utility>
#include <vector>

namespace registry_fixture = testsupport::registry;

namespace {

const char* const kTv = "CHANNEL_TV";
const char* const kRadio = "CHANNEL_RADIO";

// One key below HKLM\SOFTWARE\anysee\anysee-T in registry-file syntax: its
// values as name and data text ("dword:0000000a", "\"text\"", "hex:01,02").
struct Key {
    std::string path;
    std::vector<std::pair<std::string, std::string>> values;

    Key& Set(const std::string& name, const std::string& data)
    {
        for (auto& value : values) {
            if (value.first == name) {
                value.second = data;
                return *this;
            }
        }
        values.emplace_back(name, data);
        return *this;
    }
    Key& Remove(const std::string& name)
    {
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it->first == name) {
                values.erase(it);
                break;
            }
        }
        return *this;
    }
};

std::string Dword(uint32_t value)
{
    char text[20];
    snprintf(text, sizeof(text), "dword:%08x", value);
    return text;
}

std::string Text(const std::string& text)
{
    return "\"" + text + "\"";
}

// A channel key with all ten values, as the Viewer writes them for a cable
// scan (symbol rate 6900000, 8 MHz, 64QAM).
Key Channel(const std::string& parent, const std::string& subkey, const std::string& name, int32_t number,
            int32_t frequency, int32_t networkId, const std::string& networkName, uint32_t airMode = 3,
            uint32_t scrambled = 0)
{
    Key key{parent + "\\" + subkey, {}};
    key.Set("SVC_NAME", Text(name))
        .Set("CHANNEL_NUMBER", Dword(static_cast<uint32_t>(number)))
        .Set("FREQUENCY", Dword(static_cast<uint32_t>(frequency)))
        .Set("DUMMY5", Dword(6900000))
        .Set("BANDWIDTH", Dword(8000000))
        .Set("INPUT", Dword(4))
        .Set("SCRAMBLED", Dword(scrambled))
        .Set("NETWORK_ID", Dword(static_cast<uint32_t>(networkId)))
        .Set("NETWORK_NAME", Text(networkName))
        .Set("AIR_MODE", Dword(airMode));
    return key;
}

// Replaces the scan in the registry by the given keys. The TV and radio keys
// exist (empty) unless `withViewerKeys` is false.
void ImportScan(const std::vector<Key>& keys, bool withViewerKeys = true)
{
    // The file's own deletion line is not enough: 64-bit Wine's reg.exe
    // applies it to the 64-bit view even with /reg:32.
    ASSERT_TRUE(registry_fixture::DeleteTree("SOFTWARE\\anysee"));
    const std::string root = "HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee";
    std::string text = "[-" + root + "]\n";
    if (withViewerKeys) {
        text += "\n[" + root + "\\anysee-T\\" + kTv + "]\n\n[" + root + "\\anysee-T\\" + kRadio + "]\n";
    }
    for (const Key& key : keys) {
        text += "\n[" + root + "\\anysee-T\\" + key.path + "]\n";
        for (const auto& value : key.values) {
            text += Text(value.first) + "=" + value.second + "\n";
        }
    }
    ASSERT_EQ(registry_fixture::ImportText(text), 0) << text;
}

void ImportFixture(const std::string& file)
{
    ASSERT_TRUE(registry_fixture::DeleteTree("SOFTWARE\\anysee")); // see ImportScan
    const std::string path = testsupport::WindowsPathOf(std::string(TESTDATA_DIR) + "/" + file);
    ASSERT_EQ(registry_fixture::ImportFile(path), 0) << path;
}

class ViewerImportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(registry_fixture::DeleteTree("SOFTWARE\\anysee")); }
    // Leave the registry as it was found: no Viewer scan.
    void TearDown() override { EXPECT_TRUE(registry_fixture::DeleteTree("SOFTWARE\\anysee")); }

    // The message of the error LoadFromViewer raises, or "" when it returns.
    std::string LoadError()
    {
        try {
            list.LoadFromViewer();
        } catch (const winlib::Exception& e) {
            return e.what();
        }
        return std::string();
    }

    // "name/number/frequency/networkId/S(crambled)/R(adio)" of every channel, in list order.
    std::vector<std::string> Channels() const
    {
        std::vector<std::string> result;
        for (const auto& c : list.GetChannels()) {
            result.push_back(c->GetName() + "/" + std::to_string(c->GetChannelNumber()) + "/" +
                             std::to_string(c->GetFrequency()) + "/" + std::to_string(c->GetNetworkId()) +
                             (c->IsScrambled() ? "/S" : "/-") + (c->IsRadio() ? "/R" : "/-"));
        }
        return result;
    }

    testsupport::PrefixLock lock;
    cChannelList list;
};

TEST_F(ViewerImportTest, NoScanGivesAnEmptyListAndFalse)
{
    // A previous content is gone in every case.
    list.AddChannel(1, "Old", 3, 346000000, 4, 6900000, 8000000, "Old channel", 1, false, false);

    EXPECT_FALSE(list.LoadFromViewer()); // neither key exists
    EXPECT_EQ(list.GetChannelCount(), 0u);
    EXPECT_EQ(list.GetNetworkCount(), 0u);
    EXPECT_EQ(list.GetAirMode(), -1);
    EXPECT_STREQ(list.GetSourceName(), "Unknown");

    ImportScan({}); // both keys, no channel keys
    EXPECT_FALSE(list.LoadFromViewer());
    EXPECT_EQ(list.GetChannelCount(), 0u);
    EXPECT_STREQ(list.GetSourceName(), "Unknown");
}

TEST_F(ViewerImportTest, RadioChannelsAloneGiveTheAirModeOfTheFirstRadioKey)
{
    // Written r2 first; the registry enumerates r1 first.
    ImportScan({Channel(kRadio, "r2", "Jazz Welle", 102, 370000000, 7, "Net", 0),
                Channel(kRadio, "r1", "Klassik Radio", 101, 370000000, 7, "Net", 3)});
    EXPECT_TRUE(list.LoadFromViewer());
    EXPECT_EQ(Channels(),
              (std::vector<std::string>{"Klassik Radio/101/370000000/7/-/R", "Jazz Welle/102/370000000/7/-/R"}));
    EXPECT_STREQ(list.GetSourceName(), "DVB-C");
}

TEST_F(ViewerImportTest, ValuesArePassedOnAsTheModelTakesThem)
{
    ImportScan({
        // First TV key: air mode 3 decides the scan; INPUT and AIR_MODE count by their low byte.
        Channel(kTv, "a", "Kultur Kanal", -3, 346000000, 1234, "Kabel Net", 0x103, 2)
            .Set("INPUT", Dword(0x106))
            .Set("DUMMY5", Dword(6875000))
            .Set("BANDWIDTH", Dword(7000000)),
        // No SVC_NAME: an empty name. No NETWORK_NAME: the network keeps its name.
        Channel(kTv, "b", "", 5, 346000000, 1234, "", 0).Remove("SVC_NAME").Remove("NETWORK_NAME"),
        // A string as REG_EXPAND_SZ ("%TEMP%") is taken as it is.
        Channel(kTv, "c", "", 6, 354000000, 77, "", 0)
            .Set("SVC_NAME", "hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00")
            .Remove("NETWORK_NAME"),
    });
    EXPECT_TRUE(list.LoadFromViewer());
    EXPECT_EQ(Channels(), (std::vector<std::string>{"Kultur Kanal/-3/346000000/1234/S/-", "/5/346000000/1234/-/-",
                                                    "%TEMP%/6/354000000/77/-/-"}));
    EXPECT_EQ(list.GetAirMode(), 3);
    EXPECT_STREQ(list.GetSourceName(), "DVB-C");
    ASSERT_EQ(list.GetNetworkCount(), 2u);
    EXPECT_EQ(list.GetNetwork(0)->GetName(), "Kabel Net");
    EXPECT_EQ(list.GetNetwork(1)->GetName(), "Unknown");
    const cTransportStream* stream = list.GetNetwork(0)->GetTransportStream(0);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->GetModulation(), 6);
    EXPECT_EQ(stream->GetSymbolRate(), 6875000);
    EXPECT_EQ(stream->GetBandwidth(), 7000000);
    EXPECT_EQ(stream->GetChannelCount(), 2u);
}

TEST_F(ViewerImportTest, TvBeforeRadioEachInEnumerationOrder)
{
    // File order differs from the registry's enumeration order (by name,
    // regardless of case): 10, 9, a, B.
    ImportScan({Channel(kRadio, "x", "Regio Radio", 140, 410000000, 1235, "Regio"),
                Channel(kRadio, "w", "Radio Eins", 90, 362000000, 1234, "Kabel Net"),
                Channel(kRadio, "v", "Nur Radio", 150, 500000000, 99, "Radionetz"),
                Channel(kTv, "B", "Regio TV", 40, 410000000, 1235, "Regio"),
                Channel(kTv, "a", "Zweites Programm", 2, 362000000, 1234, "Kabel Net"),
                Channel(kTv, "9", "Kultur Kanal", 10, 346000000, 1234, "Kabel Net"),
                Channel(kTv, "10", "Erstes Programm", 1, 362000000, 1234, "Kabel Net", 3, 1)});
    EXPECT_TRUE(list.LoadFromViewer());
    EXPECT_EQ(Channels(), (std::vector<std::string>{
                              "Erstes Programm/1/362000000/1234/S/-",
                              "Kultur Kanal/10/346000000/1234/-/-",
                              "Zweites Programm/2/362000000/1234/-/-",
                              "Regio TV/40/410000000/1235/-/-",
                              "Nur Radio/150/500000000/99/-/R",
                              "Radio Eins/90/362000000/1234/-/R",
                              "Regio Radio/140/410000000/1235/-/R",
                          }));
    // Networks in the order of their first TV channel, then radio-only ones;
    // TV and radio of one network are one network.
    ASSERT_EQ(list.GetNetworkCount(), 3u);
    EXPECT_EQ(list.GetNetwork(0)->GetNetworkId(), 1234);
    EXPECT_EQ(list.GetNetwork(0)->GetTvChannelCount(), 3);
    EXPECT_EQ(list.GetNetwork(0)->GetRadioChannelCount(), 1);
    EXPECT_EQ(list.GetNetwork(0)->GetTransportStreamCount(), 2u);
    EXPECT_EQ(list.GetNetwork(1)->GetNetworkId(), 1235);
    EXPECT_EQ(list.GetNetwork(1)->GetChannelCount(), 2);
    EXPECT_EQ(list.GetNetwork(1)->GetTransportStreamCount(), 1u);
    EXPECT_EQ(list.GetNetwork(2)->GetNetworkId(), 99);
}

TEST_F(ViewerImportTest, RegistryErrorsEndTheImportAndKeepWhatWasRead)
{
    struct Case {
        const char* what;
        Key broken; // the third TV key enumerated
        std::string error;
    };
    const Key good = Channel(kTv, "3", "Sport Live", 21, 450000000, 1234, "Kabel Net");
    const std::vector<Case> cases = {
        {"DUMMY5 missing", Key(good).Remove("DUMMY5"), "Failed to get data for 'DUMMY5'"},
        {"FREQUENCY as 4 raw bytes", Key(good).Set("FREQUENCY", "hex:80,c0,0d,16"),
         "Invalid data type for 'FREQUENCY'"},
        {"FREQUENCY as a text of ten characters", Key(good).Set("FREQUENCY", Text("0346000000")),
         "Failed to get data for 'FREQUENCY'"},
        {"SVC_NAME as a number", Key(good).Set("SVC_NAME", Dword(5)), "Invalid data type for 'SVC_NAME'"},
        {"NETWORK_NAME as raw bytes", Key(good).Set("NETWORK_NAME", "hex:41,42"),
         "Invalid data type for 'NETWORK_NAME'"},
        {"AIR_MODE as a 64-bit number", Key(good).Set("AIR_MODE", "hex(b):03,00,00,00,00,00,00,00"),
         "Failed to get data for 'AIR_MODE'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportScan({Channel(kTv, "1", "Erstes Programm", 1, 362000000, 1234, "Kabel Net", 3),
                    Channel(kTv, "2", "Film Premiere", 20, 450000000, 1234, "Kabel Net", 0, 1), c.broken,
                    Channel(kTv, "4", "Regio TV", 40, 410000000, 1235, "Regio"),
                    Channel(kRadio, "1", "Radio Eins", 90, 362000000, 1234, "Kabel Net")});
        list.Clear();
        EXPECT_EQ(LoadError(), c.error);
        // The two channels before the error stay, with the air mode and the
        // network they set; nothing after it (nor the radio key) was read.
        EXPECT_EQ(Channels(), (std::vector<std::string>{"Erstes Programm/1/362000000/1234/-/-",
                                                        "Film Premiere/20/450000000/1234/S/-"}));
        EXPECT_STREQ(list.GetSourceName(), "DVB-C");
        ASSERT_EQ(list.GetNetworkCount(), 1u);
        EXPECT_EQ(list.GetNetwork(0)->GetTransportStreamCount(), 2u);
    }
}

// Gives HKLM\<path> (32-bit view) an empty access list, so that nobody can
// open it for reading, or restores an access list that allows everything.
bool LockKey(const std::string& path, bool locked)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, WRITE_DAC | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS) {
        return false;
    }
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    ACL acl;
    InitializeAcl(&acl, sizeof(acl), ACL_REVISION);
    // An empty access list denies everything; no access list allows everything.
    SetSecurityDescriptorDacl(&descriptor, TRUE, locked ? &acl : nullptr, FALSE);
    const LONG result = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor);
    RegCloseKey(key);
    return result == ERROR_SUCCESS;
}

// Unlocks a key at the end of a scope, so that a failed check cannot leave a
// key behind that the clean-up cannot delete.
struct KeyLock {
    explicit KeyLock(std::string keyPath) : path(std::move(keyPath)) { locked = LockKey(path, true); }
    ~KeyLock() { LockKey(path, false); }
    KeyLock(const KeyLock&) = delete;
    KeyLock& operator=(const KeyLock&) = delete;
    std::string path;
    bool locked;
};

TEST_F(ViewerImportTest, KeysThatCannotBeOpened)
{
    const std::string tv = "SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV";
    ImportScan({Channel(kTv, "1", "Erstes Programm", 1, 362000000, 1234, "Kabel Net"),
                Channel(kTv, "2", "Zweites Programm", 2, 362000000, 1234, "Kabel Net"),
                Channel(kRadio, "1", "Radio Eins", 90, 362000000, 1234, "Kabel Net")});

    // A channel key that cannot be opened fails at its first number value.
    {
        const KeyLock lock2(tv + "\\2");
        ASSERT_TRUE(lock2.locked);
        HKEY probe = nullptr;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, lock2.path.c_str(), 0, KEY_READ | KEY_WOW64_32KEY, &probe) ==
            ERROR_SUCCESS) {
            RegCloseKey(probe);
            GTEST_SKIP() << "this system does not enforce registry access lists";
        }
        EXPECT_EQ(LoadError(), "Failed to get data for 'CHANNEL_NUMBER'");
        EXPECT_EQ(Channels(), (std::vector<std::string>{"Erstes Programm/1/362000000/1234/-/-"}));
    }

    // A TV key that cannot be opened adds no channels and reports nothing.
    {
        const KeyLock lockTv(tv);
        ASSERT_TRUE(lockTv.locked);
        EXPECT_TRUE(list.LoadFromViewer());
        EXPECT_EQ(Channels(), (std::vector<std::string>{"Radio Eins/90/362000000/1234/-/R"}));
    }
}

TEST_F(ViewerImportTest, ValuesAreReadInTheirFixedOrder)
{
    // From each value on, this value and all later ones are of a wrong kind:
    // the error names the first of them that is read.
    const std::vector<std::string> order = {"SVC_NAME", "CHANNEL_NUMBER", "FREQUENCY",  "DUMMY5",       "BANDWIDTH",
                                            "INPUT",    "SCRAMBLED",      "NETWORK_ID", "NETWORK_NAME", "AIR_MODE"};
    for (size_t first = 0; first < order.size(); ++first) {
        SCOPED_TRACE(order[first]);
        Key key = Channel(kRadio, "1", "Radio Eins", 90, 362000000, 1234, "Kabel Net");
        for (size_t i = first; i < order.size(); ++i) {
            key.Set(order[i], order[i] == "SVC_NAME" || order[i] == "NETWORK_NAME" ? Dword(1) : "hex:01");
        }
        ImportScan({key});
        EXPECT_EQ(LoadError(), "Invalid data type for '" + order[first] + "'");
        EXPECT_EQ(list.GetChannelCount(), 0u);
    }
}

TEST_F(ViewerImportTest, CableScanWithTwoNetworks)
{
    ImportFixture("cable-two-networks.reg");
    EXPECT_TRUE(list.LoadFromViewer());
    EXPECT_EQ(list.GetChannelCount(), 28u);
    EXPECT_STREQ(list.GetSourceName(), "DVB-C");
    ASSERT_EQ(list.GetNetworkCount(), 2u);
    const cNetwork& kabel = *list.GetNetwork(0);
    EXPECT_EQ(kabel.GetNetworkId(), 1234);
    EXPECT_EQ(kabel.GetName(), "Kabel Net");
    EXPECT_EQ(kabel.GetChannelCount(), 25);
    EXPECT_EQ(kabel.GetTransportStreamCount(), 6u);
    EXPECT_EQ(kabel.GetTvChannelCount(), 18);
    EXPECT_EQ(kabel.GetRadioChannelCount(), 7);
    const cNetwork& regio = *list.GetNetwork(1);
    EXPECT_EQ(regio.GetNetworkId(), 1235);
    EXPECT_EQ(regio.GetName(), "Regio");
    EXPECT_EQ(regio.GetChannelCount(), 3);
    EXPECT_EQ(regio.GetTransportStreamCount(), 1u);
    // The 20 TV channels of both networks first, then radio.
    EXPECT_EQ(Channels().front(), "Erstes Programm/1/362000000/1234/-/-");
    EXPECT_EQ(Channels()[20], "Radio Eins/90/362000000/1234/-/R");
}

TEST_F(ViewerImportTest, AntennaScan)
{
    ImportFixture("antenna.reg");
    EXPECT_TRUE(list.LoadFromViewer());
    EXPECT_EQ(list.GetAirMode(), 0);
    EXPECT_STREQ(list.GetSourceName(), "DVB-T");
    ASSERT_EQ(list.GetNetworkCount(), 1u);
    EXPECT_EQ(list.GetNetwork(0)->GetNetworkId(), 8468);
    EXPECT_EQ(list.GetNetwork(0)->GetName(), "Antenne Nord");
    EXPECT_EQ(list.GetNetwork(0)->GetChannelCount(), 7);
    EXPECT_EQ(list.GetNetwork(0)->GetTransportStreamCount(), 3u);
}

TEST_F(ViewerImportTest, EachImportReplacesThePreviousOne)
{
    ImportFixture("cable-two-networks.reg");
    ASSERT_TRUE(list.LoadFromViewer());
    ASSERT_EQ(list.GetChannelCount(), 28u);

    // The scan shrank (and changed from cable to antenna).
    ImportScan({Channel(kTv, "1", "Erstes Programm", 1, 474000000, 8468, "Antenne Nord", 0)});
    EXPECT_TRUE(list.LoadFromViewer());
    EXPECT_EQ(Channels(), (std::vector<std::string>{"Erstes Programm/1/474000000/8468/-/-"}));
    ASSERT_EQ(list.GetNetworkCount(), 1u);
    EXPECT_EQ(list.GetNetwork(0)->GetChannelCount(), 1);
    EXPECT_STREQ(list.GetSourceName(), "DVB-T");

    // The scan vanished.
    ASSERT_TRUE(registry_fixture::DeleteTree("SOFTWARE\\anysee"));
    EXPECT_FALSE(list.LoadFromViewer());
    EXPECT_EQ(list.GetChannelCount(), 0u);
    EXPECT_EQ(list.GetNetworkCount(), 0u);
    EXPECT_STREQ(list.GetSourceName(), "Unknown");
}

} // namespace
