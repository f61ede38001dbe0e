#include "fuzz/exportcheck.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "channellist/tests/csvreader.h"
#include "fuzz/expectedfiles.h"
#include "fuzz/fuzzcheck.h"

namespace {

constexpr unsigned kNetworksWritten = 8;

std::string ReadFile(const std::string& path)
{
    // Opening at the end makes tellg give the size. A file that cannot be opened gives -1, which
    // the maximum turns into 0, so it reads as empty content.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    std::string content(static_cast<std::size_t>(std::max<std::streamoff>(file.tellg(), 0)), '\0');
    file.seekg(0);
    file.read(&content[0], static_cast<std::streamsize>(content.size()));
    return content;
}

bool Exists(const std::string& path)
{
    return static_cast<bool>(std::ifstream(path));
}

// The line of `text` that holds byte `at`, cut for the report.
std::string LineAround(const std::string& text, std::size_t at)
{
    // On the first line rfind finds no line feed and returns npos, and adding 1 wraps that to 0,
    // the start of the text.
    const std::size_t start = at >= text.size() ? text.size() : text.rfind('\n', at) + 1;
    const std::size_t end = std::min(text.find('\n', start), text.size());
    return text.substr(start, std::min<std::size_t>(end - start, 200));
}

// The file's bytes against the expected ones; on a difference, names the
// first differing line of both.
void CheckBytes(const std::string& path, const std::string& expected, const char* what)
{
    const std::string written = ReadFile(path);
    if (written == expected) {
        return;
    }
    const auto difference = std::mismatch(written.begin(), written.end(), expected.begin(), expected.end());
    const std::size_t at = static_cast<std::size_t>(difference.first - written.begin());
    const long line = static_cast<long>(std::count(written.begin(), difference.first, '\n')) + 1;
    std::fprintf(stderr, "%s, line %ld:\n  written:  \"%s\"\n  expected: \"%s\"\n", what, line,
                 LineAround(written, at).c_str(), LineAround(expected, at).c_str());
    FUZZ_CHECK(false, what);
}

void CheckCsvReadsBack(const std::string& content, const std::vector<sScriptChannel>& added)
{
    std::string error;
    const auto records = ReadCsv(content, &error);
    FUZZ_CHECK(records.has_value(), ("the CSV file breaks RFC 4180: " + error).c_str());
    // The extra record is the header row, which the loop below skips by starting at 1.
    FUZZ_CHECK(records->size() == added.size() + 1, "CSV: not one row per channel");
    std::vector<std::string> names;
    for (std::size_t i = 1; i < records->size(); ++i) {
        FUZZ_CHECK((*records)[i].size() == 6, "CSV: a row of other than six fields");
        names.push_back((*records)[i][2]);
    }
    std::vector<std::string> addedNames;
    for (const sScriptChannel& c : added) {
        addedNames.push_back(c.serviceName);
    }
    // Sorting both sides makes the row order irrelevant here, while a name added twice must still
    // appear twice.
    std::sort(names.begin(), names.end());
    std::sort(addedNames.begin(), addedNames.end());
    FUZZ_CHECK(names == addedNames, "CSV: the names do not read back as they were added");
}

} // namespace

void CheckExports(cChannelList& list, const std::vector<sScriptChannel>& added, const cFuzzFolder& folder,
                  const std::string& fileName)
{
    std::vector<sExpectedNetwork> networks = GroupChannels(added);
    FUZZ_CHECK(list.GetNetworkCount() == networks.size(), "not one network per network id");

    const std::string tpl = folder.File(fileName + ".TPL");
    const std::string reg = folder.File(fileName + ".reg");
    const std::string ini = folder.File(fileName + ".ini");
    for (unsigned n = 0; n < networks.size(); ++n) {
        if (n >= kNetworksWritten && n + 1 != networks.size()) {
            continue;
        }
        sExpectedNetwork& expected = networks[n];
        cNetwork& network = *list.GetNetwork(n);
        FUZZ_CHECK(network.GetNetworkId() == expected.networkId, "the networks are not in order of first appearance");
        FUZZ_CHECK(network.GetName() == expected.name, "a network's name is not its last non-empty one");
        // The caller's name and id go into the files; the main window passes the network's own.
        const std::string& name = expected.name;
        const int32_t id = expected.networkId;

        FUZZ_CHECK(network.WriteCnoTransponderList(tpl, "Anysee viewer", "1.00", name, id), ".TPL not written");
        CheckBytes(tpl, ExpectedCnoList(expected), ".TPL differs from the expected list");

        std::remove(reg.c_str());
        if (expected.streams.size() <= 150) {
            FUZZ_CHECK(network.WriteFireDtvRegFile(reg, "Anysee viewer", "1.00", name, id), ".reg not written");
            CheckBytes(reg, ExpectedFireDtvList(expected), ".reg differs from the expected list");
        } else {
            FUZZ_CHECK(!network.WriteFireDtvRegFile(reg, "Anysee viewer", "1.00", name, id),
                       ".reg: a network of more than 150 transport streams written");
            FUZZ_CHECK(!Exists(reg), ".reg: a file of more than 150 transport streams was left");
        }

        FUZZ_CHECK(network.WriteDvbLogicIni(ini, "Anysee viewer", "1.00", name, id, sAnsiCodePage{}),
                   ".ini not written");
        // The file's name without its extension: the name given, whatever dots it holds.
        CheckBytes(ini, ExpectedDvbLogicList(expected, fileName), ".ini differs from the expected list");
    }

    const std::string csv = folder.File(fileName + ".csv");
    FUZZ_CHECK(list.WriteCsvFile(csv), ".csv not written");
    const std::string expectedCsv = ExpectedCsv(added);
    CheckBytes(csv, expectedCsv, ".csv differs from the expected table");
    // The file holds these bytes: they must read back as the channels' names.
    CheckCsvReadsBack(expectedCsv, added);

    // Each run begins with an empty folder: the file names come from the
    // input, and files left by earlier runs would pile up in their thousands
    // (every write of the file output looks through the folder for what dead
    // runs left) and make a run depend on the runs before it.
    for (const std::string& path : {tpl, reg, ini, csv}) {
        std::remove(path.c_str());
    }
}
