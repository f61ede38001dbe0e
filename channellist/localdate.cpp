// Local date from GetLocalTime (Windows) or localtime_r.
#include "channellist/localdate.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <ctime>
#endif

namespace {

// A function-local static is constructed on first use, so a date can be set or asked for during
// static initialisation too.
std::optional<sLocalDate>& FixedDate()
{
    static std::optional<sLocalDate> date;
    return date;
}

} // namespace

void SetLocalDateForTests(std::optional<sLocalDate> date)
{
    FixedDate() = date;
}

sLocalDate GetLocalDate()
{
    if (FixedDate()) {
        return *FixedDate();
    }
#ifdef _WIN32
    SYSTEMTIME now;
    GetLocalTime(&now);
    return sLocalDate{now.wDay, now.wMonth, now.wYear};
#else
    std::time_t seconds = std::time(nullptr);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    // std::tm counts months from 0 and years from 1900: 9 and 110 become October 2010.
    return sLocalDate{static_cast<uint16_t>(parts.tm_mday), static_cast<uint16_t>(parts.tm_mon + 1),
                      static_cast<uint16_t>(parts.tm_year + 1900)};
#endif
}
