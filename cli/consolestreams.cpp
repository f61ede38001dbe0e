/*
 * Decides from plain values, without calling the system, whether a handle is a console and where a
 * long text is cut.
 */
#include "cli/consolestreams.h"

bool IsConsole(const sStandardHandleFacts& handle)
{
    return handle.present && handle.fileType == eHandleFileType::Character && handle.consoleModeRead;
}

std::size_t ConsolePieceLength(const std::u16string& text, std::size_t at, std::size_t maxUnits)
{
    if (at >= text.size()) {
        return 0;
    }
    const std::size_t left = text.size() - at;
    if (left <= maxUnits) {
        return left;
    }
    // Gives 1 even for a limit of 0, so a loop over the pieces moves on.
    if (maxUnits < 2) {
        return 1;
    }
    // With a limit of 4 and 0xD83D as the fourth unit, the piece is 3 long and the pair opens the
    // next one.
    const char16_t last = text[at + maxUnits - 1];
    const bool highSurrogate = last >= 0xD800 && last <= 0xDBFF;
    return highSurrogate ? maxUnits - 1 : maxUnits;
}
