// Helpers of the channel list tests: temporary folders, whole-file reads,
// golden files, a fixed date and the small example network.
#pragma once

#include <optional>
#include <string>

#include "channellist/channellist.h"

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class cTempFolder {
public:
    cTempFolder();
    ~cTempFolder();
    cTempFolder(const cTempFolder&) = delete;
    cTempFolder& operator=(const cTempFolder&) = delete;

    const std::string& Path() const { return path; }
    // The path of a file in this folder.
    std::string File(const std::string& name) const;
    // Number of entries in the folder (to see that no temporary file stayed).
    unsigned EntryCount() const;

private:
    std::string path;
};

// The bytes of a file, or nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);
bool PathExists(const std::string& path);
// Sets or clears the read-only state (Windows attribute, POSIX write bits).
void SetReadOnly(const std::string& path, bool readOnly);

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
