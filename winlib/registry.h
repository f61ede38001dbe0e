// Read-only access to the Windows registry below HKEY_LOCAL_MACHINE.
//
// TRegistry is the reader the program uses: it opens one key at a time by its
// path below the root key, lists the key's subkeys and reads its values,
// raising RegistryError when a value cannot be read as the kind asked for.
// What a value's data reads as, and the errors, are decided in
// registryvalue.h. Target winlib_registry: no window code.
#pragma once

#include "winlib/handles.h"
#include "winlib/registryvalue.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace winlib {

// Registry reader on HKEY_LOCAL_MACHINE. Keys are opened in the 32-bit view of
// the registry, the view a 32-bit program sees, whether this code runs as a
// 32-bit or a 64-bit program.
class TRegistry {
public:
    TRegistry();

    // Opens the key at `path` below the root key for reading; any key open
    // before is closed first. Returns whether the key could be opened; when it
    // could not, no key is open.
    // A subkey of the key last listed with GetKeyNames is opened from that
    // key's handle, which the reader keeps until it lists another key or ends:
    // one open instead of one per path step (Wine opens a path of the 32-bit
    // view step by step), and without asking for the view again: the listed
    // key's handle is in that view already, and nothing below it is
    // redirected (under Wine an open that asks for the 32-bit view costs
    // more work per key: bench/import_bench.cpp). Should that fail (the
    // listed key was deleted), the path is opened from the root, so the
    // outcome is that of opening the path from the root; only a listed key
    // renamed meanwhile would still be read.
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
    // The named value of the open key, read with one call into valueBuffer
    // (valid until the next read). A value whose data does not fit is fetched
    // whole when `wholeData` is set and reads as not found otherwise.
    RegistryValueView QueryValue(const std::string& name, bool wholeData);

    // Whether an open asks for the 32-bit view, or stays in the view of the
    // parent's handle.
    enum class eView { Ask, OfParent };
    // Opens `path` below `parent`; null when it cannot be opened.
    static HKEY OpenBelow(HKEY parent, const std::string& path, eView view);

    HKEY rootKey;
    RegistryKeyHandle currentKey;
    std::string currentPath;
    // The key last listed with GetKeyNames and its path; its subkeys are
    // opened from it.
    RegistryKeyHandle listedKey;
    std::string listedPath;
    std::vector<BYTE> valueBuffer;
};

} // namespace winlib
