// A registry export of the Viewer's scan, as regedit writes it, read into an
// in-memory key tree, so that the Viewer import (viewerimport.h) reads it as
// it reads the registry.
#pragma once

#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/textcodec.h"

#include <string>

// Why a registry file could not be read: the line (1 = the first; 0 when the
// fault lies in no line) and what is wrong there.
struct sRegFileError {
    int line = 0;
    std::string text;
};

// Reads a registry export into `keys`: the Viewer's keys at the paths the
// import opens (kViewerTvKey, kViewerRadioKey below HKEY_LOCAL_MACHINE), each
// channel key with its values, as a `reg import` of the file would leave
// them in the registry:
// - both of regedit's formats: "Windows Registry Editor Version 5.00" in
//   UTF-16LE with a byte order mark, and "REGEDIT4" in the codec's ANSI code
//   page (the hex data of string kinds in that code page too);
// - keys under SOFTWARE\Wow6432Node\anysee (an export from 64-bit Windows,
//   where the 32-bit program's view lies) are read as SOFTWARE\anysee, and
//   are then the only ones read;
// - names are matched without regard to case, as in the registry; channel
//   keys are listed in the registry's order (by upper-cased name), value
//   names handed on upper-cased;
// - string values arrive as the registry's A-functions give them (the
//   program's narrow text, textcodec.h), other kinds byte for byte.
// Returns false with `error` set when the file is malformed; `keys` is then
// left untouched. Time and memory grow with the file's size, not its square.
bool ReadRegFile(const std::string& fileBytes, const sTextCodec& codec, cMemoryKeySource& keys, sRegFileError& error);
