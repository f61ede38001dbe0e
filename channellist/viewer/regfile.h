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
// channel key with its values. Both of regedit's formats are read:
// "Windows Registry Editor Version 5.00" in UTF-16LE with a byte order mark,
// and "REGEDIT4" in the codec's ANSI code page. Keys under
// SOFTWARE\Wow6432Node\anysee (an export from 64-bit Windows, where the
// 32-bit program's view lies) are read as SOFTWARE\anysee, and are then the
// only ones read. String values are handed on as the registry's A-functions
// give them (the program's narrow text), value names upper-cased (the
// registry matches them without regard to case). Returns false with `error`
// set when the file is malformed; `keys` is then left untouched.
bool ReadRegFile(const std::string& fileBytes, const sTextCodec& codec, cMemoryKeySource& keys, sRegFileError& error);
