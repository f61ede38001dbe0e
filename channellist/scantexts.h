// The texts the program tells the user about an import and an export, shared
// by the window and the command line. Lines are separated by single carriage
// returns, as message boxes take them.
#pragma once

#include <string>

#include "channellist/channellist.h"

// Titles of the import's messages.
extern const char* const kImportFailedTitle;     // "Import failed"
extern const char* const kImportSuccessfulTitle; // "Import successful"

// The import found no channel.
extern const char* const kNoScanText;
// The scan is an antenna (DVB-T) scan: no transponder list can be made of it.
extern const char* const kAntennaScanText;
// The source the transponder lists name in their header.
extern const char* const kListSourceText; // "Anysee viewer"
// The name the ".ini" export proposes (the list names itself after its file).
extern const char* const kDvbLogicProposedName; // "5999"
// A transponder list was written.
extern const char* const kWrittenText;

// "The file could not be written:", a carriage return and the path.
std::string WriteFailedText(const std::string& path);

// Why a network with that many transport streams gives no FireDTV file.
std::string TooManyTranspondersText(const std::string& networkName, unsigned transportStreamCount);
