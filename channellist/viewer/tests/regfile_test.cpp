// Registry exports read into the in-memory key tree and imported from there:
// regedit's own files (testdata/regedit-*.reg, regedit4.reg, made with Wine's
// regedit by testdata/make-regedit-fixtures.sh), the syntax regedit takes, the
// errors of malformed files and the import's errors for values of a wrong kind.
#include "channellist/viewer/regfile.h"

#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/viewerimport.h"
#include "winlib/registryvalue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace winlib::registry_type;

// Held as std::string so that the tests can append a channel's key name directly, as in kTv +
// "\\000".
const std::string kTv = kViewerTvKey;
const std::string kRadio = kViewerRadioKey;

// "ü" as the program's narrow text: in the ANSI code page, 1252 (the system's
// under the tests' Wine; the default elsewhere).
const std::string kUUmlaut = "\xFC";

// The fixture's bytes as they lie on disk. A file that can't be opened is recorded as a failure
// but does not stop the test: the stream then yields nothing, and the caller goes on with an empty
// string.
std::string ReadFixture(const std::string& name)
{
    // Binary mode matters on Windows, where text mode would turn CR LF into LF and change the
    // UTF-16 byte pairs the reader has to see.
    std::ifstream file(std::string(TESTDATA_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A "Windows Registry Editor Version 5.00" file as regedit writes it:
// UTF-16LE with a byte order mark; `lines` end in "\n", written as CR LF.
std::string Version5(const std::u16string& lines)
{
    std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n";
    for (const char16_t unit : lines) {
        // Only the LF gets a CR put before it; other units pass unchanged, so a test must not
        // write CR LF itself or it would end up with two CRs.
        if (unit == u'\n') {
            text += u'\r';
        }
        text += unit;
    }
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        // Low byte first, to match the mark: U+20AC becomes the bytes AC 20.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A "REGEDIT4" file: the bytes as they stand (ANSI code page), CR LF line ends.
std::string Version4(const std::string& lines)
{
    // Two lines again before the caller's text, as in Version5, so that line numbers compare
    // between the two formats.
    std::string text = "REGEDIT4\r\n\r\n";
    for (const char byte : lines) {
        if (byte == '\n') {
            text += '\r';
        }
        text += byte;
    }
    return text;
}

// A channel key with the ten values of a cable channel, as a file's lines.
std::u16string ChannelKey(const std::u16string& parent, const std::u16string& key, const std::u16string& name,
                          const std::u16string& number)
{
    // Makes twelve lines: the key, ten values and a blank line that closes it. `number` is
    // inserted as hex digits, so u"10" gives channel 16. The fixed values are 362000000 for
    // 1593ae80, 6900000 for 00694920, 8000000 for 007a1200 and 1234 for 000004d2. Names go in
    // unescaped, so quotes and backslashes in them have to be escaped by the caller.
    return u"[HKEY_LOCAL_MACHINE\\" + parent + u"\\" + key + u"]\n\"SVC_NAME\"=\"" + name +
           u"\"\n\"CHANNEL_NUMBER\"=dword:" + number +
           u"\n\"FREQUENCY\"=dword:1593ae80\n\"DUMMY5\"=dword:00694920\n\"BANDWIDTH\"=dword:007a1200\n"
           u"\"INPUT\"=dword:00000004\n\"SCRAMBLED\"=dword:00000000\n\"NETWORK_ID\"=dword:000004d2\n"
           u"\"NETWORK_NAME\"=\"Kabel\"\n\"AIR_MODE\"=dword:00000003\n\n";
}

const std::u16string kTvParent = u"SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV";
const std::u16string kRadioParent = u"SOFTWARE\\anysee\\anysee-T\\CHANNEL_RADIO";

// What one reading gave: `error` has a meaning only while `ok` is false, and `keys` is the tree
// that the import then runs on.
struct sRead {
    bool ok = false;
    sRegFileError error;
    cMemoryKeySource keys;
};

// Reads into a fresh tree, so nothing carries over between two calls. The outcome is not checked
// here, because some callers expect the failure.
sRead Read(const std::string& bytes, const sTextCodec& codec = sTextCodec{})
{
    sRead read;
    read.ok = ReadRegFile(bytes, codec, read.keys, read.error);
    return read;
}

// The import's result as text: every channel, network and transport stream,
// or the error the import raised.
std::string Imported(cMemoryKeySource& keys)
{
    // The list lives outside the try block, so that channels taken in before an error are still
    // printed after it. Tests use this to see both the error and how far the import came.
    cChannelList list;
    std::ostringstream out;
    try {
        // Only the import's own kind of error becomes text; any other exception leaves the
        // function and fails the test.
        ImportViewerScan(list, keys);
    } catch (const winlib::RegistryError& e) {
        out << "error: " << e.what() << "\n";
    }
    out << "air mode " << static_cast<int>(list.GetAirMode()) << "\n";
    for (const auto& channel : list.GetChannels()) {
        // The fields are name, number, frequency, network id, scrambled and radio. A line such as
        // "Wetter\Kanal|12|346000000|1234|0|0" is therefore a free television channel of network
        // 1234.
        out << channel->GetName() << "|" << channel->GetChannelNumber() << "|" << channel->GetFrequency() << "|"
            << channel->GetNetworkId() << "|" << channel->IsScrambled() << "|" << channel->IsRadio() << "\n";
    }
    for (unsigned i = 0; i < list.GetNetworkCount(); ++i) {
        const cNetwork* network = list.GetNetwork(i);
        out << "network " << network->GetNetworkId() << " " << network->GetName() << "\n";
        // Each stream takes a line of its own, indented under its network, with frequency,
        // modulation, symbol rate and bandwidth. One line per item lets a test count items by
        // counting line feeds.
        for (const auto& stream : network->GetTransportStreams()) {
            out << "  " << stream->GetFrequency() << " " << static_cast<int>(stream->GetModulation()) << " "
                << stream->GetSymbolRate() << " " << stream->GetBandwidth() << "\n";
        }
    }
    return out.str();
}

std::string ImportedFile(const std::string& bytes)
{
    sRead read = Read(bytes);
    // Not fatal, so after a reading error the import still runs on what the tree holds, and the
    // reader's line and text stand in the log beside the comparison that then fails.
    EXPECT_TRUE(read.ok) << "line " << read.error.line << ": " << read.error.text;
    return Imported(read.keys);
}

// The scan of the regedit fixtures, set value by value in an in-memory tree.
void SetFixtureChannel(cMemoryKeySource& keys, const std::string& key, const std::string& name, uint32_t number,
                       uint32_t frequency, uint32_t symbolRate, uint32_t input, uint32_t scrambled, uint32_t networkId,
                       const std::string& networkName)
{
    // Bandwidth and AIR_MODE are the same for the whole fixture scan and so are no parameters; the
    // rest varies from channel to channel.
    keys.SetString(key, "SVC_NAME", name);
    keys.SetDword(key, "CHANNEL_NUMBER", number);
    keys.SetDword(key, "FREQUENCY", frequency);
    keys.SetDword(key, "DUMMY5", symbolRate);
    keys.SetDword(key, "BANDWIDTH", 8000000);
    keys.SetDword(key, "INPUT", input);
    keys.SetDword(key, "SCRAMBLED", scrambled);
    keys.SetDword(key, "NETWORK_ID", networkId);
    keys.SetString(key, "NETWORK_NAME", networkName);
    keys.SetDword(key, "AIR_MODE", 3);
}

std::string ImportedFixtureScan()
{
    // The umlaut comes from a separate string, because a 'd' written directly after \xFC in one
    // literal would be read as a further hex digit of the escape.
    const std::string kabel = "Kabel S" + kUUmlaut + "d";
    cMemoryKeySource keys;
    SetFixtureChannel(keys, kTv + "\\000", "Erstes Programm", 1, 362000000, 6900000, 4, 0, 1234, kabel);
    // The quotes here and the backslash in the next name are characters that a .reg file has to
    // escape, so a reader that left the escapes in place would not match this scan.
    SetFixtureChannel(keys, kTv + "\\001", "Zweites \"Programm\"", 2, 362000000, 6900000, 4, 1, 1234, kabel);
    SetFixtureChannel(keys, kTv + "\\002", "Wetter\\Kanal", 12, 346000000, 6875000, 6, 0, 1234, kabel);
    SetFixtureChannel(keys, kTv + "\\010", "Regio TV", 40, 410000000, 6900000, 5, 0, 1235, "Regio");
    SetFixtureChannel(keys, kRadio + "\\000", "Radio Eins", 90, 362000000, 6900000, 4, 0, 1234, kabel);
    // An empty network name, so that a text holding nothing but its terminator is part of the
    // comparison too.
    SetFixtureChannel(keys, kRadio + "\\001", "Klassik Radio", 101, 370000000, 6900000, 4, 0, 1234, "");
    return Imported(keys);
}

TEST(RegFile, RegeditExportsOfBothFormatsAndBothViewsImportAsTheSameKeysSetDirectly)
{
    // The expected text comes from the same import as the files' results, so a difference points
    // at the reader and not at the import.
    const std::string expected = ImportedFixtureScan();
    // Guards the comparison below: if the import took in nothing at all, two equally empty results
    // would otherwise pass as a match.
    ASSERT_NE(expected.find("Wetter\\Kanal|12|346000000|1234|0|0"), std::string::npos) << expected;
    for (const char* fixture : {"regedit-v5.reg", "regedit-wow64.reg", "regedit4.reg"}) {
        SCOPED_TRACE(fixture);
        EXPECT_EQ(ImportedFile(ReadFixture(fixture)), expected);
    }
}

TEST(RegFile, TheImportFixturesReadAsTheyImportFromTheRegistry)
{
    // Made for "reg import": they begin by deleting HKLM\SOFTWARE\anysee.
    const std::string cable = ImportedFile(ReadFixture("cable-two-networks.reg"));
    EXPECT_NE(cable.find("network 1234 Kabel Net\n"), std::string::npos) << cable;
    EXPECT_NE(cable.find("network 1235 Regio\n"), std::string::npos) << cable;
    EXPECT_NE(cable.find("Schlager Radio|105|370000000|1234|1|1\n"), std::string::npos) << cable;
    // Counts the lines Imported writes: one for the air mode, 28 channels, two networks and seven
    // transport streams, 38 in all. An error line would add one, so the count also shows that the
    // import went through without one.
    EXPECT_EQ(std::count(cable.begin(), cable.end(), '\n'), 1 + 28 + 2 + 7);
    const std::string antenna = ImportedFile(ReadFixture("antenna.reg"));
    EXPECT_NE(antenna.find("air mode 0\n"), std::string::npos) << antenna;
}

// Every kind of value regedit writes, as the A-functions would give it:
// string kinds in the program's narrow text, the others byte for byte.
TEST(RegFile, EveryValueKindArrivesAsTheRegistrysAFunctionsGiveIt)
{
    // Sixty bytes, long enough for regedit to break the hex data over continued lines. The pattern
    // wraps past 255 at i = 37, where 259 gives 3, so a lost or doubled line shows as a shift.
    std::string binary;
    for (int i = 0; i < 60; ++i) {
        binary += static_cast<char>(i * 7 % 256);
    }
    // Lengths are given wherever a value holds zero bytes, since a plain literal would stop at the
    // first one: "default text" is 12 characters and 13 with its terminator. The multi-string is
    // expected as five bytes of narrow text, while the link keeps its four bytes as they stand.
    const struct {
        const char* name;
        uint32_t type;
        std::string bytes;
    } kValues[] = {
        {"", kString, std::string("default text", 13)},
        {"EXTRA_NONE", kNone, "\x01\x02"},
        {"EXTRA_QUOTES", kString, std::string("say \"hi\" C:\\dir\\", 17)},
        {"EXTRA_EXPAND", kExpandString, "%PATH%\\" + kUUmlaut + std::string(1, '\0')},
        {"EXTRA_BINARY", kBinary, binary},
        {"AIR_MODE", kDword, std::string("\x03\x00\x00\x00", 4)},
        {"EXTRA_BIG_ENDIAN", kDwordBigEndian, std::string("\x00\x00\x01\x02", 4)},
        {"EXTRA_LINK", kLink, std::string("A\0B\0", 4)},
        {"EXTRA_MULTI", kMultiString, std::string("a\0b\0\0", 5)},
        {"EXTRA_RESOURCE_LIST", 8, "\x01"},
        {"EXTRA_RESOURCE_DESC", 9, "\x02"},
        {"EXTRA_REQUIREMENTS", 10, "\x03"},
        {"EXTRA_QWORD", kQword, "\x01\x02\x03\x04\x05\x06\x07\x08"},
    };
    // One table serves both formats, although string kinds written as hex hold UTF-16 in one and
    // code page bytes in the other. The results have to be equal once converted.
    for (const char* fixture : {"regedit-v5.reg", "regedit4.reg"}) {
        SCOPED_TRACE(fixture);
        const sRead read = Read(ReadFixture(fixture));
        ASSERT_TRUE(read.ok) << read.error.line << ": " << read.error.text;
        for (const auto& value : kValues) {
            SCOPED_TRACE(value.name);
            // 99 is the type of no row in the table, so a GetValue that left `type` untouched
            // would be noticed.
            uint32_t type = 99;
            std::string bytes;
            // Fatal on purpose: without the value, the two comparisons below would only report
            // leftovers.
            ASSERT_TRUE(read.keys.GetValue(kTv + "\\000", value.name, type, bytes));
            EXPECT_EQ(type, value.type);
            EXPECT_EQ(bytes, value.bytes);
        }
    }
}

// The value of the first TV channel key after reading `file`; "missing" when
// it is not there.
std::string TvValue(const std::string& file, const std::string& key, const std::string& name)
{
    // A failed reading is recorded here, so that a "missing" the caller expects can't hide a file
    // that was refused.
    const sRead read = Read(file);
    EXPECT_TRUE(read.ok) << read.error.line << ": " << read.error.text;
    uint32_t type = 0;
    std::string bytes;
    if (!read.keys.GetValue(kTv + "\\" + key, name, type, bytes)) {
        return "missing";
    }
    // Type and bytes in one string, the type in decimal: a dword of 2 becomes "4:" and four bytes,
    // six characters in all, and hex(ffffffff) shows as "4294967295:".
    return std::to_string(type) + ":" + bytes;
}

TEST(RegFile, SyntaxRegeditTakes)
{
    const std::u16string key = u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\n";
    // Expected values are spelled as TvValue gives them, with a length where zero bytes occur. The
    // quoted text "v" arrives with a terminator, as "1:v" and a zero byte. String data given in
    // hex gets none added: 41,00,42 is the one unit 0041 and a dropped byte, so just "1:A".
    const struct {
        const char* what;
        std::string file;
        const char* name;
        std::string value;
    } kCases[] = {
        {"hex data continued over lines, with blanks, a comment line and a last comma", //
         Version5(key + u"\"V\"=hex:01,02,\\\n  03 , 04,\\\n; a comment between\n\t05,\n"), "V",
         std::string("3:\x01\x02\x03\x04\x05")},
        {"hex data continued at the end of the file", Version5(key + u"\"V\"=hex:0a,\\\n"), "V", "3:\n"},
        {"a key line without its line end at the end of the file",
         Version5(key + u"\"V\"=\"v\"\n" + key.substr(0, key.size() - 1)), "V", std::string("1:v\0", 4)},
        {"single hex digits and upper case", Version5(key + u"\"V\"=HEX:A,b\n"), "V", "3:\x0a\x0b"},
        {"an empty hex value", Version5(key + u"\"V\"=hex:\n"), "V", "3:"},
        {"hex of any kind", Version5(key + u"\"V\"=hex(ffffffff):01\n"), "V", "4294967295:\x01"},
        {"dword of fewer digits, spaces around =, a trailing comment",
         Version5(key + u"\"V\" = dword:1f ; a comment\n"), "V", std::string("4:\x1f\0\0\0", 6)},
        {"escaped quote and backslash in the name and the text", Version5(key + u"\"a\\\"b\\\\\"=\"x\\\\y\\\"z\"\n"),
         "A\"B\\", std::string("1:x\\y\"z\0", 8)},
        {"line breaks as Wine's regedit writes them", Version5(key + u"\"V\"=\"a\\r\\nb\"\n"), "V",
         std::string("1:a\r\nb\0", 7)},
        {"a backslash before another character is dropped", Version5(key + u"\"V\"=\"C:\\dir\"\n"), "V",
         std::string("1:C:dir\0", 8)},
        {"the default value", Version5(key + u"@=\"d\"\n"), "", std::string("1:d\0", 4)},
        {"comments and blank lines anywhere", Version5(u"; first\n\n" + key + u"  ; indented\n\t\n\"V\"=\"v\"\n"), "V",
         std::string("1:v\0", 4)},
        {"a deleted value", Version5(key + u"\"V\"=\"v\"\n\"V\"=-\n"), "V", "missing"},
        {"a value set twice keeps the last", Version5(key + u"\"V\"=\"v\"\n\"V\"=dword:2\n"), "V",
         std::string("4:\x02\0\0\0", 6)},
        {"a key named again gets more values", Version5(key + u"\"V\"=\"v\"\n\n" + key + u"\"W\"=\"w\"\n"), "V",
         std::string("1:v\0", 4)},
        {"names are matched without regard to case",
         Version5(u"[hklm\\software\\ANYSEE\\Anysee-t\\channel_tv\\1]\n\"svc_Name\"=\"a\"\n"), "SVC_NAME",
         std::string("1:a\0", 4)},
        {"a deleted key", Version5(key + u"\"V\"=\"v\"\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T]\n"), "V",
         "missing"},
        {"a deleted key made again",
         Version5(key + u"\"V\"=\"v\"\n[-HKEY_LOCAL_MACHINE\\SOFTWARE]\n" + key + u"\"W\"=dword:1\n"), "V", "missing"},
        {"values after a deletion line go nowhere",
         Version5(key +
                  u"\"V\"=\"v\"\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\n\"V\"=\"w\"\n"),
         "V", "missing"},
        {"keys of other roots go nowhere",
         Version5(u"[HKEY_CURRENT_USER\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\n"
                  u"\"V\"=\"v\"\n"),
         "V", "missing"},
        {"REGEDIT4 with LF line ends",
         "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\n"
         "\"V\"=\"S\xFC\"\n",
         "V", "1:S" + kUUmlaut + std::string(1, '\0')},
        {"REGEDIT4 string kinds in hex are ANSI",
         Version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\n\"V\"=hex(1):fc,00\n"), "V",
         "1:" + kUUmlaut + std::string(1, '\0')},
        {"an odd byte of UTF-16 string data is dropped", Version5(key + u"\"V\"=hex(1):41,00,42\n"), "V", "1:A"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Only the named value of channel key 1 is looked up. For the key deleted and made again
        // this is what counts: "W" is written after the deletion, yet the "V" from before it must
        // stay gone.
        EXPECT_EQ(TvValue(c.file, "1", c.name), c.value);
    }
}

std::vector<std::string> TvKeyNames(cMemoryKeySource& keys)
{
    // GetKeyNames takes no path and lists below the key opened just before it, so the three calls
    // have to stay in this order. The names are not sorted here, which lets callers check the
    // order itself.
    std::vector<std::string> names;
    keys.OpenKeyReadOnly(kTv);
    keys.GetKeyNames(names);
    keys.CloseKey();
    return names;
}

TEST(RegFile, ChannelKeysAreListedInTheRegistrysOrderWhateverTheFileOrder)
{
    // The registry lists subkeys by their upper-cased names; a key that is
    // only named as the parent of another exists too (and is empty).
    sRead read = Read(Version5(ChannelKey(kTvParent, u"b", u"B", u"2") + ChannelKey(kTvParent, u"10", u"Ten", u"10") +
                               ChannelKey(kTvParent, u"A", u"A", u"1") + u"[HKEY_LOCAL_MACHINE\\" + kTvParent +
                               u"\\9\\deeper]\n" + ChannelKey(kTvParent, u"1", u"One", u"1")));
    // Fatal, since the order and the import below say nothing about a file that was refused.
    ASSERT_TRUE(read.ok);
    // The order is by character and not by number, so "10" stands before "9". None of it follows
    // the file, which names b first and 1 last.
    EXPECT_EQ(TvKeyNames(read.keys), (std::vector<std::string>{"1", "10", "9", "A", "b"}));
    const std::string imported = Imported(read.keys);
    // The import goes through the keys in the listed order. It takes "1" and "10", then stops at
    // "9", which has a subkey but no values. Hence the error names CHANNEL_NUMBER, while the
    // channels before it are kept.
    const std::string expected = "error: " + winlib::FailedToGetDataText("CHANNEL_NUMBER") + "\nair mode 3\nOne|";
    // Compares just the beginning of the text, so the rest of the first channel's line need not be
    // repeated here.
    EXPECT_EQ(imported.compare(0, expected.size(), expected), 0) << imported;
    // The channel number was written as dword:10, which is hex, so it reads as 16.
    EXPECT_NE(imported.find("\nTen|16|"), std::string::npos) << imported;
}

TEST(RegFile, TheWow64ViewIsTheScanWhenTheFileHasBoth)
{
    // An export of the whole of SOFTWARE from 64-bit Windows: the 32-bit
    // program sees the keys below Wow6432Node only.
    const std::u16string wowTv = u"SOFTWARE\\Wow6432Node\\anysee\\anysee-T\\CHANNEL_TV";
    // The two views hold a channel under the same key name "1" but with different names and
    // numbers, so a mixture of both would show in the result.
    const std::string both =
        ImportedFile(Version5(ChannelKey(kTvParent, u"1", u"Native", u"1") + ChannelKey(wowTv, u"1", u"Wow", u"2")));
    EXPECT_NE(both.find("\nWow|2|"), std::string::npos) << both;
    EXPECT_EQ(both.find("Native"), std::string::npos) << both;
    // Wow6432Node exists here but holds nothing of the Viewer's. Its mere presence must not make
    // the reader turn away from the native keys.
    const std::string nativeOnly = ImportedFile(Version5(ChannelKey(kTvParent, u"1", u"Native", u"1") +
                                                         u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\other]\n"));
    EXPECT_NE(nativeOnly.find("\nNative|1|"), std::string::npos) << nativeOnly;
}

TEST(RegFile, ValuesOfAWrongKindGiveTheImportsErrors)
{
    // The size decides which error is expected for a dword. Four bytes of a wrong type give the
    // type error: "123" with its terminator is four bytes. Longer data can't be fetched at all:
    // "1234567890" takes eleven bytes and hex(b) eight. A deleted value fails in the same way as
    // one that is too long.
    const struct {
        std::u16string line;
        std::string error;
    } kCases[] = {
        {u"\"FREQUENCY\"=hex:80,ae,93,15", winlib::InvalidDataTypeText("FREQUENCY")},
        {u"\"FREQUENCY\"=\"1234567890\"", winlib::FailedToGetDataText("FREQUENCY")},
        {u"\"FREQUENCY\"=\"123\"", winlib::InvalidDataTypeText("FREQUENCY")},
        {u"\"FREQUENCY\"=hex(b):80,ae,93,15,00,00,00,00", winlib::FailedToGetDataText("FREQUENCY")},
        {u"\"FREQUENCY\"=-", winlib::FailedToGetDataText("FREQUENCY")},
        {u"\"SVC_NAME\"=dword:00000001", winlib::InvalidDataTypeText("SVC_NAME")},
        {u"\"NETWORK_NAME\"=hex(7):41,00,00,00,00,00", winlib::InvalidDataTypeText("NETWORK_NAME")},
        {u"\"AIR_MODE\"=hex(5):00,00,00,03", winlib::InvalidDataTypeText("AIR_MODE")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.error);
        // The line under test follows the blank line of the second channel without a key line
        // between them, so it still belongs to that key and replaces the value set there before.
        const std::string imported =
            ImportedFile(Version5(ChannelKey(kTvParent, u"1", u"First", u"1") +
                                  ChannelKey(kTvParent, u"2", u"Second", u"2") + c.line + u"\n"));
        // Imported puts the error first, so the text up to the first line feed is the whole error
        // line.
        EXPECT_EQ(imported.substr(0, imported.find('\n')), "error: " + c.error);
        // The channel before the faulty one stays in the list and the faulty one is not added, not
        // even in part.
        EXPECT_NE(imported.find("\nFirst|1|"), std::string::npos) << imported;
        EXPECT_EQ(imported.find("Second"), std::string::npos) << imported;
    }
    // regedit's own export of such a key.
    const std::string exported = ImportedFile(ReadFixture("regedit-wrongkind.reg"));
    // The whole text is compared, so exactly one channel, its network and its one stream may be
    // there besides the error.
    EXPECT_EQ(exported, "error: " + winlib::InvalidDataTypeText("FREQUENCY") +
                            "\nair mode 3\nErstes Programm|1|362000000|1234|0|0\nnetwork 1234 Kabel S" + kUUmlaut +
                            "d\n  362000000 4 6900000 8000000\n");
}

TEST(RegFile, MalformedFilesFailWithTheirLineAndLeaveTheKeysAlone)
{
    const std::u16string key = u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\n";
    const struct {
        const char* what;
        std::string file;
        int line;
    } kCases[] = {
        {"an empty file", "", 1},
        {"no header", "[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n", 1},
        {"a header of another version", "Windows Registry Editor Version 6.00\r\n", 1},
        {"a line of no kind", Version5(key + u"\"V\"=\"v\"\nV=1\n"), 5},
        {"a key without ']'", Version5(u"[HKEY_LOCAL_MACHINE\\SOFTWARE\n"), 3},
        {"text after a key's ']'", Version5(u"[HKEY_LOCAL_MACHINE\\SOFTWARE] x\n"), 3},
        {"an unknown root key", Version5(u"[HKEY_ANYWHERE\\SOFTWARE]\n"), 3},
        {"an empty part of a key", Version5(u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\\\anysee]\n"), 3},
        {"a key ending in a backslash", Version5(u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\]\n"), 3},
        {"a key name part of 256 characters",
         Version5(u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\" + std::u16string(256, u'k') + u"]\n"), 3},
        {"a value before the first key", Version5(u"\"V\"=\"v\"\n"), 3},
        {"a name without closing quote", Version5(key + u"\"V=\"v\n"), 4},
        {"a value without '='", Version5(key + u"\"V\" \"v\"\n"), 4},
        {"a text without closing quote", Version5(key + u"\"V\"=\"v\n"), 4},
        {"text after a text", Version5(key + u"\"V\"=\"v\" x\n"), 4},
        {"text after a deletion", Version5(key + u"\"V\"=- x\n"), 4},
        {"a dword of nine digits", Version5(key + u"\"V\"=dword:000000001\n"), 4},
        {"a dword of no digits", Version5(key + u"\"V\"=dword:\n"), 4},
        {"a dword of a wrong digit", Version5(key + u"\"V\"=dword:0000000g\n"), 4},
        {"an unknown kind", Version5(key + u"\"V\"=qword:1\n"), 4},
        {"hex(...) without its kind", Version5(key + u"\"V\"=hex():01\n"), 4},
        {"hex(...) without ':'", Version5(key + u"\"V\"=hex(3)01\n"), 4},
        {"a hex byte of three digits", Version5(key + u"\"V\"=hex:012\n"), 4},
        {"hex bytes without comma", Version5(key + u"\"V\"=hex:01 02\n"), 4},
        {"a bad byte on a continued line", Version5(key + u"\"V\"=hex:01,\\\n  02,\\\n  0x\n"), 6},
        {"a bad line after continued data", Version5(key + u"\"V\"=hex:01,\\\n  02\nx\n"), 6},
        {"half a UTF-16 character at the end", Version5(key) + "A", 4},
        {"a dword cut at the end of the file", Version5(key + u"\"FREQUENCY\"=dword:12b7"), 4},
        {"a text cut at the end of the file", Version5(key + u"\"V\"=\"v\""), 4},
        {"continued hex data cut at the end of the file", Version5(key + u"\"V\"=hex:01,\\\n  02"), 5},
        {"a REGEDIT4 dword cut at the end of the file",
         Version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\n") + "\"FREQUENCY\"=dword:12b7", 4},
        {"a UTF-8 file whose text turns into another encoding",
         "Windows Registry Editor Version "
         "5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\r\n"
         "\"A\"=\"R\xC3\xA9"
         "seau\"\r\n\"B\"=\"R\xE9"
         "seau\"\r\n",
         5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        sRegFileError error;
        cMemoryKeySource keys;
        // A key put there beforehand, so that the check after the failed reading can tell an
        // untouched tree from one that was emptied or partly filled.
        keys.SetString(kTv + "\\before", "SVC_NAME", "kept");
        EXPECT_FALSE(ReadRegFile(c.file, sTextCodec{}, keys, error));
        EXPECT_EQ(error.line, c.line) << error.text;
        EXPECT_FALSE(error.text.empty());
        // Exactly this one name: the faulty file may neither add keys nor remove the old one.
        EXPECT_EQ(TvKeyNames(keys), std::vector<std::string>{"before"});
    }
}

TEST(RegFile, AFaultAfterChannelsLeavesTheKeysAlone)
{
    sRegFileError error;
    cMemoryKeySource keys;
    EXPECT_FALSE(
        ReadRegFile(Version5(ChannelKey(kTvParent, u"1", u"One", u"1") + u"oops\n"), sTextCodec{}, keys, error));
    EXPECT_EQ(error.line, 15);
    EXPECT_EQ(error.text, "this line is neither a key, a value nor a comment");
    // The channel before the fault was complete and well formed, yet none of it may reach the
    // tree: a file is taken as a whole or not at all.
    EXPECT_FALSE(keys.OpenKeyReadOnly(kTv));
}

TEST(RegFile, Regedit4IsReadInTheGivenCodePage)
{
    const std::string file =
        Version4("[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\n\"V\"=\"\xC0\xE1\"\n");
    // The file's bytes are the narrow text's: the names stay in the code page.
    EXPECT_EQ(TvValue(file, "1", "V"), std::string("1:\xC0\xE1\0", 5));
    // The same file again with another code page, to show that the codec handed in decides how the
    // bytes are read and not a fixed default.
    sTextCodec cyrillic;
    cyrillic.ansiCodePage = 1251;
    const sRead read = Read(file, cyrillic);
    ASSERT_TRUE(read.ok);
    uint32_t type = 0;
    std::string bytes;
    ASSERT_TRUE(read.keys.GetValue(kTv + "\\1", "V", type, bytes));
    EXPECT_EQ(bytes, std::string("\xC0\xE1\0", 3)); // "Аб" in 1251
    // A UTF-16 export's text is given in the codec's code page.
    const sRead cyrillicWide =
        Read(Version5(u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\n\"V\"=\"\u0410\u0431\"\n"),
             cyrillic);
    ASSERT_TRUE(cyrillicWide.ok);
    ASSERT_TRUE(cyrillicWide.keys.GetValue(kTv + "\\1", "V", type, bytes));
    // U+0410 and U+0431 are C0 and E1 in code page 1251, so the UTF-16 file ends in the same
    // narrow bytes as the REGEDIT4 file above.
    EXPECT_EQ(bytes, std::string("\xC0\xE1\0", 3));
    sTextCodec missing;
    // A number with no code page behind it, so that the conversion itself fails.
    missing.ansiCodePage = 59999;
    const sRead failed = Read(file, missing);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error.line, 0);
    EXPECT_EQ(failed.error.text, "the code page 59999 is not available on this system");
}

TEST(RegFile, ALongValueOverManyLinesIsReadWhole)
{
    // 40,000 bytes over 2,000 continued lines.
    std::u16string lines = u"[HKEY_LOCAL_MACHINE\\" + kTvParent + u"\\1]\n\"V\"=hex:";
    // One round adds 65 units with the CR that Version5 inserts, or 130 bytes. 2,000 rounds make
    // 260,000 bytes, which cRegFileLines takes in over several pieces of at most 65,536.
    for (int line = 0; line < 2000; ++line) {
        for (int i = 0; i < 20; ++i) {
            lines += u"ab,";
        }
        // The two blanks begin the next line, as regedit indents continued data, and have to be
        // skipped there.
        lines += u"\\\n  ";
    }
    // The last continuation line holds only the two blanks. The line feed added here ends it, so
    // the value closes after a comma with nothing following.
    const sRead read = Read(Version5(lines + u"\n"));
    ASSERT_TRUE(read.ok);
    uint32_t type = 0;
    std::string bytes;
    ASSERT_TRUE(read.keys.GetValue(kTv + "\\1", "V", type, bytes));
    EXPECT_EQ(bytes, std::string(40000, '\xAB'));
}

// Reads a file as kelvarro-cli does, with the view chosen, and copies the
// keys read into an in-memory tree.
struct sReadWithReport {
    // Unlike sRead, this also keeps the report, which tells which view and which encoding were
    // used.
    bool ok = false;
    sRegFileError error;
    sRegFileReport report;
    cMemoryKeySource keys;
};

// Takes the way through a byte source and cRegFileKeys, where the view can be chosen. The source
// is read from start to end once, so each call makes its own.
sReadWithReport ReadWithReport(const std::string& bytes, eRegistryView view = eRegistryView::kEither)
{
    sReadWithReport read;
    cMemoryByteSource source(bytes);
    cRegFileKeys keys;
    read.ok = ReadRegFile(source, sRegFileOptions{sTextCodec{}, view}, keys, read.report, read.error);
    // Copied into the tree type that the other tests use, so that the same lookups serve both ways
    // of reading.
    keys.CopyTo(read.keys);
    return read;
}

// The first TV channel's SVC_NAME without its terminator; "missing" when
// there is none.
std::string NarrowName(cMemoryKeySource& keys)
{
    uint32_t type = 0;
    std::string bytes;
    // Insists on the terminator: an absent, an empty and an unterminated value all come back as
    // "missing", so a name that lost its zero byte can't pass as correct.
    if (!keys.GetValue(kTv + "\\1", "SVC_NAME", type, bytes) || bytes.empty() || bytes.back() != '\0') {
        return "missing";
    }
    return bytes.substr(0, bytes.size() - 1);
}

TEST(RegFile, ATextIsReadAsUTF8WhenItIsValidUTF8AndAsTheCodePageElse)
{
    const std::string kKey = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\r\n";
    const std::string kVersion5 = "Windows Registry Editor Version 5.00\r\n\r\n";
    // "Câble Rivière" as the narrow text holds it: in the code page (1252).
    const std::string kCable = "C\xE2"
                               "ble Rivi\xE8"
                               "re";
    // The bytes of its UTF-8 taken as characters of the code page.
    const std::string kCableFromUtf8In1252 = "C\xC3\xA2"
                                             "ble Rivi\xC3\xA8"
                                             "re";
    // The literal is split after \xA2 because the 'b' that follows is a hex digit and would be
    // drawn into the escape.
    const std::string kCableUtf8 = "C\xC3\xA2"
                                   "ble Rivi\xC3\xA8"
                                   "re";
    // Not valid UTF-8: E2 announces two more bytes from 80 up, but a 'b' (62) comes next.
    // IsValidUtf8 refuses the line, and that turns an unmarked file over to the code page.
    const std::string kCable1252 = "C\xE2"
                                   "ble Rivi\xE8"
                                   "re";
    // `readAsUtf8` is expected only where text beyond ASCII was decoded as UTF-8, so a marked file
    // of plain ASCII gives false. Once a line has settled the code page, a later C3 A2 stays two
    // characters. A REGEDIT4 header puts only an unmarked file into the code page, because
    // TakeCodePage leaves an encoding known from a mark as it is.
    const struct {
        const char* what;
        std::string file;
        std::string name; // SVC_NAME as the narrow text
        bool readAsUtf8;
    } kCases[] = {
        {"UTF-8 without a byte order mark", kVersion5 + kKey + "\"SVC_NAME\"=\"" + kCableUtf8 + "\"\r\n", kCable, true},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF" + kVersion5 + kKey + "\"SVC_NAME\"=\"" + kCableUtf8 + "\"\r\n",
         kCable, true},
        {"UTF-8 with a byte order mark, ASCII only", "\xEF\xBB\xBF" + kVersion5 + kKey + "\"SVC_NAME\"=\"Cable\"\r\n",
         "Cable", false},
        {"the code page", kVersion5 + kKey + "\"SVC_NAME\"=\"" + kCable1252 + "\"\r\n", kCable, false},
        {"the code page after lines of ASCII only",
         kVersion5 + kKey + "\"A\"=\"ascii\"\r\n\"SVC_NAME\"=\"" + kCable1252 + "\"\r\n\"B\"=\"\xC3\xA2\"\r\n", kCable,
         false},
        {"REGEDIT4 stays in the code page though its bytes are UTF-8",
         "REGEDIT4\r\n\r\n" + kKey + "\"SVC_NAME\"=\"" + kCableUtf8 + "\"\r\n", kCableFromUtf8In1252, false},
        {"REGEDIT4 with UTF-8's byte order mark",
         "\xEF\xBB\xBFREGEDIT4\r\n\r\n" + kKey + "\"SVC_NAME\"=\"" + kCableUtf8 + "\"\r\n", kCable, true},
        {"UTF-16", Version5(u"[HKEY_LOCAL_MACHINE\\" + kTvParent + u"\\1]\n\"SVC_NAME\"=\"C\u00E2ble Rivi\u00E8re\"\n"),
         kCable, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        sReadWithReport read = ReadWithReport(c.file);
        ASSERT_TRUE(read.ok) << read.error.line << ": " << read.error.text;
        EXPECT_EQ(NarrowName(read.keys), c.name);
        EXPECT_EQ(read.report.readAsUtf8, c.readAsUtf8);
    }
}

// A source of zero bytes without end, as /dev/zero.
class cEndlessZeros : public cByteSource {
public:
    // Fills the whole buffer each time and never reports zero bytes, which a reader takes for the
    // end of the input. Reading from this source can therefore stop only by the reader's own
    // limit.
    bool Read(char* buffer, std::size_t capacity, std::size_t& got) override
    {
        std::fill(buffer, buffer + capacity, '\0');
        got = capacity;
        handedOut += capacity;
        return true;
    }
    // The total given out so far, from which the test sees how soon the reader stopped.
    std::size_t handedOut = 0;
};

TEST(RegFile, ALineLongerThanAMebibyteEndsTheReadingThere)
{
    const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]\r\n";
    // As long as the limit by itself, so with the name, the equals sign and the quotes around it
    // the line is over: `"V"="` and the closing quote add six bytes.
    const std::string longText(kMaxRegFileLineBytes, 'x');
    const struct {
        const char* what;
        std::string file;
        int line;
    } kCases[] = {
        {"a long text value, and much after it",
         "REGEDIT4\r\n" + key + "\"V\"=\"" + longText + "\"\r\n" + std::string(16 << 20, ';'), 3},
        {"a long line without end", "REGEDIT4\r\n" + key + std::string(32 << 20, ' '), 3},
        {"a long first line", std::string(32 << 20, 'R'), 1},
        {"a long UTF-16 line",
         Version5(u"; " + std::u16string(kMaxRegFileLineBytes / 2, u'c') + u"\n") + std::string(16 << 20, 'z'), 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        cMemoryByteSource source(c.file);
        cRegFileKeys keys;
        sRegFileReport report;
        sRegFileError error;
        EXPECT_FALSE(ReadRegFile(source, sRegFileOptions{}, keys, report, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.text.find("longer than 1 MiB"), std::string::npos) << error.text;
        // Read no further than the line and a piece of input after it.
        EXPECT_LT(source.BytesHandedOut(), kMaxRegFileLineBytes + (1u << 18));
    }
    // A line of 1 MiB exactly is still read.
    const sRead read = Read("REGEDIT4\r\n" + key + "\"V\"=\"" + longText.substr(6) + "\"\r\n");
    // substr(6) makes room for the six bytes around the text: 1,048,570 + 6 is exactly 1,048,576.
    // The reader refuses only what is greater than the limit, so this line still passes.
    EXPECT_TRUE(read.ok) << read.error.text;

    cEndlessZeros zeros;
    cRegFileKeys keys;
    sRegFileReport report;
    sRegFileError error;
    // No line end ever comes, so cRegFileLines checks the length after each piece. Sixteen pieces
    // of 65,536 bytes are exactly the limit and pass; the seventeenth makes 1,114,112 and ends the
    // reading.
    EXPECT_FALSE(ReadRegFile(zeros, sRegFileOptions{}, keys, report, error));
    // The zeros are all part of the first line; the fault is reported for the line being read,
    // though it never ended.
    EXPECT_EQ(error.line, 1);
    // The margin of 262,144 bytes is four pieces, which allows for some reading ahead but not for
    // reading on.
    EXPECT_LT(zeros.handedOut, kMaxRegFileLineBytes + (1u << 18));
}

TEST(RegFile, TheViewIsChosenAndWhatIsLeftOutIsReported)
{
    const std::u16string wowTv = u"SOFTWARE\\Wow6432Node\\anysee\\anysee-T\\CHANNEL_TV";
    // Both views use the key name "1", so the name of the channel found tells which view was read.
    const std::u16string native = ChannelKey(kTvParent, u"1", u"Native", u"1");
    const std::u16string wow = ChannelKey(wowTv, u"1", u"Wow", u"2");
    // The channel list's key exists in the 32-bit view but has no channel below it. That is a case
    // of its own, different from a file without the key.
    const std::u16string emptyWow = u"[HKEY_LOCAL_MACHINE\\" + wowTv + u"]\n";
    const auto E = eRegistryView::kEither;
    const auto V32 = eRegistryView::k32;
    const auto V64 = eRegistryView::k64;
    // The two flags concern a choice the reader made itself. Where a view was asked for, both stay
    // false, even if the other view has channels or the one asked for is empty. With kEither, the
    // 32-bit view wins when both hold channels, an empty one is passed over for the 64-bit view,
    // and `read` stays kEither when neither has any.
    const struct {
        const char* what;
        std::u16string lines;
        eRegistryView asked;
        const char* channel; // SVC_NAME of the channel read, "missing" for none
        eRegistryView read;
        bool otherViewLeftOut;
        bool emptyView32Skipped;
    } kCases[] = {
        {"both views: the 32-bit one", native + wow, E, "Wow", V32, true, false},
        {"both views, the 64-bit one asked for", native + wow, V64, "Native", V64, false, false},
        {"both views, the 32-bit one asked for", native + wow, V32, "Wow", V32, false, false},
        {"an empty 32-bit view's key", native + emptyWow, E, "Native", V64, false, true},
        {"an empty 32-bit view's key, asked for", native + emptyWow, V32, "missing", V32, false, false},
        {"the 64-bit view only", native, E, "Native", V64, false, false},
        {"the 32-bit view only", wow, E, "Wow", V32, false, false},
        {"the 32-bit view only, the 64-bit one asked for", wow, V64, "missing", V64, false, false},
        {"no channel in either", emptyWow + u"[HKEY_LOCAL_MACHINE\\" + kTvParent + u"]\n", E, "missing", E, false,
         false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        sReadWithReport read = ReadWithReport(Version5(c.lines), c.asked);
        ASSERT_TRUE(read.ok) << read.error.text;
        // A view without channels is no error: the reading succeeds and the name is simply
        // missing.
        EXPECT_EQ(NarrowName(read.keys), c.channel);
        EXPECT_EQ(read.report.view.read, c.read);
        EXPECT_EQ(read.report.view.otherViewLeftOut, c.otherViewLeftOut);
        EXPECT_EQ(read.report.view.emptyView32Skipped, c.emptyView32Skipped);
    }
    EXPECT_EQ(ViewerKeysText(V32),
              "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wow6432Node\\anysee\\anysee-T\\CHANNEL_TV and ...\\CHANNEL_RADIO");
}

} // namespace

// The bytes of `text` in UTF-16 of either byte order, with or without a mark.
std::string Utf16Bytes(const std::u16string& text, bool bigEndian, bool mark)
{
    // The mark is U+FEFF in the byte order of the file, so its two bytes swap along with the text.
    std::string bytes = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char16_t unit : text) {
        const char low = static_cast<char>(unit & 0xFF);
        const char high = static_cast<char>(unit >> 8);
        // Both orders come from the same two halves: U+20AC is written 20 AC in big-endian and AC
        // 20 in little-endian.
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(RegFile, UTF16IsReadInEitherByteOrderWithOrWithoutItsMark)
{
    // ChannelKey ends its lines in LF and nothing adds a CR here, so below the header these files
    // differ from the Version5 file in their line ends as well. The result must be the same
    // nevertheless.
    const std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n" +
                                ChannelKey(kTvParent, u"1", u"S\u00FCd \u20AC", u"1") +
                                ChannelKey(kRadioParent, u"2", u"Radio", u"2");
    const std::string expected = ImportedFile(Version5(ChannelKey(kTvParent, u"1", u"S\u00FCd \u20AC", u"1") +
                                                       ChannelKey(kRadioParent, u"2", u"Radio", u"2")));
    // Makes sure that the characters beyond ASCII really arrived: ü is FC and the euro sign is 80
    // in code page 1252. Otherwise four equally wrong results could match.
    ASSERT_NE(expected.find("S" + kUUmlaut + "d \x80|1|"), std::string::npos) << expected;
    // Without a mark the byte order shows in the header's first letter: 'W' is 57 00 in
    // little-endian and 00 57 in big-endian.
    const struct {
        const char* what;
        bool bigEndian;
        bool mark;
    } kCases[] = {
        {"little-endian with its mark", false, true},
        {"little-endian without a mark", false, false},
        {"big-endian with its mark", true, true},
        {"big-endian without a mark", true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // A reader that swapped the bytes wrongly would already fail at the header, so equal text
        // shows that both the order and the content were taken correctly.
        EXPECT_EQ(ImportedFile(Utf16Bytes(text, c.bigEndian, c.mark)), expected);
        // A fault keeps its line: the line numbers are those of the units read.
        sRead read = Read(Utf16Bytes(text + u"oops\r\n", c.bigEndian, c.mark));
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error.line, 27) << read.error.text;
    }
    // Recognising the byte order must not make the header check any looser: version 6.00 is
    // refused here too.
    EXPECT_FALSE(Read(Utf16Bytes(u"Windows Registry Editor Version 6.00\r\n", true, false)).ok);
}

TEST(RegFile, LineEndsOfEveryKindAndTheirMixesEndOneLineEach)
{
    // What regedit reads: CR LF, LF or a lone CR, in any mix; a lone CR before
    // a line that ends in LF ends its own line (the two are not one line end).
    const std::string key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\1]";
    // Each '|' marks the place of a line end and is replaced below; no value contains that
    // character itself.
    const std::string values = "\"SVC_NAME\"=\"One\"|\"CHANNEL_NUMBER\"=dword:00000001|\"FREQUENCY\"=dword:1593ae80|"
                               "\"DUMMY5\"=dword:00694920|\"BANDWIDTH\"=dword:007a1200|\"INPUT\"=dword:00000004|"
                               "\"SCRAMBLED\"=dword:00000000|\"NETWORK_ID\"=dword:000004d2|"
                               "\"NETWORK_NAME\"=\"Kabel\"|\"AIR_MODE\"=dword:00000003|";
    // The header and the blank line keep CR LF, so that only the ends of the key line and of the
    // value lines vary.
    const auto file = [&](const std::string& header, const std::string& keyEnd, const std::string& valueEnd) {
        std::string text = header + "\r\n\r\n" + key + keyEnd;
        for (const char c : values) {
            // A value end may be two bytes, hence strings on both sides instead of a character.
            text += c == '|' ? valueEnd : std::string(1, c);
        }
        return text;
    };
    const std::string expected = ImportedFile(file("REGEDIT4", "\r\n", "\r\n"));
    ASSERT_NE(expected.find("One|1|"), std::string::npos) << expected;
    for (const char* header : {"REGEDIT4", "Windows Registry Editor Version 5.00"}) {
        // The key line and the values vary separately, which brings up mixes such as a CR followed
        // by a line ending in LF. Were those two joined into one line end, the value between them
        // would be lost.
        for (const char* keyEnd : {"\r\n", "\n", "\r"}) {
            for (const char* valueEnd : {"\r\n", "\n", "\r"}) {
                SCOPED_TRACE(std::string(header) + ", key line ends in " +
                             (keyEnd[0] == '\n'   ? "LF"
                              : keyEnd[1] == '\n' ? "CR LF"
                                                  : "CR") +
                             ", values in " +
                             (valueEnd[0] == '\n'   ? "LF"
                              : valueEnd[1] == '\n' ? "CR LF"
                                                    : "CR"));
                EXPECT_EQ(ImportedFile(file(header, keyEnd, valueEnd)), expected);
                std::u16string text;
                for (const char c : file(header, keyEnd, valueEnd)) {
                    // The file is plain ASCII, so each byte widens to the UTF-16 unit of the same
                    // value.
                    text += static_cast<char16_t>(c);
                }
                // UTF-16 lines go through a search of their own, in groups of units, so the same
                // mixes are tried there as well.
                EXPECT_EQ(ImportedFile(Utf16Bytes(text, false, true)), expected);
            }
        }
    }
    // A lone CR as the last byte the reader takes in at once (64 KiB), and a
    // CR LF split there.
    for (const std::size_t pad :
         {std::size_t(65536 - 12 - 3 - key.size() - 1), std::size_t(65536 - 12 - 3 - key.size())}) {
        SCOPED_TRACE(pad);
        const std::string comment = ";" + std::string(pad - 1, 'c') + "\n";
        std::string text = "REGEDIT4\r\n\r\n" + comment + key + (pad % 2 == 0 ? "\r\n" : "\r");
        for (const char c : values) {
            text += c == '|' ? std::string("\n") : std::string(1, c);
        }
        EXPECT_EQ(ImportedFile(text), expected);
    }
}

TEST(RegFile, AKeyNamePartOf255CharactersIsTaken)
{
    // The registry's bound: 255 characters in a key's name; 256 are refused
    // (MalformedFilesFailWithTheirLineAndLeaveTheKeysAlone).
    const std::u16string name(255, u'k');
    // A part of 255 characters is tried in both places: as a channel's key, which has to be kept,
    // and in a key outside the channel lists, which only has to be accepted.
    sRead read = Read(Version5(ChannelKey(kTvParent, name, u"Long", u"1") + u"[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\" +
                               std::u16string(255, u'x') + u"]\n"));
    ASSERT_TRUE(read.ok) << read.error.line << ": " << read.error.text;
    // The name comes back at full length, and the other long key does not turn up among the
    // channels.
    EXPECT_EQ(TvKeyNames(read.keys), std::vector<std::string>{std::string(255, 'k')});
    EXPECT_NE(Imported(read.keys).find("Long|1|"), std::string::npos);
}

TEST(RegFile, AChannelKeyTakesTheSpellingOfTheFirstKeyWrittenAtOrBelowItThroughDeletions)
{
    // Begins with the bracket, so that a test only appends the rest of the path. Deletion lines
    // drop it with substr(1) and write "[-" instead.
    const std::u16string tv = u"[HKEY_LOCAL_MACHINE\\" + kTvParent;
    // A key below "Ab" brings "Ab" into being with that spelling, and a later "AB" does not change
    // it. When the subkey that gave the spelling is deleted, the name falls back to "AB", the next
    // one written. Deleting a key takes everything below it along, whatever the letter case, and
    // one written afterwards starts with its own spelling.
    const struct {
        const char* what;
        std::u16string lines;
        std::vector<std::string> names;
    } kCases[] = {
        {"a key below it first", tv + u"\\Ab\\sub]\n" + tv + u"\\AB]\n", {"Ab"}},
        {"the key below deleted", tv + u"\\Ab\\sub]\n" + tv + u"\\AB]\n[-" + tv.substr(1) + u"\\ab\\SUB]\n", {"AB"}},
        {"the key deleted, one below kept", tv + u"\\Ab\\sub]\n" + tv + u"\\AB]\n[-" + tv.substr(1) + u"\\ab]\n", {}},
        {"deleted and written again", tv + u"\\Ab]\n[-" + tv.substr(1) + u"\\AB]\n" + tv + u"\\aB]\n", {"aB"}},
        {"the Viewer key deleted",
         tv + u"\\Ab]\n" + tv + u"\\cd\\e]\n[-" + tv.substr(1) + u"]\n" + tv + u"\\x]\n",
         {"x"}},
        {"the view deleted", tv + u"\\Ab]\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\ANYSEE]\n", {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        sRead read = Read(Version5(c.lines));
        ASSERT_TRUE(read.ok) << read.error.line << ": " << read.error.text;
        // The names are compared with their case, since the spelling is the point here and not
        // just whether the key exists.
        EXPECT_EQ(TvKeyNames(read.keys), c.names);
    }
}

// However the input arrives, a line is the same: read where it lies in the
// piece taken in, or joined where a piece ends inside it (or inside a unit).
TEST(RegFile, AFileHandedInPiecesOfAnySizeReadsAsWhole)
{
    const std::string v5 = ReadFixture("regedit-v5.reg");
    std::string bigEndian = "\xFE\xFF";
    // Swaps the fixture unit by unit, starting after its two-byte mark, for which the other
    // order's mark is already in place. The condition keeps i + 1 inside the text should a single
    // byte be left at the end.
    for (std::size_t i = 2; i + 1 < v5.size(); i += 2) {
        bigEndian += v5[i + 1];
        bigEndian += v5[i];
    }
    const std::string expected = ImportedFixtureScan();
    // Appended without a mark, because a mark belongs only at the start of a file and would here
    // be a character of the last line.
    const std::string broken = v5 + Utf16Bytes(u"oops\r\n", false, false);
    // The fault as found when the file is handed over whole is the reference for the pieces, so no
    // line number of the fixture needs to be written down here.
    const sRead brokenWhole = Read(broken);
    ASSERT_FALSE(brokenWhole.ok);
    // One byte at a time makes even the byte order mark arrive in parts. Odd sizes cut inside a
    // UTF-16 unit, 2 and 64 cut between units, and 65536 is as much as the reader takes in at
    // once. A line longer than 32 units can't lie whole in a piece of 64 bytes and has to be
    // joined.
    for (const std::size_t pieceSize : {1, 2, 3, 5, 64, 65536}) {
        for (const auto& file : {std::make_pair("UTF-16LE", v5), std::make_pair("UTF-16BE", bigEndian),
                                 std::make_pair("REGEDIT4", ReadFixture("regedit4.reg"))}) {
            SCOPED_TRACE(std::string(file.first) + " in pieces of " + std::to_string(pieceSize));
            cMemoryByteSource source(file.second, pieceSize);
            cRegFileKeys keys;
            sRegFileReport report;
            sRegFileError error;
            // Fatal, because the keys of a failed reading would make the comparison with the scan
            // meaningless.
            ASSERT_TRUE(ReadRegFile(source, sRegFileOptions{}, keys, report, error)) << error.line << error.text;
            cMemoryKeySource copied;
            keys.CopyTo(copied);
            EXPECT_EQ(Imported(copied), expected);
        }
        cMemoryByteSource source(broken, pieceSize);
        cRegFileKeys keys;
        sRegFileReport report;
        sRegFileError error;
        EXPECT_FALSE(ReadRegFile(source, sRegFileOptions{}, keys, report, error));
        // A line split over pieces must be counted once, so neither the line number nor the text
        // of the fault may depend on the piece size.
        EXPECT_EQ(error.line, brokenWhole.error.line);
        EXPECT_EQ(error.text, brokenWhole.error.text);
    }
}
