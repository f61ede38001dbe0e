// What one registry value reads as, by kind and size of its data: the same
// decisions TRegistry makes on the Windows registry, here on plain bytes.
#include "winlib/registryvalue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace winlib::registry_type;
using winlib::RegistryValueView;

// A value found in the registry; `bytes` must outlive the view.
RegistryValueView Found(uint32_t type, const std::string& bytes)
{
    // size() counts embedded NULs, so the decoder sees the data at its full length and not as a C
    // string.
    return RegistryValueView{true, type, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
}

// All members zeroed, so `found` is false and there are no bytes. This is not the same as a found
// value of size 0, which may decode without error.
const RegistryValueView kMissing{};

// The message of the RegistryError that `read` raises, or "" if none.
template <typename Read>
std::string ErrorOf(Read read)
{
    // Catches the registry kind alone. Another exception passes through and fails the test instead
    // of being compared as a message.
    try {
        read();
    } catch (const winlib::RegistryError& e) {
        return e.what();
    }
    return std::string();
}

TEST(RegistryValue, KindNumbersAreThoseOfWindows)
{
    // winnt.h: REG_NONE 0, REG_SZ 1, REG_EXPAND_SZ 2, REG_BINARY 3, REG_DWORD 4,
    // REG_DWORD_BIG_ENDIAN 5, REG_LINK 6, REG_MULTI_SZ 7, REG_QWORD 11.
    EXPECT_EQ(kNone, 0u);
    // The expected numbers are written out because this file does not include windows.h and its
    // macros.
    EXPECT_EQ(kString, 1u);
    EXPECT_EQ(kExpandString, 2u);
    EXPECT_EQ(kBinary, 3u);
    EXPECT_EQ(kDword, 4u);
    EXPECT_EQ(kDwordBigEndian, 5u);
    EXPECT_EQ(kLink, 6u);
    EXPECT_EQ(kMultiString, 7u);
    EXPECT_EQ(kQword, 11u);
}

TEST(RegistryValue, ErrorsAreTheLibrarysOwnKind)
{
    // Caught as the base class first, then checked with dynamic_cast, which shows that code
    // handling winlib::Exception gets registry errors too.
    try {
        winlib::DecodeIntegerValue("V", kMissing);
        // Reached when nothing was thrown. FAIL records the failure and returns, so the handler
        // below cannot swallow it.
        FAIL() << "no error";
    } catch (const winlib::Exception& e) {
        EXPECT_NE(dynamic_cast<const winlib::RegistryError*>(&e), nullptr);
        EXPECT_STREQ(e.what(), "Failed to get data for 'V'");
    }
}

// A row gives one stored value and both of its readings. The result and the error share a column,
// since a decode ends in one or the other.
struct Case {
    const char* what;
    bool found;
    uint32_t type;
    std::string bytes;
    std::string text;   // as a string: the text, or the error
    std::string number; // as a number: the decimal value, or the error
};

// For numbers this covers a missing value and data of more than four bytes. Strings never produce
// it in this table.
const std::string kFailed = "Failed to get data for 'V'";
// For strings, a kind other than REG_SZ and REG_EXPAND_SZ; for numbers, data of at most four bytes
// that is not REG_DWORD.
const std::string kInvalid = "Invalid data type for 'V'";

// Text runs to the first NUL or, without one, to the end of the data. Numbers are checked for size
// before kind, which is why REG_BINARY of 4 bytes is "Invalid" and of 5 bytes "Failed". A
// REG_DWORD is read low byte first with absent bytes as zero: 01 02 gives 2 * 256 + 1 = 513, and
// 80 C0 9F 14 is 0x149FC080, or 346013824.
const std::vector<Case> kCases = {
    {"missing", false, kNone, "", "", kFailed},
    {"REG_SZ with terminator", true, kString, std::string("Kabel Net\0", 10), "Kabel Net", kFailed},
    {"REG_SZ without terminator", true, kString, "Kabel", "Kabel", kFailed},
    {"REG_SZ with an inner terminator", true, kString, std::string("AB\0CD\0", 6), "AB", kFailed},
    {"REG_SZ empty", true, kString, std::string("\0", 1), "", kInvalid},
    {"REG_SZ of no bytes", true, kString, "", "", kInvalid},
    {"REG_SZ of 3 bytes", true, kString, std::string("12\0", 3), "12", kInvalid},
    {"REG_SZ of 4 bytes", true, kString, "1234", "1234", kInvalid},
    {"REG_SZ of ten characters", true, kString, std::string("0346000000\0", 11), "0346000000", kFailed},
    {"REG_SZ in the ANSI code page", true, kString,
     std::string("S\xFC"
                 "d\0",
                 4),
     "S\xFC"
     "d",
     kInvalid},
    {"REG_EXPAND_SZ, not expanded", true, kExpandString, std::string("%TEMP%\\x\0", 9), "%TEMP%\\x", kFailed},
    {"REG_DWORD of 0 bytes", true, kDword, "", kInvalid, "0"},
    {"REG_DWORD of 1 byte", true, kDword, "\x07", kInvalid, "7"},
    {"REG_DWORD of 2 bytes", true, kDword, "\x01\x02", kInvalid, "513"},
    {"REG_DWORD of 3 bytes", true, kDword, "\x01\x02\x03", kInvalid, "197121"},
    {"REG_DWORD of 4 bytes", true, kDword, "\x80\xC0\x9F\x14", kInvalid, "346013824"},
    {"REG_DWORD negative", true, kDword, "\xFB\xFF\xFF\xFF", kInvalid, "-5"},
    {"REG_DWORD of 5 bytes", true, kDword, "\x01\x02\x03\x04\x05", kInvalid, kFailed},
    {"REG_DWORD_BIG_ENDIAN", true, kDwordBigEndian, std::string("\0\0\0\x01", 4), kInvalid, kInvalid},
    {"REG_BINARY of 3 bytes", true, kBinary, "\x01\x02\x03", kInvalid, kInvalid},
    {"REG_BINARY of 4 bytes", true, kBinary, "\x80\xC0\x0D\x16", kInvalid, kInvalid},
    {"REG_BINARY of 5 bytes", true, kBinary, "\x01\x02\x03\x04\x05", kInvalid, kFailed},
    {"REG_MULTI_SZ", true, kMultiString, std::string("a\0b\0\0", 5), kInvalid, kFailed},
    {"REG_MULTI_SZ of 3 bytes", true, kMultiString, std::string("a\0\0", 3), kInvalid, kInvalid},
    {"REG_QWORD", true, kQword, std::string("\x03\0\0\0\0\0\0\0", 8), kInvalid, kFailed},
    {"REG_NONE of no bytes", true, kNone, "", kInvalid, kInvalid},
    {"REG_LINK", true, kLink, std::string("\\\0R\0", 4), kInvalid, kInvalid},
};

TEST(RegistryValue, StringsAndNumbersByKindAndSize)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The view points into `c.bytes`, which lives in the table and so outlasts the decodes
        // below.
        const RegistryValueView value = c.found ? Found(c.type, c.bytes) : kMissing;

        std::string text;
        const std::string textError = ErrorOf([&] { text = winlib::DecodeStringValue("V", value); });
        // An error, if there was one, stands in for the text, so a row expecting text also fails
        // when the decode throws, and the reverse.
        EXPECT_EQ(textError.empty() ? text : textError, c.text);

        int32_t number = 0;
        const std::string numberError = ErrorOf([&] { number = winlib::DecodeIntegerValue("V", value); });
        // Compared as decimal text, so that one column can hold "-5" as well as a message.
        EXPECT_EQ(numberError.empty() ? std::to_string(number) : numberError, c.number);

        bool truth = false;
        const std::string boolError = ErrorOf([&] { truth = winlib::DecodeBoolValue("V", value); });
        // The boolean is held against the integer reading of the same value instead of a column of
        // its own: true for nonzero, and the same message where the number fails.
        if (numberError.empty()) {
            EXPECT_EQ(truth, number != 0);
        } else {
            EXPECT_EQ(boolError, numberError);
        }
    }
}

TEST(RegistryValue, ErrorsNameTheValueWhateverItsName)
{
    // Far longer than a usual value name, to show that the message is not built in a short fixed
    // buffer.
    const std::string longName(300, 'N');
    EXPECT_EQ(ErrorOf([&] { winlib::DecodeIntegerValue(longName, kMissing); }),
              "Failed to get data for '" + longName + "'");
    const std::string number = "\x01\x00\x00\x00";
    EXPECT_EQ(ErrorOf([&] { winlib::DecodeStringValue("SVC_NAME", Found(kDword, number)); }),
              "Invalid data type for 'SVC_NAME'");
    EXPECT_EQ(ErrorOf([&] { winlib::DecodeIntegerValue("", Found(kBinary, number)); }), "Invalid data type for ''");
}

} // namespace
