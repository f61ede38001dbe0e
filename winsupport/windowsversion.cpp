/*
 * Sorts a Windows version into Vista or later, XP or Server 2003, or older, and picks the font
 * from that. The free functions work on plain numbers and build on any system; the class, built
 * only for Windows, passes them the numbers its constructor obtained.
 */
#include "winsupport/windowsversion.h"

bool IsVistaOrLaterVersion(uint32_t major, uint32_t /*minor*/)
{
    return major >= 6;
}

bool IsXpOrServer2003Version(uint32_t major, uint32_t minor)
{
    return major == 5 && minor != 0;
}

const char* UiFontNameForVersion(uint32_t major, uint32_t minor)
{
    if (IsVistaOrLaterVersion(major, minor)) {
        return "Segoe UI";
    }
    if (IsXpOrServer2003Version(major, minor)) {
        return "Tahoma";
    }
    return "MS Sans Serif";
}

#ifdef _WIN32

#include <cstring>

cWindowsVersion::cWindowsVersion()
{
    std::memset(&versionInfo, 0, sizeof(versionInfo));
    // GetVersionExA fails unless the size is set, so this must follow the zeroing.
    versionInfo.dwOSVersionInfoSize = sizeof(versionInfo);
    // A failed query leaves the record zero: the oldest font is then chosen.
    GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&versionInfo));
}

bool cWindowsVersion::IsVistaOrLater() const
{
    return IsVistaOrLaterVersion(versionInfo.dwMajorVersion, versionInfo.dwMinorVersion);
}

bool cWindowsVersion::IsXpOrServer2003() const
{
    return IsXpOrServer2003Version(versionInfo.dwMajorVersion, versionInfo.dwMinorVersion);
}

const char* cWindowsVersion::GetUiFontName() const
{
    return UiFontNameForVersion(versionInfo.dwMajorVersion, versionInfo.dwMinorVersion);
}

#endif
