// The names of the files that --output-dir writes, as the dtv-scan-tables
// collection names its files (tvheadend finds a network's file by them), and
// the names of Kaffeine's sections, which follow the same rule.
#pragma once

#include <cstdint>
#include <string>

#include "winlib/ansitext.h"

// A network's name as part of a file name: blanks as '_'; '/', '\', ':',
// '*', '?', '"', '<', '>', '|', '[', ']' and control characters left out
// (no folder, no name Windows refuses, nothing that ends a section's name);
// full stops at the end left out (Windows drops them). Empty when nothing is
// left. The name is read by character of its code page: the second byte of
// a double-byte character is never taken for one of those characters.
std::string FileNamePart(const std::string& name, const sAnsiCodePage& codePage);

// "dvb-c/<cc>-<Name>" (cable) or "dvb-t/<cc>-<Name>" (antenna): the file of a
// network in the collection's tree and the name of its Kaffeine section. A
// network without a usable name is named by its id ("dvb-c/xx-1234"); with
// `addId` (two networks of one name in a run) the id follows the name
// ("dvb-c/xx-Kabel_Net-1234").
std::string CollectionName(bool cable, const std::string& country, const std::string& networkName, int32_t networkId,
                           bool addId, const sAnsiCodePage& codePage);

// "<Name>-<id>.<ext>" for the formats outside the collection's tree; "<id>.<ext>"
// for a network without a usable name. The extension comes without its dot.
std::string NetworkFileName(const std::string& networkName, int32_t networkId, const std::string& extension,
                            const sAnsiCodePage& codePage);

// Equal names with ASCII letters compared without case, as file systems that
// ignore case compare file names.
bool SameNameIgnoringCase(const std::string& a, const std::string& b);
