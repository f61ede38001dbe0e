// The formats kelvarro-cli writes: the window's four and the tuning files of
// Linux DVB programs, by the names the command line gives them.
#pragma once

#include <string>
#include <vector>

#include "channellist/transponderlistwriter.h"
#include "channellist/tuningfilewriter.h"

enum class eFormatKind {
    TransponderList, // one network, as the window's ".TPL", ".reg" and ".ini" exports write it
    TuningFile,      // one network, for Linux DVB programs
    ChannelTable,    // the ".csv" table of every channel
    KaffeineSection, // one network as a section of Kaffeine's scan file
};

struct sCliFormat {
    const char* name;
    eFormatKind kind;
    const sListFormat* listFormat;     // TransponderList only
    const sTuningFormat* tuningFormat; // TuningFile only
    bool takesChannelFilter;           // --tv, --radio, --free
};

// Every format, in the order --help lists them.
const std::vector<sCliFormat>& CliFormats();

// The format of that name; nullptr when there is none.
const sCliFormat* FindCliFormat(const std::string& name);
