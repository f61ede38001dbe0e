// A file dropped on the main window read into a scan by its content, in any
// format kelvarro-cli's --input reads but the Viewer's registry export (the
// window reads the Viewer's scan from the registry), its networks named
// after the file where it names none.
#pragma once

#include <string>

#include "channellist/channellist.h"
#include "winlib/ansitext.h"

// Reads the file at `path` (ANSI, the system's code page) into the empty
// list `scan`. False with `refusal` set, the error box's text naming the
// file and what it is, when it cannot; `scan` is then empty.
bool ReadScanFile(const std::string& path, const sAnsiCodePage& codePage, cChannelList& scan, std::string& refusal);
