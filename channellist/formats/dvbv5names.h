// The names of the entries of a dvbv5 channel file. Players pick a channel by
// the name between its brackets, read by the dvbv5 library (dvbv5-zap,
// dvb-format-convert) or by GLib's key-file parser (GStreamer's DVB source),
// so every name written must read back as itself in both and be the only
// entry of that name.
#pragma once

#include <string>
#include <vector>

#include "channellist/channellist.h"
#include "winlib/ansitext.h"

// The names are text of the scan's ANSI code page, walked by character: the
// rules below touch single-byte characters only, never the second byte of a
// double-byte one (which may be '[' or ']'). The file is converted to UTF-8
// after it is written.
//
// The name of one channel's entry, before entries of one name are told apart:
// - '[' and ']' (which end or break the name) become '(' and ')', and ':'
//   (which ends the name in the zap lines dvb-format-convert makes of the
//   file) becomes '.';
// - CR, LF, tab and the other blanks among the control characters become a
//   blank, every other control character is dropped;
// - blanks before and after the name are dropped (the dvbv5 reader drops the
//   ones before);
// - a channel left without a name is named as the dvbv5 scanner names one:
//   its frequency in MHz and its number ("330.00MHz#5");
// - the word "channel" alone, in any case, which the dvbv5 reader takes for
//   "no name", gets the channel's number ("Channel #5").
std::string Dvbv5ChannelName(const cChannel& channel, const sAnsiCodePage& codePage);

// The names of a file's entries, in the given order: each channel's name, and
// where an earlier entry has that name (ASCII letters compared without regard
// to case) the first free one of "name (2)", "name (3)", ... that no channel
// of the file has as its own name.
std::vector<std::string> Dvbv5ChannelNames(const std::vector<const cChannel*>& channels, const sAnsiCodePage& codePage);
