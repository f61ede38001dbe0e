// Writes what cWindowsVersion finds to the file named on the command line:
// "<major>.<minor>|<font>|<vista or later>|<xp or server 2003>". The tests run
// it with the Windows version that Wine reports for this program set to
// 2000, XP or 7.
#include <cstdio>

#include "winsupport/windowsversion.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        return 2;
    }
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info)) {
        return 3;
    }
    const cWindowsVersion version;
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        return 4;
    }
    std::fprintf(out, "%lu.%lu|%s|%d|%d", static_cast<unsigned long>(info.dwMajorVersion),
                 static_cast<unsigned long>(info.dwMinorVersion), version.GetUiFontName(),
                 version.IsVistaOrLater() ? 1 : 0, version.IsXpOrServer2003() ? 1 : 0);
    return std::fclose(out) == 0 ? 0 : 5;
}
