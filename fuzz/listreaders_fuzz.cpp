// Fuzz target: any bytes as a file of one of the window's formats (the first
// byte chooses ".TPL", FireDTV ".reg", DVBLogic ".ini" or ".csv"): a refusal
// with a line of the file and no model, or a model whose file, read again,
// gives a model that writes the very same file.
#include <algorithm>
#include <cstdint>
#include <string>

#include "channellist/formats/inputformats.h"
#include "channellist/formats/windowformats.h"
#include "fuzz/fuzzcheck.h"

namespace {

bool Read(const sExportFormat& format, const std::string& bytes, cChannelList& list, sReadMessage& error)
{
    std::vector<sReadMessage> warnings;
    sReadOptions options;
    options.networkName = "Fuzz";
    return ReaderOf(format.name)(bytes, options, list, warnings, error);
}

// The format's file of the list (its one network, or the whole table); nothing when it refuses it.
std::optional<std::string> Written(const sExportFormat& format, cChannelList& list)
{
    sExportSettings settings;
    settings.version = "1.00";
    settings.date = sLocalDate{4, 10, 2010};
    settings.path = "/fuzz/5999.ini";
    cNetwork* network = format.scope == eFileScope::Scan ? nullptr : list.GetNetwork(0);
    return ExportContent(format, list, network, settings).content;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const sExportFormat& format = WindowFormats()[data[0] % WindowFormats().size()];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    cChannelList list;
    sReadMessage error;
    if (!Read(format, bytes, list, error)) {
        const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        FUZZ_CHECK(error.line >= 1 && error.line <= lines, "a refusal names a line of the file");
        FUZZ_CHECK(!error.text.empty(), "a refusal says why");
        FUZZ_CHECK(list.GetNetworkCount() == 0 && list.GetChannelCount() == 0, "a refusal leaves no model");
        return 0;
    }
    FUZZ_CHECK(format.scope == eFileScope::Scan || list.GetNetworkCount() <= 1, "a list holds one network");
    if (list.GetNetworkCount() == 0) {
        return 0;
    }
    const std::optional<std::string> first = Written(format, list);
    if (!first) {
        return 0; // a scan the format refuses (a FireDTV list of more than 150 transponders)
    }
    cChannelList back;
    FUZZ_CHECK(Read(format, *first, back, error), "the file written is read again");
    const std::optional<std::string> again = Written(format, back);
    FUZZ_CHECK(again && *again == *first, "the file read again is written the same");
    return 0;
}
