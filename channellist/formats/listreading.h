// What the readers of the window's four formats (".TPL", ".reg", ".ini",
// ".csv") share: their lines, numbers, the header block and channel comment
// lines the writers put in, and the filling of the model. Their names are
// the 8-bit text of the scan's ANSI code page and are kept as they stand; a
// file that begins with a UTF-8 byte order mark (as an editor may save a
// list) has its names turned by sReadOptions::nameFromUtf8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "channellist/channellist.h"
#include "channellist/formats/formatreader.h"
#include "channellist/formats/textoutput.h"
#include "channellist/formats/textscan.h"

// "the frequency \"x\" is not a number from 0 to 4294967" (the range within
// the 32 bits' signed and unsigned ones)
std::string NotANumber(const char* what, std::string_view text, int64_t minimum, int64_t maximum);

// The model's value of a quotient a writer printed unsigned (the 32 bits of
// the value read as unsigned): `quotient` times `unit`, wrapped into the
// model's signed 32 bits, so that writing it again prints the same digits.
int32_t FromUnsigned(int64_t quotient, int64_t unit);
// The largest quotient FromUnsigned takes for that unit.
int64_t MaxUnsignedQuotient(int64_t unit);

// "16QAM" to "256QAM" (any case) as the codes 2 to 6; none for another word.
std::optional<uint8_t> ModulationCode(std::string_view name);

// Where a read stands: the model it fills and what the format keeps
// between lines. The network's name and id are the header block's (the
// ".ini"'s "2=" line), which stands above the entries.
struct sListReading {
    cChannelList* list = nullptr;
    const sReadOptions* options = nullptr;
    bool utf8 = false; // the names are UTF-8 (nameFromUtf8 turns them)
    std::optional<std::string> networkName;
    std::optional<int64_t> networkId;   // 0 to kMaxNetworkId
    cTransportStream* stream = nullptr; // the last entry's, which takes the channel comments below it
    // A ".TPL"'s settings in force, as its writer keeps them (all start at 0).
    uint8_t modulation = 0;
    int32_t symbolRate = 0;
    int32_t bandwidth = 0;
    int64_t frequencyUnit = 1000;
    int64_t symbolRateUnit = 1000;
    int part = 0; // the format's own: its section, key or header line

    // A name of the file as the model keeps it.
    std::string Name(const std::string& name) const;
    // Adds a transponder of a cable scan to the list's one network, which
    // the first names and numbers (the options' id before the file's, the
    // file's name before the options').
    void AddTransponder(int32_t frequency, uint8_t modulation, int32_t symbolRate, int32_t bandwidth);
};

// A format's own lines (every line but the blank ones and the comments);
// false with `problem` set when the line cannot be read.
using ListLineReader = bool (*)(std::string_view text, sListReading& reading, std::string& problem);

// Reads a transponder list of one network into the empty model: its lines,
// trimmed, go to `readLine`; its comment lines (after `commentPrefix`) give
// the header block's network name and id and the channels of the
// transponder above them, other comments are passed over. False with
// `error` set at the line that cannot be read.
bool ReadTransponderLines(const std::string& bytes, const char* commentPrefix, ListLineReader readLine,
                          const sReadOptions& options, cChannelList& list, std::vector<sReadMessage>& warnings,
                          sReadMessage& error);
