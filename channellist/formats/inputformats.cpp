/*
 * Ties each format's name to its reader and its command-line wording in one table, which the
 * look-ups and the list of names for messages all walk, so a new row reaches them without further
 * edits. The Viewer's export is the exception: the message names it, but no look-up finds it.
 */
#include "channellist/formats/inputformats.h"

#include "channellist/formats/csvwriter.h"
#include "channellist/formats/kaffeinescanfile.h"
#include "channellist/formats/textscan.h"
#include "channellist/formats/transponderlistwriter.h"
#include "channellist/formats/vdr.h"
#include "channellist/formats/zap.h"

const std::vector<sInputFormat>& InputFormats()
{
    // Built on the first call and never changed after, so the row pointers FindInputFormat returns
    // stay valid. Rows that end before the last field keep namesNetworks false.
    static const std::vector<sInputFormat> formats = {
        // The window's formats: the network named in the list's header, else after the file.
        {"tpl", ReadCnoTransponderList, nullptr, "a CNO transponder list (.TPL)", "CNO transponder list"},
        {"reg", ReadFireDtvTransponderList, nullptr, "a FireDTV transponder list (.reg)", "FireDTV list"},
        {"ini", ReadDvbLogicTransponderList, nullptr, "a DVBLogic transponder list (.ini)", "DVBLogic list"},
        {"csv", ReadCsvChannelTable, nullptr, "a channel table (.csv)", "channel table"},
        {"dvbv5", ReadDvbv5File, "--dvbv5", "a dvbv5 file", "dvbv5 file"},
        {"dvbv5-channels", ReadDvbv5File, "--dvbv5", "a dvbv5 file", "dvbv5 file"},
        {"channels", ReadInitialTuningFile, "--channels", "initial-tuning lines", "initial-tuning file"},
        {"kaffeine", ReadKaffeineScanFile, nullptr, "a Kaffeine scan file", "Kaffeine scan file", true},
        // VDR's group lines name the networks.
        {"vdr", ReadVdrFile, nullptr, "VDR's channels.conf", "VDR channels.conf", true},
        {"zap", ReadZapFile, nullptr, "zap lines", "zap file"},
    };
    return formats;
}

const sInputFormat* FindInputFormat(const std::string& name)
{
    for (const sInputFormat& format : InputFormats()) {
        if (SameWord(name, format.name)) {
            return &format;
        }
    }
    return nullptr;
}

std::string InputFormatNames()
{
    const std::vector<sInputFormat>& formats = InputFormats();
    std::string text = kViewerExportFormat;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        // With ten rows, i = 0 to 8 put ", " before the name and i = 9 puts " and ": "viewer, tpl,
        // ... vdr and zap".
        text += (i + 1 == formats.size() ? " and " : ", ") + std::string(formats[i].name);
    }
    return text;
}

// Callers must check for nullptr before calling the result: "viewer" gives it too, having no row.
FormatReader ReaderOf(const std::string& name)
{
    const sInputFormat* row = FindInputFormat(name);
    return row != nullptr ? row->read : nullptr;
}
