// Helpers of the channel list tests: golden files, a fixed date and the small
// example network.
#pragma once

#include <string>

#include "channellist/channellist.h"
#include "testing/support/files.h"
#include "testing/support/tempfolder.h"

// Temporary folders and whole-file reads and writes come from the test support
// of the whole tree.
using cTempFolder = testsupport::TempFolder;
using testsupport::PathExists;
using testsupport::ReadWholeFile;
using testsupport::SetReadOnly;
using testsupport::WriteWholeFile;

// A golden file of testdata/, with the credit line of this build put in
// place of "@KELVARRO_CREDIT_LINE@".
std::string ReadGolden(const std::string& name);

// Fixes the local date at 4 October 2010 for the life of the object.
class cFixedDate {
public:
    cFixedDate();
    ~cFixedDate();
};

// Network 1234 "Example": Alpha (1, TV, FTA) and Beta (2, TV, encrypted) on
// 362 MHz, Gamma (3, radio, FTA) on 370 MHz; 64QAM, 6900 kS/s, 8 MHz.
void AddExampleChannels(cChannelList& list);

// Adds a channel with the settings of the example network (64QAM, 6900 kS/s, 8 MHz, DVB-C).
void AddCableChannel(cChannelList& list, int32_t networkId, int32_t frequency, int32_t channelNumber,
                     const std::string& name = "Channel", bool scrambled = false, bool radio = false);

// The file content after the line that ends with the given text (CR LF included).
std::string After(const std::string& content, const std::string& line);
