// What every reader of a format's files takes and gives: the options of a
// read, its warnings and its error. A format's row in the table of the
// formats read (inputformats.h) points at its reader, so that a program reads
// any format that has one through the same call.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "channellist/channellist.h"

struct sReadOptions {
    // Every network's name; empty leaves the model's default.
    std::string networkName;
    // Every entry's network; none: the entry's NETWORK_ID, else 0.
    std::optional<int32_t> networkId;
    // Turns a channel name (UTF-8, as the files hold text) into the model's
    // text; none keeps the bytes as they are.
    std::function<std::string(const std::string& utf8)> nameFromUtf8;
};

// A warning or the error of a read: the line (1 = the first) and the text.
struct sReadMessage {
    int line = 0;
    std::string text;
    // A warning's kind, for a count of many: what it leaves out, in the
    // plural ("ATSC entries", "lines of kind S").
    std::string kind;
};

// Reads `bytes` into the empty list `list`. False with `error` set when the
// file cannot be read as a whole; the list is then empty again. Entries left
// out are listed in `warnings`.
using FormatReader = bool (*)(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                              std::vector<sReadMessage>& warnings, sReadMessage& error);

// A failed read: empties the list, sets the error, returns false.
inline bool ReadFailed(cChannelList& list, sReadMessage& error, int line, const std::string& text)
{
    list.Clear();
    error = {line, text, std::string()};
    return false;
}
