// Read-only access to the Windows registry below HKEY_LOCAL_MACHINE.
//
// RegistryKey is a thin owner of one open registry key handle. TRegistry is the
// reader the program uses: it opens one key at a time (always from its root
// key), lists the key's subkeys and reads its values, raising RegistryError
// when a value cannot be read as the kind asked for.
#pragma once

#include "winlib/registryvalue.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace winlib {

// Owns one open registry key and closes it on destruction. Every operation
// returns the Win32 result code, and one that fails leaves its output
// arguments (and the key held) exactly as they were, so callers can pass
// defaults in and use them on failure.
class RegistryKey {
public:
    RegistryKey() noexcept = default;
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;
    RegistryKey(RegistryKey&& other) noexcept;
    RegistryKey& operator=(RegistryKey&& other) noexcept;

    bool IsOpen() const noexcept { return key != nullptr; }
    HKEY Get() const noexcept { return key; }

    // Opens parent\path with the given access. On success the key held so far
    // is closed and replaced; on failure it stays as it was.
    LONG Open(HKEY parent, const std::string& path, REGSAM access);
    LONG Close() noexcept;

    // Kind and raw data of a value (the data bytes as the "A" functions give
    // them, strings therefore in the ANSI code page).
    LONG QueryValue(const std::string& name, DWORD& type, std::vector<BYTE>& data) const;
    // Kind and data of a value whose data fits in `size` bytes; a value with
    // more data fails with ERROR_MORE_DATA. Bytes beyond the data are zero.
    LONG QueryValueBounded(const std::string& name, DWORD size, DWORD& type, std::vector<BYTE>& data) const;
    // Names of the direct subkeys in enumeration order (index 0 upward).
    LONG EnumKeys(std::vector<std::string>& names) const;

private:
    HKEY key = nullptr;
};

// Registry reader on HKEY_LOCAL_MACHINE. Keys are opened in the 32-bit view of
// the registry, the view a 32-bit program sees, whether this code runs as a
// 32-bit or a 64-bit program. What a value's data reads as, and the errors,
// are decided in registryvalue.h.
class TRegistry {
public:
    TRegistry();

    // Opens the key at `path` below the root key for reading; any key open
    // before is closed first. Returns whether the key could be opened; when it
    // could not, no key is open.
    bool OpenKeyReadOnly(const std::string& path);
    // Replaces `names` by the names of the open key's direct subkeys, in the
    // order the registry enumerates them; empty when no key is open.
    void GetKeyNames(std::vector<std::string>& names);
    // A string value (REG_SZ or REG_EXPAND_SZ, taken without expanding), up to
    // its first terminator. A missing value, or no open key, gives "".
    // A value of another kind raises "Invalid data type for '<name>'".
    std::string ReadString(const std::string& name);
    // A REG_DWORD value. A missing value, data longer than 4 bytes or no open
    // key raise "Failed to get data for '<name>'"; data of 4 bytes or fewer of
    // another kind raises "Invalid data type for '<name>'".
    int32_t ReadInteger(const std::string& name);
    // ReadInteger(name) != 0, with the same errors.
    bool ReadBool(const std::string& name);
    void CloseKey();

private:
    HKEY rootKey;
    RegistryKey currentKey;
};

} // namespace winlib
