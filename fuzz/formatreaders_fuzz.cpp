// Fuzz target of every reader of the table of formats: the input's first
// byte chooses the row (an index into the rows with a reader and a writer,
// in the table's order), the rest is a file of that format. Any bytes give
// either a refusal or a model; written in the row's format, that model is
// read again, and the file written from what came back, read and written
// once more, is its own bytes. A row that gets a reader is fuzzed here with
// no target of its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/formatrows.h"
#include "fuzz/fuzzcheck.h"

namespace {

// The row's reader; nullptr for a refusal (which must leave the list empty).
std::unique_ptr<cChannelList> Read(const sExportFormat& format, const std::string& bytes, bool mustRead)
{
    auto list = std::make_unique<cChannelList>();
    std::vector<sReadMessage> warnings;
    sReadMessage error;
    if (!ReaderOf(format.name)(bytes, sReadOptions(), *list, warnings, error)) {
        FUZZ_CHECK(!mustRead, "a file the row wrote is read");
        FUZZ_CHECK(list->GetNetworkCount() == 0 && list->GetChannelCount() == 0, "a refusal leaves the list empty");
        FUZZ_CHECK(error.line >= 0 && !error.text.empty(), "a refusal says why");
        return nullptr;
    }
    return list;
}

// The row's file of the list's network `index` (the whole scan for a format
// of the scan); nothing when the row refuses it.
std::optional<std::string> Write(const sExportFormat& format, cChannelList& list, unsigned index)
{
    sExportSettings settings;
    settings.version = "1.00";
    settings.date = sLocalDate{4, 10, 2010};
    settings.sectionName = "dvb-c/xx-Fuzz";
    cNetwork* network = format.scope == eFileScope::Scan ? nullptr : list.GetNetwork(index);
    if (ExportRefusal(format, list, network)) {
        return std::nullopt;
    }
    return ExportContent(format, list, network, settings).content;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<const sExportFormat*> rows = FuzzedFormatRows();
    if (size == 0 || rows.empty()) {
        return 0;
    }
    const sExportFormat& format = *rows[data[0] % rows.size()];
    const std::unique_ptr<cChannelList> list =
        Read(format, std::string(reinterpret_cast<const char*>(data) + 1, size - 1), false);
    if (!list) {
        return 0;
    }
    const unsigned files = format.scope == eFileScope::Scan ? 1 : list->GetNetworkCount();
    for (unsigned n = 0; n < files; ++n) {
        const std::optional<std::string> first = Write(format, *list, n);
        if (!first) {
            continue;
        }
        const std::unique_ptr<cChannelList> back = Read(format, *first, true);
        if (back->GetNetworkCount() == 0) {
            continue; // a file of no entry (a channel file of a network of transponders alone)
        }
        const std::optional<std::string> second = Write(format, *back, 0);
        FUZZ_CHECK(second.has_value(), "a file the row wrote, read, is written again");
        const std::unique_ptr<cChannelList> twice = Read(format, *second, true);
        FUZZ_CHECK(twice->GetNetworkCount() == back->GetNetworkCount(), "the networks come back");
        FUZZ_CHECK(Write(format, *twice, 0) == second, "a file the row wrote, read and written, is itself");
    }
    return 0;
}
