// An in-memory registry key tree as a key source, for tests and fuzzing of
// the Viewer import: keys by path, values as kind and raw data bytes, read
// through the same decoding as the Windows registry (winlib/registryvalue.h).
#pragma once

#include "channellist/viewer/keysource.h"
#include "winlib/registryvalue.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class cMemoryKeySource : public cRegistryKeySource {
public:
    // Adds the key at `path` ("A\B\C") and the keys above it; a new key is
    // enumerated after its parent's earlier subkeys. Paths are compared exactly.
    void AddKey(const std::string& path);
    // Sets a value of the key at `path` (adding the key) to a kind and data.
    void SetValue(const std::string& path, const std::string& name, uint32_t type, const std::string& bytes);
    // A REG_SZ value with its terminator, and a 4-byte REG_DWORD value.
    void SetString(const std::string& path, const std::string& name, const std::string& text);
    void SetDword(const std::string& path, const std::string& name, uint32_t number);
    void RemoveValue(const std::string& path, const std::string& name);
    // The kind and data of a value; false when the key or the value is missing.
    bool GetValue(const std::string& path, const std::string& name, uint32_t& type, std::string& bytes) const;
    // Makes the key at `path` (adding it) one that is listed but cannot be
    // opened, as a key whose access list refuses the reader.
    void DenyOpening(const std::string& path);

    bool OpenKeyReadOnly(const std::string& path) override;
    void GetKeyNames(std::vector<std::string>& names) override;
    std::string ReadString(const std::string& name) override;
    int32_t ReadInteger(const std::string& name) override;
    void CloseKey() override;

    // Every call made on the source, in order: "open <path>" (with " failed"
    // when it cannot be opened), "names", "read <value>", "close".
    const std::vector<std::string>& Calls() const { return calls; }

private:
    struct sValue {
        uint32_t type;
        std::string bytes;
    };
    struct sKey {
        std::vector<std::string> subkeys;
        std::map<std::string, sValue> values;
        bool openable = true;
    };

    sKey& Key(const std::string& path);
    winlib::RegistryValueView View(const std::string& name) const;

    // By path; hashed, as the paths share long prefixes (the fuzz target's
    // thousands of keys below one parent).
    std::unordered_map<std::string, sKey> keys;
    const sKey* openKey = nullptr;
    std::vector<std::string> calls;
};
