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

// Value data is read into a buffer of this size first: it holds every value
// of a channel key (numbers and names of up to some hundred characters).
constexpr std::size_t kValueBufferSize = 512;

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

TRegistry::TRegistry() : rootKey(HKEY_LOCAL_MACHINE), valueBuffer(kValueBufferSize)
{}

HKEY TRegistry::OpenBelow(HKEY parent, const std::string& path, eView view)
{
    // The 32-bit view: named by a 64-bit build, reached by redirection in a
    // 32-bit one (see registryview.h).
    constexpr bool kSixtyFourBitBuild = sizeof(void*) == 8;
    const REGSAM viewFlags =
        view == eView::Ask ? static_cast<REGSAM>(RegistryViewFlags(kSixtyFourBitBuild)) : REGSAM{0};
    HKEY opened = nullptr;
    return RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ | viewFlags, &opened) == ERROR_SUCCESS ? opened : nullptr;
}

bool TRegistry::OpenKeyReadOnly(const std::string& path)
{
    CloseKey();
    HKEY opened = nullptr;
    // A name below the listed key (one that has no further backslash, and
    // the listed key is not the root's own path of "").
    const bool belowListed = listedKey && !listedPath.empty() && path.size() > listedPath.size() + 1 &&
                             path.compare(0, listedPath.size(), listedPath) == 0 && path[listedPath.size()] == '\\' &&
                             path.find('\\', listedPath.size() + 1) == std::string::npos;
    if (belowListed) {
        opened = OpenBelow(listedKey.Get(), path.substr(listedPath.size() + 1), eView::OfParent);
    }
    if (opened == nullptr) {
        opened = OpenBelow(rootKey, path, eView::Ask);
    }
    if (opened == nullptr) {
        return false;
    }
    currentKey.Reset(opened);
    currentPath = path;
    return true;
}

void TRegistry::GetKeyNames(std::vector<std::string>& names)
{
    std::vector<std::string> found;
    if (currentKey) {
        EnumKeys(currentKey.Get(), found); // a failure leaves the list empty
        // Keep a handle of this key for opening its subkeys.
        HKEY copy = OpenBelow(currentKey.Get(), std::string(), eView::OfParent);
        listedKey.Reset(copy);
        listedPath = copy != nullptr ? currentPath : std::string();
    }
    names = std::move(found);
}

RegistryValueView TRegistry::QueryValue(const std::string& name, bool wholeData)
{
    if (!currentKey) {
        return RegistryValueView{};
    }
    // One call for nearly every value: the buffer is kept from value to value
    // and grown only when the registry says the data does not fit (the value
    // may also grow between two calls, hence the loop).
    for (;;) {
        DWORD type = REG_NONE;
        DWORD size = static_cast<DWORD>(valueBuffer.size());
        const LONG result = RegQueryValueExA(currentKey.Get(), name.c_str(), nullptr, &type, valueBuffer.data(), &size);
        if (result == ERROR_SUCCESS) {
            return RegistryValueView{true, type, valueBuffer.data(), size};
        }
        if (result != ERROR_MORE_DATA || !wholeData) {
            return RegistryValueView{};
        }
        valueBuffer.resize(std::max<std::size_t>(size, valueBuffer.size() * 2));
    }
}

std::string TRegistry::ReadString(const std::string& name)
{
    return DecodeStringValue(name, QueryValue(name, true));
}

int32_t TRegistry::ReadInteger(const std::string& name)
{
    // Data longer than the buffer is longer than 4 bytes too, and fails like a
    // missing value; there is no need to fetch it.
    return DecodeIntegerValue(name, QueryValue(name, false));
}

bool TRegistry::ReadBool(const std::string& name)
{
    return ReadInteger(name) != 0;
}

void TRegistry::CloseKey()
{
    currentKey.Close();
    currentPath.clear();
}

} // namespace winlib
