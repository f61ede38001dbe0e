// What the two tuning file readers share: their lines, numbers and the filling
// of the model, with the checks every entry passes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channellist/formats/fieldtable.h"
#include "channellist/formats/textscan.h"
#include "channellist/formats/tuningfilereader.h"

// One line of a file, without its line end (LF or CR LF).
struct sTextLine {
    int number; // 1 = the first
    std::string text;
};

// The file's lines; a UTF-8 byte order mark before the first is dropped.
std::vector<sTextLine> SplitLines(const std::string& bytes);

// The text without the blanks (spaces, tabs) around it.
std::string TrimBlanks(const std::string& text);

// A decimal number within [minimum, maximum] (NumberIn, but "-0" is 0 here); none otherwise.
std::optional<int64_t> ParseNumber(const std::string& text, int64_t minimum, int64_t maximum);

// The fields of a line between the separators ("a::b" gives "a", "", "b").
std::vector<std::string> SplitAt(const std::string& text, char separator);

// The number the text starts with, up to its first character that is no
// digit: a PID followed by more ("101+17=27", "102=deu,103"). None when the
// text starts with no digit or the number passes `maximum`.
std::optional<int64_t> LeadingNumber(const std::string& text, int64_t maximum);

// One entry read from a file.
struct sReadEntry {
    int line = 0; // where the entry starts
    bool cable = false;
    int32_t frequency = 0;
    uint8_t modulation = 0;
    int32_t symbolRate = 0;
    int32_t bandwidth = 0;
    std::optional<int64_t> networkId; // the file's, 0 to kMaxNetworkId
    sAntennaParameters antenna;       // of an antenna entry
    // A channel carried by the transponder.
    struct sChannel {
        std::string name; // UTF-8
        int32_t number = 0;
        bool radio = false;
        bool scrambled = false;
    };
    std::optional<sChannel> channel;
};

// Puts the entries into the list: the first fixes the air mode, an entry of
// the other one is left out with a warning; exact repeats of a transponder
// count once.
class cModelFiller {
public:
    cModelFiller(const sTuningReadOptions& options, cChannelList& list, std::vector<sTuningReadMessage>& warnings);

    void Add(const sReadEntry& entry);

private:
    const sTuningReadOptions& options;
    cChannelList& list;
    std::vector<sTuningReadMessage>& warnings;
};

// What a reader that fills the model entry by entry keeps while it reads:
// the read's options, the model, its warnings and error, and the filler.
// A format's reader class derives from it and takes its constructor.
struct sEntryReading {
    sEntryReading(const sReadOptions& options_, cChannelList& list_, std::vector<sReadMessage>& warnings_,
                  sReadMessage& error_)
        : options(options_),
          list(list_),
          warnings(warnings_),
          error(error_),
          filler(options_, list_, warnings_)
    {}

    // An error at that line (ReadFailed).
    bool Fail(int line, const std::string& text) { return ReadFailed(list, error, line, text); }

    const sReadOptions& options;
    cChannelList& list;
    std::vector<sReadMessage>& warnings;
    sReadMessage& error;
    cModelFiller filler;
};
