// What kelvarro-cli says of a tuning file it reads (--dvbv5, --channels,
// --input): the source its files' headers name and the warnings of entries
// left out counted by kind. The names its networks get: networknames.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "channellist/formats/networknames.h"
#include "channellist/formats/tuningfilereader.h"
#include "winlib/ansitext.h"

// The source the headers name: the kind of file its format's row says, then
// its name: "dvbv5 file de-Kabel_BW", "initial-tuning file
// cable-riviere.initial", "dvbv5 file on standard input".
std::string TuningFileSource(const std::string& kind, const std::string& path, const sAnsiCodePage& codePage);

// The warnings of a read for the terminal, each what follows the file's
// name, at most `maxLines` of them: a kind met once as its own warning
// (", line 3: the entry ..."), a kind met more often counted (": 69 ATSC
// entries left out (lines 3 to 211)"), in the order the kinds first appear;
// the kinds beyond the last line counted together.
std::vector<std::string> CountedWarnings(const std::vector<sTuningReadMessage>& warnings, std::size_t maxLines = 4);
