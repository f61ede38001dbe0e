// What kelvarro-cli says of a tuning file it reads (--dvbv5, --channels): the
// name its networks get, the source its files' headers name, the warnings
// of entries left out counted by kind, and whether its bytes are text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "channellist/formats/tuningfilereader.h"
#include "winlib/ansitext.h"

// The network name a file stands for, as the collection names its files:
// its base name without a letters-only extension (".initial", ".conf"; the
// satellite files' "-19.2E" is no extension) and without the collection's
// country prefix, blanks for '_'. Empty for a name that says nothing of the
// network ("channels.conf", "scanfile.dvb", "dvb_channel.conf").
std::string NetworkNameOfFile(const std::string& path, const sAnsiCodePage& codePage);

// The name given to networks whose file names none (NetworkNameOfFile gave
// nothing): "Network 1001". Standard input's networks are "standard input".
std::string NetworkNameOfId(int32_t networkId);
constexpr const char* kStandardInputNetworkName = "standard input";

// The source the headers name: "dvbv5 file de-Kabel_BW", "initial-tuning
// file cable-riviere.initial", "dvbv5 file on standard input".
std::string TuningFileSource(bool dvbv5, const std::string& path, const sAnsiCodePage& codePage);

// The warnings of a read for the terminal, each what follows the file's
// name, at most `maxLines` of them: a kind met once as its own warning
// (", line 3: the entry ..."), a kind met more often counted (": 69 ATSC
// entries left out (lines 3 to 211)"), in the order the kinds first appear;
// the kinds beyond the last line counted together.
std::vector<std::string> CountedWarnings(const std::vector<sTuningReadMessage>& warnings, std::size_t maxLines = 4);

// Where bytes show the file is no text: the offset of its first NUL or other
// control character that no text file holds (tab, line ends, form feed and
// Ctrl-Z are text); none for text.
std::optional<std::size_t> NotTextAt(const std::string& bytes);
