// Texts the main window composes. The texts of
// the import and of the exports it shares with the command line are in
// channellist/scantexts.h, the names its save dialogs propose (DatedFileName)
// in channellist/formats/formattable.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "channellist/channellist.h"
#include "channellist/formats/windowformats.h"
#include "channellist/localdate.h"
#include "channellist/scantexts.h"
#include "winlib/ansitext.h"

// "Kabel Net (1234)": the network box's item for a network.
std::string NetworkItemText(const cNetwork& network);

// The import's summary: "2 Network(s) found (DVB-C)" (a file's: "... (DVB-C)
// in de-Kabel_BW", after `fileName`), an empty line, then one
// line per network ("1234: Kabel Net, 25 channel(s) on 6 transponder(s)");
// lines are separated by single carriage returns. A name of more than 200
// bytes shows its first 200 and "..." (whole characters of the ANSI code page
// `codePage`: one cut in two would take the full stop after it as its second
// byte).
std::string ImportSummary(const cChannelList& channelList, const sAnsiCodePage& codePage,
                          const std::string& fileName = std::string());

// The overwrite question for CNO's list file of that name.
std::string OverwriteQuestion(const std::string& listName);

// The text as a message box shows it: every word (a run of characters without
// blank or line break) of more than `longest` bytes keeps its first and last
// longest / 2 bytes with "..." between them, cut between characters of the
// ANSI code page `codePage` (a double-byte character, as wide as two
// single-byte ones, counts two). A message box widens to its longest word, so
// a network name or a path of hundreds of characters would otherwise make it
// wider than the screen. Only messages are shortened; files and the network
// box keep names whole.
constexpr std::size_t kLongestWordInMessage = 60;
std::string ShortenLongWords(const std::string& text, const sAnsiCodePage& codePage,
                             std::size_t longest = kLongestWordInMessage);
