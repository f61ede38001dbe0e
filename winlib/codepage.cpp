/*
 * Asks Windows for a code page's lead bytes and passes them to AnsiCodePageFromLeadBytes; a failed
 * query yields a value-initialised sAnsiCodePage.
 */
#include "winlib/codepage.h"

#include <windows.h>

namespace winlib {

sAnsiCodePage AnsiCodePageOf(unsigned codePage)
{
    CPINFO info{};
    if (GetCPInfo(codePage, &info) == 0) {
        return sAnsiCodePage{};
    }
    return AnsiCodePageFromLeadBytes(info.LeadByte, sizeof info.LeadByte);
}

sAnsiCodePage ActiveAnsiCodePage()
{
    return AnsiCodePageOf(CP_ACP);
}

} // namespace winlib
