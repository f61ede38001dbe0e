// The ANSI code page Windows runs this program's texts in (Windows only).
#pragma once

#include "winlib/ansitext.h"

namespace winlib {

// The lead bytes of the code page numbered `codePage` (CP_ACP: the active
// one); a code page Windows does not know counts as single-byte.
sAnsiCodePage AnsiCodePageOf(unsigned codePage);
// The system's active ANSI code page; read once at start and handed down.
sAnsiCodePage ActiveAnsiCodePage();

} // namespace winlib
