// Fuzz target: the decoding of one registry value of any kind and bytes, as
// a text, a number and a truth value: a result or the defined error, nothing
// else.
//
// Input: u8 flags (bit 0: the value was found, bit 1: a u32 kind follows,
// else the next byte is the kind), the kind, u8 n and n bytes of the value's
// name (up to a first zero byte), then the value's data bytes.
#include <cstring>
#include <string>

#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzinput.h"
#include "winlib/registryvalue.h"

namespace {

template <typename Decode>
std::string ErrorOf(Decode decode)
{
    try {
        decode();
    } catch (const winlib::RegistryError& e) {
        return e.what();
    }
    return std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cFuzzInput in(data, size);
    const uint8_t flags = in.U8();
    winlib::RegistryValueView value;
    value.found = (flags & 1u) != 0;
    value.type = (flags & 2u) != 0 ? in.U32() : in.U8();
    // A value's name is a C string to Windows (and in the error's what()).
    std::string name = in.Bytes(in.U8());
    name = name.substr(0, name.find('\0'));
    const std::string bytes = in.Rest();
    value.data = reinterpret_cast<const unsigned char*>(bytes.data());
    value.size = bytes.size();

    const std::string failedToGetData = "Failed to get data for '" + name + "'";
    const std::string invalidDataType = "Invalid data type for '" + name + "'";
    const bool isString = value.type == 1 || value.type == 2; // REG_SZ, REG_EXPAND_SZ

    // A text: "" when missing; the kind's error unless a string; else the
    // bytes up to the first terminator.
    std::string text;
    const std::string textError = ErrorOf([&] { text = winlib::DecodeStringValue(name, value); });
    if (!value.found) {
        FUZZ_CHECK(textError.empty() && text.empty(), "a missing string is not \"\"");
    } else if (!isString) {
        FUZZ_CHECK(textError == invalidDataType, "a string of another kind gives no \"Invalid data type\"");
    } else {
        FUZZ_CHECK(textError.empty(), "a string value raised an error");
        FUZZ_CHECK(text == bytes.substr(0, bytes.find('\0')), "a string is not its bytes up to the terminator");
    }

    // A number: missing or longer than 4 bytes fails to get data; else only
    // REG_DWORD reads, as the little-endian bytes with zero high bytes.
    int32_t number = 0;
    const std::string numberError = ErrorOf([&] { number = winlib::DecodeIntegerValue(name, value); });
    bool truth = false;
    const std::string truthError = ErrorOf([&] { truth = winlib::DecodeBoolValue(name, value); });
    FUZZ_CHECK(truthError == numberError, "a truth value fails unlike its number");
    if (!value.found || bytes.size() > 4) {
        FUZZ_CHECK(numberError == failedToGetData, "a missing or long number gives no \"Failed to get data\"");
    } else if (value.type != 4) {
        FUZZ_CHECK(numberError == invalidDataType, "a number of another kind gives no \"Invalid data type\"");
    } else {
        unsigned char padded[4] = {0, 0, 0, 0};
        std::memcpy(padded, bytes.data(), bytes.size());
        const uint32_t expected = static_cast<uint32_t>(padded[0]) | static_cast<uint32_t>(padded[1]) << 8 |
                                  static_cast<uint32_t>(padded[2]) << 16 | static_cast<uint32_t>(padded[3]) << 24;
        FUZZ_CHECK(numberError.empty() && static_cast<uint32_t>(number) == expected, "a number is not its bytes");
        FUZZ_CHECK(truth == (expected != 0), "a truth value is not its number's");
    }
    return 0;
}
