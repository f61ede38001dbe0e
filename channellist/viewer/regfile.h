// A registry export of the Viewer's scan, as regedit writes it, read into a
// key tree (regfilekeys.h), so that the Viewer import (viewerimport.h) reads
// it as it reads the registry.
#pragma once

#include "channellist/bytesource.h"
#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/regfilekeys.h"
#include "channellist/viewer/regfilelines.h"
#include "channellist/viewer/textcodec.h"

#include <string>

// Why a registry file could not be read: the line (1 = the first; 0 when the
// fault lies in no line) and what is wrong there.
struct sRegFileError {
    int line = 0;
    std::string text;
};

struct sRegFileOptions {
    sTextCodec codec;
    eRegistryView view = eRegistryView::kEither;
};

// What the reader found out about a file it read.
struct sRegFileReport {
    // Text beyond ASCII was read as UTF-8 (the file is valid UTF-8, with or
    // without a byte order mark), not in the code page.
    bool readAsUtf8 = false;
    sViewChoice view;
};

// Reads a registry export from `source` into `keys`: the Viewer's keys
// (kViewerTvKey, kViewerRadioKey below HKEY_LOCAL_MACHINE), each channel key
// with its values, as a `reg import` of the file would leave them in the
// registry:
// - "Windows Registry Editor Version 5.00" in UTF-16LE with a byte order mark
//   (as regedit writes it), in UTF-16 of either byte order with or without
//   one, or in UTF-8 with or without one; a file without a
//   byte order mark is read in the codec's ANSI code page when a line holds
//   bytes that are no UTF-8 (and no line before it held UTF-8 beyond ASCII);
// - "REGEDIT4" in the codec's ANSI code page (the hex data of string kinds in
//   that code page too), unless it starts with UTF-8's byte order mark;
// - the registry's two views: keys under SOFTWARE\Wow6432Node\anysee (where
//   the 32-bit Viewer writes on 64-bit Windows) or under SOFTWARE\anysee, as
//   `options.view` chooses (regfilekeys.h);
// - names are matched without regard to case, as in the registry; channel
//   keys are listed in the registry's order (by upper-cased name), value
//   names handed on upper-cased;
// - string values arrive as the registry's A-functions give them (the
//   program's narrow text, textcodec.h), other kinds byte for byte.
// Returns false with `error` set when the file is malformed, cut off (its
// last line is a value without its line end) or holds a line longer than
// kMaxRegFileLineBytes (reading stops there); `keys` is then left untouched.
// The input is read as it comes, one line at a time: memory grows with what
// the file holds under the Viewer's keys, never with a line; time grows with
// the file's size, not its square.
bool ReadRegFile(cByteSource& source, const sRegFileOptions& options, cRegFileKeys& keys, sRegFileReport& report,
                 sRegFileError& error);

// The same, for a file in memory, with the chosen keys copied into `keys`
// (tests and fuzzing).
bool ReadRegFile(const std::string& fileBytes, const sTextCodec& codec, cMemoryKeySource& keys, sRegFileError& error);

// The Viewer's keys in a view, for a message, as
// "HKEY_LOCAL_MACHINE\SOFTWARE\anysee\anysee-T\CHANNEL_TV and ...\CHANNEL_RADIO";
// both views for kEither.
std::string ViewerKeysText(eRegistryView view);
