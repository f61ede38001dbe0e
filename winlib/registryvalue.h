// What the registry reader makes of one registry value: the value's kind and
// data bytes in, a text, a number or a truth value out, or the reader's error.
// Pure code, no Windows headers: it builds and is tested on every system.
#pragma once

#include "winlib/exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace winlib {

// The error the registry reader raises; its message names the value concerned.
class RegistryError : public Exception {
public:
    using Exception::Exception;
};

// The registry's kinds of value, with the numbers Windows gives them
// (REG_NONE ... REG_QWORD in winnt.h).
namespace registry_type {
constexpr uint32_t kNone = 0;           // REG_NONE
constexpr uint32_t kString = 1;         // REG_SZ
constexpr uint32_t kExpandString = 2;   // REG_EXPAND_SZ
constexpr uint32_t kBinary = 3;         // REG_BINARY
constexpr uint32_t kDword = 4;          // REG_DWORD (little-endian)
constexpr uint32_t kDwordBigEndian = 5; // REG_DWORD_BIG_ENDIAN
constexpr uint32_t kLink = 6;           // REG_LINK
constexpr uint32_t kMultiString = 7;    // REG_MULTI_SZ
constexpr uint32_t kQword = 11;         // REG_QWORD
} // namespace registry_type

// One value as the registry gave it. `found` is false when the registry gave
// no data: no such value, no open key, or data that did not fit the reader's
// buffer. The bytes belong to the caller and must outlive the view.
struct RegistryValueView {
    bool found = false;
    uint32_t type = registry_type::kNone;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// "Failed to get data for '<name>'" and "Invalid data type for '<name>'".
std::string FailedToGetDataText(const std::string& name);
std::string InvalidDataTypeText(const std::string& name);

// A string value (REG_SZ or REG_EXPAND_SZ, taken without expanding) up to its
// first terminator, or all its bytes when it has none. A value not found gives
// "". Another kind raises RegistryError "Invalid data type for '<name>'".
std::string DecodeStringValue(const std::string& name, const RegistryValueView& value);

// A REG_DWORD value as a signed 32-bit number; data shorter than 4 bytes reads
// with zero high bytes. A value not found, or data longer than 4 bytes of any
// kind, raises "Failed to get data for '<name>'"; data of 4 bytes or fewer of
// another kind raises "Invalid data type for '<name>'".
int32_t DecodeIntegerValue(const std::string& name, const RegistryValueView& value);

// DecodeIntegerValue(name, value) != 0, with the same errors.
bool DecodeBoolValue(const std::string& name, const RegistryValueView& value);

} // namespace winlib
