/*
 * Decodes one registry value into text, a number or a truth value, checking that it was found and
 * its kind and size before reading any byte.
 */
#include "winlib/registryvalue.h"

#include <algorithm>

namespace winlib {

std::string FailedToGetDataText(const std::string& name)
{
    return "Failed to get data for '" + name + "'";
}

std::string InvalidDataTypeText(const std::string& name)
{
    return "Invalid data type for '" + name + "'";
}

std::string DecodeStringValue(const std::string& name, const RegistryValueView& value)
{
    if (!value.found) {
        return std::string();
    }
    if (value.type != registry_type::kString && value.type != registry_type::kExpandString) {
        throw RegistryError(InvalidDataTypeText(name));
    }
    if (value.size == 0) {
        return std::string();
    }
    // The search stops at the end of the data, so bytes without a terminator are taken whole; 'a',
    // 'b', 0, 'c' gives "ab".
    const unsigned char* end = std::find(value.data, value.data + value.size, static_cast<unsigned char>(0));
    return std::string(reinterpret_cast<const char*>(value.data), static_cast<std::size_t>(end - value.data));
}

int32_t DecodeIntegerValue(const std::string& name, const RegistryValueView& value)
{
    // Data that does not fit a 32-bit number fails like a missing value,
    // whatever its kind; only then does the kind count.
    if (!value.found || value.size > 4) {
        throw RegistryError(FailedToGetDataText(name));
    }
    if (value.type != registry_type::kDword) {
        throw RegistryError(InvalidDataTypeText(name));
    }
    uint32_t number = 0;
    // Lowest byte first, whatever the host's byte order: 34 12 gives 0x1234, FF FF FF FF returns
    // -1 and no bytes give 0. The size check above keeps the shift within 24.
    for (std::size_t i = 0; i < value.size; ++i) {
        number |= static_cast<uint32_t>(value.data[i]) << (8 * i);
    }
    return static_cast<int32_t>(number);
}

bool DecodeBoolValue(const std::string& name, const RegistryValueView& value)
{
    return DecodeIntegerValue(name, value) != 0;
}

} // namespace winlib
