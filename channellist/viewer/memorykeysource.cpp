#include "channellist/viewer/memorykeysource.h"

#include "winlib/registryvalue.h"

cMemoryKeySource::sKey& cMemoryKeySource::Key(const std::string& path)
{
    const auto found = keys.find(path);
    if (found != keys.end()) {
        return found->second;
    }
    // The missing keys from `path` upward; then each is added below its
    // parent, from the top down (a loop, not recursion: paths may be deep).
    std::vector<std::string> missing;
    for (std::string key = path; keys.find(key) == keys.end();) {
        missing.push_back(key);
        const std::size_t slash = key.rfind('\\');
        if (slash == std::string::npos) {
            break;
        }
        key.erase(slash);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        keys[*it];
        const std::size_t slash = it->rfind('\\');
        if (slash != std::string::npos) {
            keys[it->substr(0, slash)].subkeys.push_back(it->substr(slash + 1));
        }
    }
    return keys[path];
}

void cMemoryKeySource::AddKey(const std::string& path)
{
    (void)Key(path);
}

void cMemoryKeySource::SetValue(const std::string& path, const std::string& name, uint32_t type,
                                const std::string& bytes)
{
    Key(path).values[name] = sValue{type, bytes};
}

void cMemoryKeySource::SetString(const std::string& path, const std::string& name, const std::string& text)
{
    SetValue(path, name, winlib::registry_type::kString, text + '\0');
}

void cMemoryKeySource::SetDword(const std::string& path, const std::string& name, uint32_t number)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8) {
        // Low byte first, as the registry stores it: 0x12345678 becomes 78 56 34 12.
        bytes += static_cast<char>(number >> shift & 0xFFu);
    }
    SetValue(path, name, winlib::registry_type::kDword, bytes);
}

void cMemoryKeySource::RemoveValue(const std::string& path, const std::string& name)
{
    Key(path).values.erase(name);
}

bool cMemoryKeySource::GetValue(const std::string& path, const std::string& name, uint32_t& type,
                                std::string& bytes) const
{
    const auto key = keys.find(path);
    // Looked up with find, so asking adds no key; on false, type and bytes keep their old
    // contents.
    if (key == keys.end()) {
        return false;
    }
    const auto value = key->second.values.find(name);
    if (value == key->second.values.end()) {
        return false;
    }
    type = value->second.type;
    bytes = value->second.bytes;
    return true;
}

void cMemoryKeySource::DenyOpening(const std::string& path)
{
    Key(path).openable = false;
}

bool cMemoryKeySource::OpenKeyReadOnly(const std::string& path)
{
    const auto found = keys.find(path);
    // A failed opening also drops the key that was open before.
    openKey = found == keys.end() || !found->second.openable ? nullptr : &found->second;
    calls.push_back("open " + path + (openKey == nullptr ? " failed" : ""));
    return openKey != nullptr;
}

void cMemoryKeySource::GetKeyNames(std::vector<std::string>& names)
{
    calls.push_back("names");
    names = openKey == nullptr ? std::vector<std::string>() : openKey->subkeys;
}

winlib::RegistryValueView cMemoryKeySource::View(const std::string& name) const
{
    if (openKey == nullptr) {
        return winlib::RegistryValueView{};
    }
    const auto found = openKey->values.find(name);
    if (found == openKey->values.end()) {
        return winlib::RegistryValueView{};
    }
    const std::string& bytes = found->second.bytes;
    return winlib::RegistryValueView{true, found->second.type, reinterpret_cast<const unsigned char*>(bytes.data()),
                                     bytes.size()};
}

std::string cMemoryKeySource::ReadString(const std::string& name)
{
    // Logged before decoding, so a read that raises still appears in the calls.
    calls.push_back("read " + name);
    return winlib::DecodeStringValue(name, View(name));
}

int32_t cMemoryKeySource::ReadInteger(const std::string& name)
{
    calls.push_back("read " + name);
    return winlib::DecodeIntegerValue(name, View(name));
}

void cMemoryKeySource::CloseKey()
{
    calls.push_back("close");
    openKey = nullptr;
}
