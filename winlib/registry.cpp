#include "winlib/registry.h"

#include <algorithm>
#include <utility>

namespace winlib {

namespace {

// Enumeration buffers start here and double on ERROR_MORE_DATA up to the cap
// (key names are at most 255 characters; the cap leaves room for any code page).
constexpr DWORD kInitialNameSize = 256;
constexpr DWORD kMaxNameSize = 1u << 16;

} // namespace

// ---------------------------------------------------------------- RegistryKey

RegistryKey::~RegistryKey()
{
    Close();
}

RegistryKey::RegistryKey(RegistryKey&& other) noexcept : key(std::exchange(other.key, nullptr))
{}

RegistryKey& RegistryKey::operator=(RegistryKey&& other) noexcept
{
    if (this != &other) {
        Close();
        key = std::exchange(other.key, nullptr);
    }
    return *this;
}

LONG RegistryKey::Open(HKEY parent, const std::string& path, REGSAM access)
{
    HKEY opened = nullptr;
    const LONG result = RegOpenKeyExA(parent, path.c_str(), 0, access, &opened);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    Close();
    key = opened;
    return ERROR_SUCCESS;
}

LONG RegistryKey::Close() noexcept
{
    LONG result = ERROR_SUCCESS;
    if (key != nullptr) {
        result = RegCloseKey(key);
        key = nullptr;
    }
    return result;
}

LONG RegistryKey::QueryValue(const std::string& name, DWORD& type, std::vector<BYTE>& data) const
{
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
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

LONG RegistryKey::QueryValueBounded(const std::string& name, DWORD size, DWORD& type, std::vector<BYTE>& data) const
{
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    std::vector<BYTE> buffer(std::max<DWORD>(size, 1), 0);
    DWORD got = size;
    DWORD valueType = REG_NONE;
    const LONG result = RegQueryValueExA(key, name.c_str(), nullptr, &valueType, buffer.data(), &got);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    buffer.resize(size);
    type = valueType;
    data = std::move(buffer);
    return ERROR_SUCCESS;
}

LONG RegistryKey::EnumKeys(std::vector<std::string>& names) const
{
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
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

// ------------------------------------------------------------------ TRegistry

TRegistry::TRegistry() : rootKey(HKEY_LOCAL_MACHINE)
{}

bool TRegistry::OpenKeyReadOnly(const std::string& path)
{
    // A 32-bit program on 64-bit Windows is redirected to the 32-bit view;
    // KEY_WOW64_32KEY asks for that view explicitly, so a 64-bit build reads
    // the same keys. 32-bit Windows ignores the flag.
    currentKey.Close();
    return currentKey.Open(rootKey, path, KEY_READ | KEY_WOW64_32KEY) == ERROR_SUCCESS;
}

void TRegistry::GetKeyNames(std::vector<std::string>& names)
{
    std::vector<std::string> found;
    currentKey.EnumKeys(found); // a failure leaves the list empty
    names = std::move(found);
}

std::string TRegistry::ReadString(const std::string& name)
{
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
    RegistryValueView value;
    if (currentKey.QueryValue(name, type, data) == ERROR_SUCCESS) {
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
    if (currentKey.QueryValueBounded(name, sizeof(DWORD), type, data) == ERROR_SUCCESS) {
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
