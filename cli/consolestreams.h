// Which of the standard streams are Windows consoles, and how a text is
// handed to one. A console is written characters (WriteConsoleW), so that a
// name shows as it is whatever the console's code page (850 or 437 in a
// Western European or US cmd.exe, where the scan's texts are in 1252); a
// stream that is a file, a pipe or a device keeps its bytes.
#pragma once

#include <cstddef>
#include <string>

// What GetFileType says of a handle (FILE_TYPE_UNKNOWN, _DISK, _CHAR, _PIPE).
enum class eHandleFileType { Unknown, Disk, Character, Pipe };

// What the system says of a standard handle.
struct sStandardHandleFacts {
    bool present = false; // GetStdHandle gave a handle (not none, not INVALID_HANDLE_VALUE)
    eHandleFileType fileType = eHandleFileType::Unknown;
    bool consoleModeRead = false; // GetConsoleMode succeeded on it
};

// True for a console's screen buffer: a character device whose console mode
// can be read. NUL and a serial port are character devices without one; a
// pipe or a file never is one, whatever a terminal emulator behind a pipe
// shows.
bool IsConsole(const sStandardHandleFacts& handle);

// The length of the next piece of `text` from `at` for one console write: at
// most `maxUnits` UTF-16 units (old consoles refuse long writes), and never
// the first half of a surrogate pair at its end. At least one unit while
// text is left.
std::size_t ConsolePieceLength(const std::u16string& text, std::size_t at, std::size_t maxUnits);
