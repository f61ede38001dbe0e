#include "winlib/registry.h"

#include "winlib/registryview.h"

#include <algorithm>
#include <utility>

namespace winlib {

namespace {

static_assert(kKeyWow64_32Key == KEY_WOW64_32KEY, "registryview.h has the value of winnt.h");

// Enumeration buffers start here and double on ERROR_MORE_DATA up to the cap
// (key names are at most 255 characters; the cap leaves room for any code page).
constexpr DWORD kInitialNameSize = 256;
constexpr DWORD kMaxNameSize = 1u << 16;

// Kind and whole data of a value (the data bytes as the "A" functions give
// them, strings therefore in the ANSI code page). A failure leaves the
// outputs as they were.
LONG QueryValue(HKEY key, const std::string& name, DWORD& type, std::vector<BYTE>& data)
{
    DWORD size = 0;
    DWORD valueType = REG_NONE;
    LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &valueType, nullptr, &size);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    // The value may grow between the two calls; ask again with the size the
    // registry reports until the data fits.
    std::vector<BYTE> buffer;
    for (;;) {
        buffer.assign(std::max<DWORD>(size, 1), 0);
        DWORD got = static_cast<DWORD>(buffer.size());
        result = RegQueryValueExA(key, name.c_str(), nullptr, &valueType, buffer.data(), &got);
        if (result == ERROR_SUCCESS) {
            buffer.resize(got);
            break;
        }
        if (result != ERROR_MORE_DATA) {
            return result;
        }
        size = std::max<DWORD>(got, static_cast<DWORD>(buffer.size()) * 2);
    }
    type = valueType;
    data = std::move(buffer);
    return ERROR_SUCCESS;
}

// Kind and data of a value whose data fits in `size` bytes; a value with more
// data fails with ERROR_MORE_DATA. A failure leaves the outputs as they were.
LONG QueryValueBounded(HKEY key, const std::string& name, DWORD size, DWORD& type, std::vector<BYTE>& data)
{
    std::vector<BYTE> buffer(std::max<DWORD>(size, 1), 0);
    DWORD got = size;
    DWORD valueType = REG_NONE;
    const LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &valueType, buffer.data(), &got);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    buffer.resize(got);
    type = valueType;
    data = std::move(buffer);
    return ERROR_SUCCESS;
}

// Names of the direct subkeys in enumeration order (index 0 upward). A failure
// leaves `names` as it was.
LONG EnumKeys(HKEY key, std::vector<std::string>& names)
{
    DWORD longest = 0;
    const LONG info = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
    if (info != ERROR_SUCCESS) {
        return info;
    }

    std::vector<std::string> found;
    std::vector<char> buffer(std::max(kInitialNameSize, longest + 1));
    for (DWORD index = 0;; ++index) {
        LONG result;
        DWORD length;
        for (;;) {
            length = static_cast<DWORD>(buffer.size());
            result = RegEnumKeyExA(key, index, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
            if (result != ERROR_MORE_DATA || buffer.size() >= kMaxNameSize) {
                break;
            }
            buffer.resize(buffer.size() * 2);
        }
        if (result == ERROR_NO_MORE_ITEMS) {
            break;
        }
        if (result != ERROR_SUCCESS) {
            return result;
        }
        found.emplace_back(buffer.data(), length);
    }
    names = std::move(found);
    return ERROR_SUCCESS;
}

} // namespace

TRegistry::TRegistry() : rootKey(HKEY_LOCAL_MACHINE)
{}

bool TRegistry::OpenKeyReadOnly(const std::string& path)
{
    // The 32-bit view: named by a 64-bit build, reached by redirection in a
    // 32-bit one (see registryview.h).
    constexpr bool kSixtyFourBitBuild = sizeof(void*) == 8;
    const REGSAM access = KEY_READ | static_cast<REGSAM>(RegistryViewFlags(kSixtyFourBitBuild));
    currentKey.Close();
    HKEY opened = nullptr;
    if (RegOpenKeyExA(rootKey, path.c_str(), 0, access, &opened) != ERROR_SUCCESS) {
        return false;
    }
    currentKey.Reset(opened);
    return true;
}

void TRegistry::GetKeyNames(std::vector<std::string>& names)
{
    std::vector<std::string> found;
    if (currentKey) {
        EnumKeys(currentKey.Get(), found); // a failure leaves the list empty
    }
    names = std::move(found);
}

std::string TRegistry::ReadString(const std::string& name)
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    RegistryValueView value;
    if (currentKey && QueryValue(currentKey.Get(), name, type, data) == ERROR_SUCCESS) {
        value = RegistryValueView{true, type, data.data(), data.size()};
    }
    return DecodeStringValue(name, value);
}

int32_t TRegistry::ReadInteger(const std::string& name)
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    RegistryValueView value;
    // Data longer than 4 bytes does not fit and fails like a missing value.
    if (currentKey && QueryValueBounded(currentKey.Get(), name, sizeof(DWORD), type, data) == ERROR_SUCCESS) {
        value = RegistryValueView{true, type, data.data(), data.size()};
    }
    return DecodeIntegerValue(name, value);
}

bool TRegistry::ReadBool(const std::string& name)
{
    return ReadInteger(name) != 0;
}

void TRegistry::CloseKey()
{
    currentKey.Close();
}

} // namespace winlib
