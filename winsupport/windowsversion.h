#pragma once
// Unit Windowsversion: the Windows version the program runs on and the
// user-interface font that looks native on it.

#include <cstdint>

// Windows Vista and later (major version 6 and higher).
bool IsVistaOrLaterVersion(uint32_t major, uint32_t minor);
// Windows XP and Server 2003 (5.1, 5.2; any 5.x but 5.0, which is Windows 2000).
bool IsXpOrServer2003Version(uint32_t major, uint32_t minor);
// "Segoe UI" from Vista on, "Tahoma" on XP and Server 2003, "MS Sans Serif"
// on Windows 2000, older systems and when the version is unknown (0.0).
const char* UiFontNameForVersion(uint32_t major, uint32_t minor);

#ifdef _WIN32
#include <windows.h>

// The running Windows version, asked once when the object is made.
class cWindowsVersion {
public:
    cWindowsVersion();

    bool IsVistaOrLater() const;
    bool IsXpOrServer2003() const;
    const char* GetUiFontName() const;

private:
    OSVERSIONINFOEXA versionInfo;
};
#endif
