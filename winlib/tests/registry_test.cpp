// TRegistry against the real (Wine) registry: values are written with the
// registry API into a scratch key of the 32-bit view and read back.
#include "winlib/registry.h"
#include "testing/support/prefixlock.h"
#include "testing/support/registryfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace registry_fixture = testsupport::registry;

namespace {

using registry_fixture::SetValue;
using winlib::RegistryError;
using winlib::TRegistry;

// Path below HKEY_LOCAL_MACHINE. The fixture deletes it before and after a test, so nothing worth
// keeping may live under it.
const std::string kScratch = "SOFTWARE\\KelvarroRegistryTest";

// As a member, `lock` is taken before SetUp runs and let go after TearDown, so the clean-up of the
// scratch key is covered by it too.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears what an aborted run may have left. On a first run there is no such key, so these
        // calls count on DeleteTree reporting success for a missing one.
        ASSERT_TRUE(registry_fixture::DeleteTree(kScratch));
        // The 64-bit view is a separate tree where the views are apart, and one test puts a key
        // there under the same path. The call above would not reach it.
        ASSERT_TRUE(registry_fixture::DeleteTree(kScratch, KEY_WOW64_64KEY));
        ASSERT_TRUE(registry_fixture::CreateKey(kScratch));
    }
    void TearDown() override
    {
        // EXPECT rather than ASSERT, so that a failed first deletion does not skip the second.
        EXPECT_TRUE(registry_fixture::DeleteTree(kScratch));
        EXPECT_TRUE(registry_fixture::DeleteTree(kScratch, KEY_WOW64_64KEY));
    }

    // Writes the bytes exactly as given: a caller that wants a terminator must put it into
    // `bytes`. The ASSERT leaves this helper alone, not the calling test, which goes on and fails
    // at its own checks.
    void Set(const std::string& name, DWORD type, const std::string& bytes)
    {
        ASSERT_TRUE(SetValue(kScratch, name, type, bytes)) << name;
    }

    // The message of the RegistryError that `read` raises, or "" if none.
    static std::string ErrorOf(const std::function<void()>& read)
    {
        // An exception of another family is not caught here and fails the test by escaping from
        // it.
        try {
            read();
        } catch (const winlib::Exception& e) {
            // Errors must be the library's own kind, which the standard
            // exception display shows.
            EXPECT_NE(dynamic_cast<const RegistryError*>(&e), nullptr);
            return e.what();
        }
        return std::string();
    }

    testsupport::PrefixLock lock;
};

// Lays a number out low byte first, as REG_DWORD data is stored: 346000000 is 0x149F8A80 and
// becomes 80 8A 9F 14. The braces build the string from four separate chars, so zero bytes are
// kept and the size is 4 whatever the value.
std::string Dword(uint32_t v)
{
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 24 & 0xFF)};
}

// One value to write: `what` labels the case in failure output, `type` and `bytes` go to the
// registry unchanged.
struct Stored {
    const char* what;
    DWORD type;
    std::string bytes;
};

TEST_F(RegistryTest, ReadStringTakesTextUpToItsFirstTerminatorWithoutExpanding)
{
    std::vector<Stored> stored;
    std::vector<std::string> expected;
    // Grows both vectors together, so that index i pairs a stored value with the text it must read
    // as.
    const auto add = [&](const char* what, DWORD type, const std::string& bytes, const std::string& text) {
        stored.push_back({what, type, bytes});
        expected.push_back(text);
    };
    // The explicit length keeps the terminator in the data: 9 characters and the NUL make 10
    // bytes. Built from the bare literal, the string would end before it.
    add("plain", REG_SZ, std::string("Kabel Net\0", 10), "Kabel Net");
    add("expandable, not expanded", REG_EXPAND_SZ, std::string("%SystemRoot%\\x\0", 15), "%SystemRoot%\\x");
    add("embedded terminator", REG_SZ, std::string("AB\0CD\0", 6), "AB");
    // One byte, just the terminator. The next case stores no bytes whatever, and both must come
    // back as empty text without an error.
    add("empty", REG_SZ, std::string("\0", 1), "");
    add("no data at all", REG_SZ, std::string(), "");
    // The literal is split after \xFC because a hex escape takes in every hex digit that follows,
    // and "d" is one. The data is 4 bytes with the NUL, and the three before it must come back
    // unconverted.
    add("ANSI code page text", REG_SZ,
        std::string("S\xFC"
                    "d\0",
                    4),
        "S\xFC"
        "d");
    const std::string longText(5000, 'L'); // more than one read's first buffer
    add("longer than the first buffer", REG_SZ, longText + '\0', longText);
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(stored[i].what);
        // Each round overwrites the same value, type included, and reads it with a new TRegistry,
        // so no buffer is carried over from the case before.
        Set("SVC_NAME", stored[i].type, stored[i].bytes);
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKeyReadOnly(kScratch));
        EXPECT_EQ(registry.ReadString("SVC_NAME"), expected[i]);
    }
}

TEST_F(RegistryTest, ReadStringOfMissingValueIsEmptyAndOfOtherKindsFails)
{
    Set("DWORD", REG_DWORD, Dword(7));
    // These three bytes would pass for text; the stored kind alone makes the read fail.
    Set("BINARY3", REG_BINARY, "abc");
    Set("MULTI", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kScratch));
    // Never written, and SetUp emptied the key. For strings a missing value is an ordinary empty
    // result, whereas ReadInteger raises an error.
    EXPECT_EQ(registry.ReadString("NETWORK_NAME"), "");
    EXPECT_EQ(ErrorOf([&] { registry.ReadString("DWORD"); }), "Invalid data type for 'DWORD'");
    EXPECT_EQ(ErrorOf([&] { registry.ReadString("BINARY3"); }), "Invalid data type for 'BINARY3'");
    EXPECT_EQ(ErrorOf([&] { registry.ReadString("MULTI"); }), "Invalid data type for 'MULTI'");
}

// The cases pin an order of checks: more than four bytes gives "Failed to get data" whatever the
// kind, and data that fits but is not REG_DWORD gives "Invalid data type".
TEST_F(RegistryTest, ReadIntegerAcceptsOnlyDwordsAndFailsOnDataLongerThanFourBytes)
{
    struct Case {
        Stored stored;
        std::string error; // "" when the value reads as `expected`
        // Stays 0 in the error cases, as the throw comes before the assignment to `value`.
        int32_t expected;
    };
    const std::string failed = "Failed to get data for 'V'";
    const std::string invalid = "Invalid data type for 'V'";
    std::vector<Case> cases;
    const auto add = [&](const char* what, DWORD type, const std::string& bytes, const std::string& error,
                         int32_t expected) {
        cases.push_back({{what, type, bytes}, error, expected});
    };
    add("dword", REG_DWORD, Dword(346000000), "", 346000000);
    add("dword, negative", REG_DWORD, Dword(0xFFFFFFFB), "", -5);
    // Short data fills the low bytes and the rest count as zero: 01 02 03 reads as 0x030201, which
    // is 197121.
    add("dword of 3 bytes", REG_DWORD, "\x01\x02\x03", "", 0x030201);
    // Present but empty reads as 0, unlike a missing value, which is an error.
    add("dword of no bytes", REG_DWORD, "", "", 0);
    add("binary of 3 bytes", REG_BINARY, "\x01\x02\x03", invalid, 0);
    add("binary of 4 bytes", REG_BINARY, Dword(346000000), invalid, 0);
    add("big-endian dword", REG_DWORD_BIG_ENDIAN, Dword(1), invalid, 0);
    add("string of 2 characters", REG_SZ, std::string("12\0", 3), invalid, 0);
    // Same kind as the two binary cases above, yet the other message: at five bytes the size
    // decides before the kind is looked at.
    add("binary of 5 bytes", REG_BINARY, "\x01\x02\x03\x04\x05", failed, 0);
    add("dword of 5 bytes", REG_DWORD, "\x01\x02\x03\x04\x05", failed, 0);
    // Ten digits and the terminator are 11 bytes, so the size fails first. Text is not parsed as a
    // number at any length.
    add("string of 10 characters", REG_SZ, std::string("0346000000\0", 11), failed, 0);
    // Eight bytes holding the value 1. It would fit an integer, but the size of the data counts,
    // not the number in it.
    add("qword", REG_QWORD, Dword(1) + Dword(0), failed, 0);
    add("binary of 5000 bytes", REG_BINARY, std::string(5000, '\x01'), failed, 0);
    add("dword of 5000 bytes", REG_DWORD, std::string(5000, '\x01'), failed, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.what);
        // Removes the whole key so that no earlier "V" remains. SetValue makes the key again,
        // since the open below needs it.
        ASSERT_TRUE(registry_fixture::DeleteTree(kScratch));
        Set("V", c.stored.type, c.stored.bytes);
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKeyReadOnly(kScratch));
        int32_t value = 0;
        EXPECT_EQ(ErrorOf([&] { value = registry.ReadInteger("V"); }), c.error);
        EXPECT_EQ(value, c.expected);
    }
}

TEST_F(RegistryTest, ReadIntegerAndReadBoolOfMissingValueFail)
{
    // 2 rather than 1, to show that ReadBool tests for nonzero and does not compare with 1.
    Set("SCRAMBLED", REG_DWORD, Dword(2));
    Set("ZERO", REG_DWORD, Dword(0));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kScratch));
    EXPECT_TRUE(registry.ReadBool("SCRAMBLED"));
    EXPECT_FALSE(registry.ReadBool("ZERO"));
    // There is no silent default of 0 or false for a missing number; the error names the value
    // that was asked for.
    EXPECT_EQ(ErrorOf([&] { registry.ReadInteger("DUMMY5"); }), "Failed to get data for 'DUMMY5'");
    EXPECT_EQ(ErrorOf([&] { registry.ReadBool("DUMMY5"); }), "Failed to get data for 'DUMMY5'");
}

TEST_F(RegistryTest, ValuesOfEverySizeInTurnOnOneReader)
{
    // The reader keeps its buffer from value to value: a long value, then
    // short ones, then a long one again, each read whole and alone.
    const std::string longText(3000, 'x');
    // More than twice the first long value, so room that was enough for "LONG" is not enough here.
    const std::string longer(7000, 'y');
    Set("LONG", REG_SZ, longText + '\0');
    Set("SHORT", REG_SZ, std::string("ab\0", 3));
    Set("NUMBER", REG_DWORD, Dword(7));
    Set("LONGER", REG_EXPAND_SZ, longer + '\0');
    Set("EMPTY", REG_SZ, std::string());
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kScratch));
    EXPECT_EQ(registry.ReadString("SHORT"), "ab");
    EXPECT_EQ(registry.ReadString("LONG"), longText);
    EXPECT_EQ(registry.ReadString("SHORT"), "ab");
    EXPECT_EQ(registry.ReadInteger("NUMBER"), 7);
    // A read that fails on size sits in the middle of the sequence to show that the reader stays
    // usable after an error.
    EXPECT_EQ(ErrorOf([&] { registry.ReadInteger("LONG"); }), "Failed to get data for 'LONG'");
    EXPECT_EQ(registry.ReadString("LONGER"), longer);
    // Read straight after 7000 characters: with no new bytes arriving, text left in the kept
    // buffer would show up here if the size were ignored.
    EXPECT_EQ(registry.ReadString("EMPTY"), "");
    EXPECT_EQ(registry.ReadInteger("NUMBER"), 7);
    EXPECT_EQ(registry.ReadString("SHORT"), "ab");
}

TEST_F(RegistryTest, ValueNamesOfAnyLength)
{
    const std::string longName(300, 'N');
    // The two names differ only in the 301st character. A name cut at 300 would find the number
    // instead of the text, and ReadString would fail with "Invalid data type".
    Set(longName, REG_DWORD, Dword(42));
    Set(longName + "S", REG_SZ, std::string("long\0", 5));
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kScratch));
    EXPECT_EQ(registry.ReadInteger(longName), 42);
    EXPECT_EQ(registry.ReadString(longName + "S"), "long");
    // The message has to carry all 300 characters of the name, not a shortened form.
    const std::string missing(300, 'M');
    EXPECT_EQ(ErrorOf([&] { registry.ReadInteger(missing); }), "Failed to get data for '" + missing + "'");
}

TEST_F(RegistryTest, WithoutAnOpenKeyStringsAreEmptyAndNumbersFail)
{
    // The values and the subkey do exist, so the empty results below come from having no open key
    // and not from an empty one.
    Set("CHANNEL_NUMBER", REG_DWORD, Dword(1));
    Set("SVC_NAME", REG_SZ, std::string("x\0", 2));
    ASSERT_TRUE(registry_fixture::CreateKey(kScratch + "\\child"));

    TRegistry neverOpened;
    EXPECT_EQ(neverOpened.ReadString("SVC_NAME"), "");
    EXPECT_EQ(ErrorOf([&] { neverOpened.ReadInteger("CHANNEL_NUMBER"); }), "Failed to get data for 'CHANNEL_NUMBER'");

    // A failed open leaves no key open, not the one opened before.
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kScratch));
    EXPECT_FALSE(registry.OpenKeyReadOnly(kScratch + "\\missing"));
    EXPECT_EQ(registry.ReadString("SVC_NAME"), "");
    EXPECT_EQ(ErrorOf([&] { registry.ReadInteger("CHANNEL_NUMBER"); }), "Failed to get data for 'CHANNEL_NUMBER'");
    // Starts non-empty to show that GetKeyNames replaces the contents of the list, even when there
    // is no key to enumerate.
    std::vector<std::string> names = {"left over"};
    registry.GetKeyNames(names);
    EXPECT_TRUE(names.empty());

    // So does CloseKey.
    ASSERT_TRUE(registry.OpenKeyReadOnly(kScratch));
    // Shows that the reader can be opened again after a failed open, and that the failure after
    // CloseKey is due to the closing.
    EXPECT_EQ(registry.ReadInteger("CHANNEL_NUMBER"), 1);
    registry.CloseKey();
    EXPECT_EQ(ErrorOf([&] { registry.ReadInteger("CHANNEL_NUMBER"); }), "Failed to get data for 'CHANNEL_NUMBER'");
}

TEST_F(RegistryTest, GetKeyNamesListsDirectSubkeysInEnumerationOrder)
{
    // With its terminator such a name needs 256 bytes, so a buffer one byte short would lose it or
    // stop the listing.
    const std::string longest(255, 'k'); // the longest name a key may have
    HKEY scratch = nullptr;
    // Opened in the 32-bit view, the one TRegistry reads from. Without the flag a 64-bit build
    // would create the subkeys where they are not listed.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kScratch.c_str(), 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY, &scratch),
              ERROR_SUCCESS);
    for (const std::string& name : {std::string("b"), std::string("A"), longest, std::string("c")}) {
        // Created below an open key: a whole path this long exceeds what some
        // systems accept in one "A" call.
        HKEY child = nullptr;
        EXPECT_EQ(RegCreateKeyExA(scratch, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
                  ERROR_SUCCESS)
            << name;
        RegCloseKey(child);
    }
    RegCloseKey(scratch);
    // Neither this deeper key nor the value below may appear in the list, which holds direct
    // subkeys only.
    ASSERT_TRUE(registry_fixture::CreateKey(kScratch + "\\A\\grandchild"));
    Set("value", REG_DWORD, Dword(1));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(kScratch));
    std::vector<std::string> names = {"left over"};
    registry.GetKeyNames(names);
    // Created as b, A, longest, c, so the expected order is the registry's and not that of
    // creation.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "b", "c", longest}));

    // `names` still holds four entries here; a key without subkeys must empty it.
    ASSERT_TRUE(registry.OpenKeyReadOnly(kScratch + "\\c"));
    registry.GetKeyNames(names);
    EXPECT_TRUE(names.empty());
}

// Subkeys of a listed key are opened from its kept handle; the outcome must
// stay that of opening the path from the root, whatever happened to the tree.
TEST_F(RegistryTest, SubkeysOfTheListedKeyOpenAsTheirPathFromTheRoot)
{
    const std::string parent = kScratch + "\\parent";
    // Different numbers at different depths tell which key was really opened. SetValue creates the
    // missing keys on the way.
    ASSERT_TRUE(SetValue(parent + "\\a", "v", REG_DWORD, Dword(1)));
    ASSERT_TRUE(SetValue(parent + "\\a\\deeper", "v", REG_DWORD, Dword(2)));
    ASSERT_TRUE(registry_fixture::CreateKey(parent + "\\only64", KEY_WOW64_64KEY));

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(parent));
    std::vector<std::string> names;
    registry.GetKeyNames(names);
    // One registry where the views are not apart: "only64" is then listed too.
    const std::vector<std::string> listed =
        registry_fixture::ViewsAreSeparate() ? std::vector<std::string>{"a"} : std::vector<std::string>{"a", "only64"};
    EXPECT_EQ(names, listed);
    registry.CloseKey();

    // Opened after CloseKey on purpose: the way through the listed parent must still work once
    // that key has been closed.
    ASSERT_TRUE(registry.OpenKeyReadOnly(parent + "\\a"));
    EXPECT_EQ(registry.ReadInteger("v"), 1);
    ASSERT_TRUE(registry.OpenKeyReadOnly(parent + "\\a\\deeper"));
    EXPECT_EQ(registry.ReadInteger("v"), 2);
    EXPECT_FALSE(registry.OpenKeyReadOnly(parent + "\\missing"));
    // "deeper" was open just before. Had the failed open left it so, this would read 2.
    EXPECT_EQ(ErrorOf([&] { registry.ReadInteger("v"); }), "Failed to get data for 'v'");
    if (registry_fixture::ViewsAreSeparate()) { // the 32-bit view holds below the listed key too
        EXPECT_FALSE(registry.OpenKeyReadOnly(parent + "\\only64"));
    }

    // The listed key is deleted and made anew: its kept handle is stale, the
    // path from the root finds the new key.
    ASSERT_TRUE(registry_fixture::DeleteTree(parent));
    // Between deletion and new creation the path leads nowhere, so a still held handle must not
    // make this open succeed.
    EXPECT_FALSE(registry.OpenKeyReadOnly(parent + "\\a"));
    // 3 instead of the earlier 1, so that a read from the old key could not pass for the new one.
    ASSERT_TRUE(SetValue(parent + "\\a", "v", REG_DWORD, Dword(3)));
    ASSERT_TRUE(registry.OpenKeyReadOnly(parent + "\\a"));
    EXPECT_EQ(registry.ReadInteger("v"), 3);
}

TEST_F(RegistryTest, OpensKeysInTheThirtyTwoBitView)
{
    // A sibling of the scratch key, not a child, so the fixture does not remove it and the test
    // does so itself at both ends.
    const std::string only64 = kScratch + "64";
    // Clears the 32-bit view, where a leftover key of that name would let the open below succeed.
    ASSERT_TRUE(registry_fixture::DeleteTree(only64));
    ASSERT_TRUE(registry_fixture::CreateKey(only64, KEY_WOW64_64KEY));
    TRegistry registry;
    EXPECT_TRUE(registry.OpenKeyReadOnly(kScratch));
    if (registry_fixture::ViewsAreSeparate()) { // a 32-bit process on 32-bit Windows has one view
        EXPECT_FALSE(registry.OpenKeyReadOnly(only64));
    }
    EXPECT_TRUE(registry_fixture::DeleteTree(only64, KEY_WOW64_64KEY));
    EXPECT_FALSE(registry.OpenKeyReadOnly("SOFTWARE\\KelvarroNoSuchKey"));
}

} // namespace
