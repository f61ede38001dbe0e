/*
 * Holds one table that ties each format name to its kind and to the writer descriptor that kind
 * needs, and finds an entry by a linear search over the names.
 */
#include "cli/cliformats.h"

const std::vector<sCliFormat>& CliFormats()
{
    // Built on the first call and kept until the program ends, so the pointers FindCliFormat
    // returns into it stay valid. The descriptor a kind does not use is nullptr; csv and kaffeine
    // have neither.
    static const std::vector<sCliFormat> formats = {
        {"tpl", eFormatKind::TransponderList, &kCnoListFormat, nullptr, false},
        {"reg", eFormatKind::TransponderList, &kFireDtvListFormat, nullptr, false},
        {"ini", eFormatKind::TransponderList, &kDvbLogicListFormat, nullptr, false},
        {"csv", eFormatKind::ChannelTable, nullptr, nullptr, true},
        {kDvbv5ScanFormat.name, eFormatKind::TuningFile, nullptr, &kDvbv5ScanFormat, false},
        {kDvbv5ChannelFormat.name, eFormatKind::TuningFile, nullptr, &kDvbv5ChannelFormat, true},
        {kInitialTuningFormat.name, eFormatKind::TuningFile, nullptr, &kInitialTuningFormat, false},
        {"kaffeine", eFormatKind::KaffeineSection, nullptr, nullptr, false},
    };
    return formats;
}

const sCliFormat* FindCliFormat(const std::string& name)
{
    for (const sCliFormat& format : CliFormats()) {
        if (name == format.name) {
            return &format;
        }
    }
    return nullptr;
}
