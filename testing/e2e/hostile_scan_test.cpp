// Hostile Viewer scans through the real window: very many channels, very long
// names, values of the wrong kind, missing values, a string of raw bytes
// without a terminator, a channel key that cannot be opened, an empty TV key
// beside a full radio key. Each gives its defined message or result, the
// program stays usable, and no file is written wrongly.
//
// The scans are written straight into the registry's 32-bit view (the view
// the program reads), which is much faster than reg.exe for large scans.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/e2e/e2e_fixture.h"
#include "winlib/handles.h"

namespace e2e {
namespace {

using kdriver::Icon;
namespace ids = kdriver::ids;

const std::string kTvKey = "SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV";
const std::string kRadioKey = "SOFTWARE\\anysee\\anysee-T\\CHANNEL_RADIO";

// The largest scan whose test runs in well under a minute under Wine on the
// project's two-core machines: 5,000 channels take about 12 s to write and
// 7 s to import there. KELVARRO_E2E_LARGE_SCAN=<channels> runs another size
// by hand: 100,000 took 8 minutes to write and 9 to import on a busy machine.
int LargeScanChannels()
{
    const char* size = std::getenv("KELVARRO_E2E_LARGE_SCAN");
    const int channels = size != nullptr ? std::atoi(size) : 0;
    return channels >= 100 ? channels : 5000;
}

// Registry kinds (winnt.h).
constexpr DWORD kSz = REG_SZ, kExpandSz = REG_EXPAND_SZ, kBinary = REG_BINARY, kDword = REG_DWORD,
                kDwordBigEndian = REG_DWORD_BIG_ENDIAN, kMultiSz = REG_MULTI_SZ, kQword = REG_QWORD, kNone = REG_NONE;

winlib::RegistryKeyHandle CreateKey(const std::string& path, REGSAM extraAccess = 0)
{
    HKEY key = nullptr;
    const LONG result = RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                        KEY_WRITE | KEY_WOW64_32KEY | extraAccess, nullptr, &key, nullptr);
    if (result != ERROR_SUCCESS) {
        throw std::runtime_error("cannot create HKLM\\" + path + " (error " + std::to_string(result) + ")");
    }
    return winlib::RegistryKeyHandle(key);
}

// A value with exactly these data bytes. Strings go through the ANSI function,
// which stores them as the registry does for an ANSI program.
void SetValue(HKEY key, const std::string& name, DWORD type, const std::string& bytes)
{
    const LONG result = RegSetValueExA(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                       static_cast<DWORD>(bytes.size()));
    if (result != ERROR_SUCCESS) {
        throw std::runtime_error("cannot set " + name + " (error " + std::to_string(result) + ")");
    }
}

std::string Dword(uint32_t number)
{
    return std::string(reinterpret_cast<const char*>(&number), 4);
}

// One channel key as the Viewer writes it for a cable scan.
struct Channel {
    std::string name;
    int32_t number;
    int32_t frequency;
    int32_t networkId;
    std::string networkName;
    bool radio = false;
};

// The ten values in the Viewer's order; `replace` names one value to write as
// (type, bytes) instead, `omit` one to leave out.
struct Deviation {
    std::string value;
    DWORD type = kNone;
    std::string bytes;
    bool omit = false;
};

void WriteChannel(const std::string& keyName, const Channel& c, const Deviation& deviation = {})
{
    const winlib::RegistryKeyHandle key = CreateKey((c.radio ? kRadioKey : kTvKey) + "\\" + keyName);
    const std::vector<std::pair<std::string, std::pair<DWORD, std::string>>> values = {
        {"SVC_NAME", {kSz, c.name + '\0'}},
        {"CHANNEL_NUMBER", {kDword, Dword(static_cast<uint32_t>(c.number))}},
        {"FREQUENCY", {kDword, Dword(static_cast<uint32_t>(c.frequency))}},
        {"DUMMY5", {kDword, Dword(6900000)}},
        {"BANDWIDTH", {kDword, Dword(8000000)}},
        {"INPUT", {kDword, Dword(4)}},
        {"SCRAMBLED", {kDword, Dword(0)}},
        {"NETWORK_ID", {kDword, Dword(static_cast<uint32_t>(c.networkId))}},
        {"NETWORK_NAME", {kSz, c.networkName + '\0'}},
        {"AIR_MODE", {kDword, Dword(3)}},
    };
    for (const auto& [name, value] : values) {
        if (name != deviation.value) {
            SetValue(key.Get(), name, value.first, value.second);
        } else if (!deviation.omit) {
            SetValue(key.Get(), name, deviation.type, deviation.bytes);
        }
    }
}

std::string KeyName(int index)
{
    char name[16];
    std::snprintf(name, sizeof name, "%06d", index);
    return name;
}

// What a case expects: the import's box, the network box's items after it,
// and, after a good import, the ".csv" file's rows below its header row and
// the ".reg" file of the first network (with {DATE}, {VERSION}, {CREDIT}).
struct Outcome {
    std::string error; // the registry error's message; empty when the import succeeds
    std::string summary;
    std::vector<std::string> items;
    std::string csvRows;
    std::string reg;
};

std::string SummaryLine(int32_t id, const std::string& name, int channels, int transponders)
{
    return "\r" + std::to_string(id) + ": " + name + ", " + std::to_string(channels) + " channel(s) on " +
           std::to_string(transponders) + " transponder(s)";
}

std::string CsvRow(const Channel& c)
{
    return std::to_string(c.networkId) + "," + std::to_string(c.number) + "," + c.name + "," +
           std::to_string(c.frequency) + ",no," + (c.radio ? "radio" : "TV") + "\r\n";
}

// A name inside a line of the transponder lists: a line break stands as a blank.
std::string InLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// The ".reg" file of one network whose channels (in key order, all with the
// symbol rate 6900000 and not encrypted, as WriteChannel writes them) are
// given: a transponder per frequency in order of its lowest channel number
// (equal ones in order of appearance), its channels by number.
std::string RegOf(const std::string& networkName, int32_t networkId, const std::vector<Channel>& channels)
{
    struct Transponder {
        int32_t frequency;
        std::vector<Channel> channels;
    };
    std::vector<Transponder> transponders;
    int tv = 0, radio = 0;
    for (const Channel& c : channels) {
        auto t = std::find_if(transponders.begin(), transponders.end(),
                              [&c](const Transponder& each) { return each.frequency == c.frequency; });
        if (t == transponders.end()) {
            transponders.push_back({c.frequency, {}});
            t = transponders.end() - 1;
        }
        t->channels.push_back(c);
        ++(c.radio ? radio : tv);
    }
    for (Transponder& t : transponders) {
        std::stable_sort(t.channels.begin(), t.channels.end(),
                         [](const Channel& a, const Channel& b) { return a.number < b.number; });
    }
    std::stable_sort(transponders.begin(), transponders.end(), [](const Transponder& a, const Transponder& b) {
        return a.channels.front().number < b.channels.front().number;
    });
    std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n"
                      "; Generated by Kelvarro v{VERSION}\r\n"
                      "; {CREDIT}\r\n"
                      "\r\n"
                      "; Network                  : " +
                      InLine(networkName) + "\r\n; Network ID               : " + std::to_string(networkId) +
                      "\r\n; Number of transponders   : " + std::to_string(transponders.size()) +
                      "\r\n; Number of TV channels    : " + std::to_string(tv) +
                      "\r\n; Number of radio channels : " + std::to_string(radio) +
                      "\r\n; Source                   : Anysee viewer\r\n"
                      "; Generated                : {DATE}\r\n"
                      "\r\n"
                      "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]\r\n"
                      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]\r\n"
                      "\r\n";
    for (size_t i = 0; i < transponders.size(); ++i) {
        // The plugin's value names: 167 kHz below, at and above 474000 + 8000 * n kHz.
        const long valueName = 474000 + 8000 * static_cast<long>(i / 3) + 167 * (static_cast<long>(i % 3) - 1);
        reg += "\"" + std::to_string(valueName) + "\"=\"" + std::to_string(transponders[i].frequency / 1000) +
               ",6900\"\r\n";
        for (const Channel& c : transponders[i].channels) {
            reg += "; " + std::to_string(c.number) + " - " + InLine(c.name) + (c.radio ? " [Radio,FTA]" : " [TV,FTA]") +
                   "\r\n";
        }
        reg += "\r\n";
    }
    return reg;
}

const Channel kGood = {"Eins", 1, 362000000, 1234, "Kabel Net"};

// ---- the scans ----------------------------------------------------------------

Outcome LargeScan()
{
    // Two networks of 50 transponders each; channel numbers follow the key
    // order, so the ".csv" lists network 1 first, then network 2.
    const int channels = LargeScanChannels();
    std::string rows1, rows2;
    std::vector<Channel> first;
    for (int i = 0; i < channels; ++i) {
        const int32_t network = i < channels / 2 ? 1 : 2;
        const Channel c = {"Channel " + std::to_string(i), i + 1, 306000000 + (i % 50) * 8000000, network,
                           "Net " + std::to_string(network)};
        WriteChannel(KeyName(i), c);
        (network == 1 ? rows1 : rows2) += CsvRow(c);
        if (network == 1) {
            first.push_back(c);
        }
    }
    const int half = channels / 2;
    return {"",
            "2 Network(s) found (DVB-C)\r" + SummaryLine(1, "Net 1", half, 50) +
                SummaryLine(2, "Net 2", channels - half, 50),
            {"Net 1 (1)", "Net 2 (2)"},
            rows1 + rows2,
            RegOf("Net 1", 1, first)};
}

Outcome LongNames()
{
    // The service name one word, the network name words as real names have.
    std::string service, network;
    for (int i = 0; i < 10000; ++i) {
        service += static_cast<char>('a' + i % 26);
        network += i % 10 == 9 ? ' ' : static_cast<char>('A' + i % 26);
    }
    const Channel c = {service, 1, 362000000, 77, network};
    WriteChannel(KeyName(0), c);
    // The summary shows the name's first 200 characters; the rest keeps it whole.
    return {"",
            "1 Network(s) found (DVB-C)\r" + SummaryLine(77, network.substr(0, 200) + "...", 1, 1),
            {network + " (77)"},
            CsvRow(c),
            RegOf(network, 77, {c})};
}

// A good channel, then one whose value `deviation.value` deviates: the error
// ends the import and the list is emptied.
Outcome BadSecondChannel(const Deviation& deviation, const std::string& message)
{
    WriteChannel(KeyName(0), kGood);
    WriteChannel(KeyName(1), {"Zwei", 2, 362000000, 1234, "Kabel Net"}, deviation);
    return {message, "", {}, "", ""};
}

Outcome WrongKind(const std::string& value, DWORD type, const std::string& bytes, bool tooLong = false)
{
    return BadSecondChannel({value, type, bytes, false},
                            (tooLong ? "Failed to get data for '" : "Invalid data type for '") + value + "'");
}

Outcome MissingNames()
{
    WriteChannel(KeyName(0), kGood, {"SVC_NAME", kNone, "", true});
    WriteChannel(KeyName(1), {"Zwei", 2, 370000000, 55, ""}, {"NETWORK_NAME", kNone, "", true});
    Channel unnamed = kGood;
    unnamed.name = "";
    const Channel second = {"Zwei", 2, 370000000, 55, ""};
    return {"",
            "2 Network(s) found (DVB-C)\r" + SummaryLine(1234, "Kabel Net", 1, 1) + SummaryLine(55, "Unknown", 1, 1),
            {"Kabel Net (1234)", "Unknown (55)"},
            CsvRow(second) + CsvRow(unnamed),
            RegOf("Kabel Net", 1234, {unnamed})};
}

// SVC_NAME as REG_SZ data of raw bytes without a terminator, stored as the
// registry holds strings (UTF-16), line breaks and a key line included. The
// program reads it through the ANSI function and takes all of it.
Outcome RawBytesName()
{
    WriteChannel(KeyName(0), kGood, {"SVC_NAME", kBinary, "", true});
    const std::wstring raw = L"Bin\x01\xff\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Injected]";
    const winlib::RegistryKeyHandle key = CreateKey(kTvKey + "\\" + KeyName(0));
    const LONG result = RegSetValueExW(key.Get(), L"SVC_NAME", 0, REG_SZ, reinterpret_cast<const BYTE*>(raw.data()),
                                       static_cast<DWORD>(raw.size() * sizeof(wchar_t)));
    if (result != ERROR_SUCCESS) {
        throw std::runtime_error("cannot set SVC_NAME (error " + std::to_string(result) + ")");
    }
    const std::string name = "Bin\x01\xff\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Injected]";
    return {"",
            "1 Network(s) found (DVB-C)\r" + SummaryLine(1234, "Kabel Net", 1, 1),
            {"Kabel Net (1234)"},
            // A name with a line break stands in quotes in the ".csv", as a
            // blank in the ".reg", so that no line of the name is imported as a key.
            "1234,1,\"" + name + "\",362000000,no,TV\r\n",
            RegOf("Kabel Net", 1234, {{name, 1, 362000000, 1234, "Kabel Net"}})};
}

// Keys whose access list refuses every reader; the fixture gives them back
// their access before the scan is deleted.
std::vector<std::string>* deniedKeys = nullptr;

void DenyReading(const std::string& path)
{
    const winlib::RegistryKeyHandle key = CreateKey(path, WRITE_DAC);
    // Everyone may change the access list and delete the key, nothing else.
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sid;
    BYTE aclBytes[256];
    auto* acl = reinterpret_cast<ACL*>(aclBytes);
    SECURITY_DESCRIPTOR descriptor;
    if (!CreateWellKnownSid(WinWorldSid, nullptr, sid, &sidSize) ||
        !InitializeAcl(acl, sizeof aclBytes, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, WRITE_DAC | DELETE | READ_CONTROL, sid) ||
        !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE) ||
        RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, &descriptor) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot deny reading HKLM\\" + path);
    }
    if (deniedKeys != nullptr) {
        deniedKeys->push_back(path);
    }
}

Outcome KeyThatCannotBeOpened()
{
    WriteChannel(KeyName(0), kGood);
    WriteChannel(KeyName(1), {"Zwei", 2, 362000000, 1234, "Kabel Net"});
    DenyReading(kTvKey + "\\" + KeyName(1));
    return {"Failed to get data for 'CHANNEL_NUMBER'", "", {}, "", ""};
}

Outcome EmptyTvKeyFullRadioKey()
{
    CreateKey(kTvKey);
    std::string rows;
    std::vector<Channel> channels;
    for (int i = 0; i < 3; ++i) {
        Channel c = {"Radio " + std::to_string(i + 1), i + 1, 362000000 + (i / 2) * 8000000, 900, "Funk"};
        c.radio = true;
        WriteChannel(KeyName(i), c);
        rows += CsvRow(c);
        channels.push_back(c);
    }
    return {"",
            "1 Network(s) found (DVB-C)\r" + SummaryLine(900, "Funk", 3, 2),
            {"Funk (900)"},
            rows,
            RegOf("Funk", 900, channels)};
}

// ---- the test -------------------------------------------------------------------

struct HostileScanCase {
    const char* name;
    std::function<Outcome()> writeScan;
};

// Names the case in test output.
void PrintTo(const HostileScanCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class HostileScan : public KelvarroE2E, public ::testing::WithParamInterface<HostileScanCase> {
protected:
    void SetUp() override
    {
        KelvarroE2E::SetUp();
        deniedKeys = &denied_;
    }
    void TearDown() override
    {
        RestoreAccess();
        deniedKeys = nullptr;
        KelvarroE2E::TearDown();
    }

    // Gives the refused keys their access back, so that the scan can go.
    void RestoreAccess()
    {
        for (const std::string& path : denied_) {
            HKEY key = nullptr;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, WRITE_DAC | KEY_WOW64_32KEY, &key) ==
                ERROR_SUCCESS) {
                const winlib::RegistryKeyHandle open(key);
                SECURITY_DESCRIPTOR descriptor;
                InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
                SetSecurityDescriptorDacl(&descriptor, TRUE, nullptr, FALSE); // no access list: everyone may
                RegSetKeySecurity(open.Get(), DACL_SECURITY_INFORMATION, &descriptor);
            }
        }
        denied_.clear();
    }

    std::vector<std::string> denied_;
};

TEST_P(HostileScan, GivesItsDefinedOutcomeAndTheProgramStaysUsable)
{
    auto& app = StartApp();
    const auto writeStart = std::chrono::steady_clock::now();
    const Outcome expected = GetParam().writeScan();
    const auto importStart = std::chrono::steady_clock::now();
    using Seconds = std::chrono::duration<double>;
    std::printf("[ timing   ] scan written in %.1f s\n", Seconds(importStart - writeStart).count());
    app.Click(ids::Button1);
    // A large scan takes its time: 30 ms a channel is far more than it needs.
    const auto box = app.WaitForMessageBox(std::max(60000u, static_cast<unsigned>(LargeScanChannels()) * 30u));
    const auto importEnd = std::chrono::steady_clock::now();
    // However long its text, the box fits the screen, so that its button can be pressed.
    const RECT boxRect = kdriver::WindowRect(box.window);
    EXPECT_TRUE(boxRect.left >= 0 && boxRect.top >= 0 && boxRect.right <= GetSystemMetrics(SM_CXSCREEN) &&
                boxRect.bottom <= GetSystemMetrics(SM_CYSCREEN))
        << "box " << boxRect.left << "," << boxRect.top << " to " << boxRect.right << "," << boxRect.bottom;
    std::printf("[ timing   ] imported in %.1f s\n", Seconds(importEnd - importStart).count());

    if (!expected.error.empty()) {
        EXPECT_EQ(box.title, "Kelvarro");
        EXPECT_EQ(box.text, expected.error);
        EXPECT_EQ(box.icon, Icon::Error) << box.Describe();
        app.Answer(box, ids::IdOk);
        app.WaitForCommandEnd(ids::Button1);
        EXPECT_TRUE(app.NoDialogOpen()) << "no summary follows the error";
        EXPECT_TRUE(app.NetworkItems().empty());
        EXPECT_FALSE(app.IsEnabled(ids::Button5));
    } else {
        EXPECT_EQ(box.title, "Import successful");
        EXPECT_EQ(box.text, expected.summary);
        EXPECT_EQ(box.icon, Icon::Information) << box.Describe();
        app.Answer(box, ids::IdOk);
        app.WaitIdle();
        EXPECT_EQ(app.NetworkItems(), expected.items);

        // The ".csv" holds every channel's fields exactly.
        const std::string csv = OnDesktop("hostile.csv");
        app.Click(ids::Button5);
        app.Save(app.WaitForSaveDialog(), "hostile.csv");
        app.WaitIdle();
        EXPECT_TRUE(FileHasBytes(csv, "Network,ID,Name,Frequency,Encrypted,Type\r\n" + expected.csvRows));

        // The ".reg" of the first network holds its transponders and channels exactly.
        const std::string reg = OnDesktop("hostile.reg");
        app.SelectNetwork(0);
        app.Click(ids::Button4);
        app.Save(app.WaitForSaveDialog(), "hostile.reg");
        app.Answer(app.WaitForMessageBox(), ids::IdOk);
        EXPECT_TRUE(FileIsExpected(reg, expected.reg));
    }

    // The program goes on: the next import replaces everything.
    RestoreAccess();
    const auto next = ImportFixture("cable-one-network.reg");
    EXPECT_EQ(next.text, "1 Network(s) found (DVB-C)\r\r4321: Solo, 2 channel(s) on 1 transponder(s)");
    EXPECT_EQ(app.NetworkItems(), std::vector<std::string>{"Solo (4321)"});
    EXPECT_TRUE(app.IsEnabled(ids::Button5));
    // Nothing but the files written here.
    for (const std::string& file : NewDesktopFiles()) {
        EXPECT_TRUE(file == "hostile.csv" || file == "hostile.reg") << file;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileScan,
    ::testing::Values(
        HostileScanCase{"LargeScan", LargeScan}, HostileScanCase{"NamesOf10000Characters", LongNames},
        HostileScanCase{"ServiceNameAsMultiString",
                        [] { return WrongKind("SVC_NAME", kMultiSz, std::string("x\0\0", 3)); }},
        HostileScanCase{"ChannelNumberAsText", [] { return WrongKind("CHANNEL_NUMBER", kSz, std::string("7\0", 2)); }},
        HostileScanCase{"FrequencyAsBigEndianNumber",
                        [] { return WrongKind("FREQUENCY", kDwordBigEndian, Dword(362000000)); }},
        HostileScanCase{"SymbolRateAsRawBytes", [] { return WrongKind("DUMMY5", kBinary, Dword(6900000)); }},
        HostileScanCase{"BandwidthAs64BitNumber",
                        [] { return WrongKind("BANDWIDTH", kQword, Dword(8000000) + Dword(0), true); }},
        HostileScanCase{"InputAsExpandableText", [] { return WrongKind("INPUT", kExpandSz, std::string("4\0", 2)); }},
        HostileScanCase{"ScrambledAsNoneKind", [] { return WrongKind("SCRAMBLED", kNone, ""); }},
        HostileScanCase{"NetworkIdAsMultiString",
                        [] { return WrongKind("NETWORK_ID", kMultiSz, std::string("1\0\0", 3)); }},
        HostileScanCase{"NetworkNameAsNumber", [] { return WrongKind("NETWORK_NAME", kDword, Dword(1234)); }},
        HostileScanCase{"AirModeAsRawBytes", [] { return WrongKind("AIR_MODE", kBinary, std::string("\x03\x00", 2)); }},
        HostileScanCase{"MissingAirMode",
                        [] {
                            return BadSecondChannel({"AIR_MODE", kNone, "", true}, "Failed to get data for 'AIR_MODE'");
                        }},
        HostileScanCase{"MissingServiceAndNetworkNames", MissingNames},
        HostileScanCase{"ServiceNameOfRawBytesWithoutTerminator", RawBytesName},
        HostileScanCase{"ChannelKeyThatCannotBeOpened", KeyThatCannotBeOpened},
        HostileScanCase{"EmptyTvKeyAndFullRadioKey", EmptyTvKeyFullRadioKey}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace e2e
