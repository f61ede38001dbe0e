// The registry as the Viewer import reads it: one key open at a time, opened
// from the root by its path; the open key's subkey names and values.
// In the program this is the Windows registry (viewer.cpp); in tests an
// in-memory key tree (memorykeysource.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cRegistryKeySource {
public:
    virtual ~cRegistryKeySource() = default;

    // Opens the key at `path` below the root for reading; any key open before
    // is closed first. When it cannot be opened, no key is open.
    virtual bool OpenKeyReadOnly(const std::string& path) = 0;
    // Replaces `names` by the open key's direct subkeys in enumeration order;
    // empty when no key is open.
    virtual void GetKeyNames(std::vector<std::string>& names) = 0;
    // The values of the open key, with the errors of winlib/registryvalue.h
    // (winlib::RegistryError): a string is "" when missing; a number that is
    // missing or mistyped raises.
    virtual std::string ReadString(const std::string& name) = 0;
    virtual int32_t ReadInteger(const std::string& name) = 0;
    bool ReadBool(const std::string& name) { return ReadInteger(name) != 0; }
    virtual void CloseKey() = 0;
};
