// Reads a whole Kaffeine scan file: each "[dvb-c/<cc>-<Name>]" or
// "[dvb-t/...]" section a network of its initial-tuning lines, named as the
// collection's file of that name is and numbered 1, 2, ... in the file's
// order; "[date]" is Kaffeine's own and is not read. One air mode per list,
// as the other readers: the first section read decides it, and sections of
// the other kind, of satellite, ATSC or ISDB-T, are left out with a warning.
#include <string>
#include <vector>

#include "channellist/formats/kaffeinescanfile.h"
#include "channellist/formats/tunablecopy.h"
#include "channellist/formats/tuningfilereader.h"
#include "channellist/formats/tuningreadsupport.h"

namespace {

// "[dvb-c/at-CNI]": the name between the brackets; empty for a line that is
// no section header.
std::string SectionName(const std::string& line)
{
    const std::string text = TrimBlanks(line);
    return text.size() >= 2 && text.front() == '[' && text.back() == ']' ? text.substr(1, text.size() - 2)
                                                                         : std::string();
}

struct sSection {
    std::string name;
    int firstLine = 0; // the header's
    std::string lines; // its lines, each ended by a line feed
};

// The section's air mode by its kind ("dvb-c/..."), or what a warning calls
// the sections of a kind that is not read.
struct sSectionKind {
    const char* prefix;
    int8_t airMode; // -1: not read
    const char* leftOut;
};
constexpr sSectionKind kSectionKinds[] = {
    {"dvb-c/", kAirModeCable, "cable (dvb-c) sections"},
    {"dvb-t/", kAirModeAntenna, "antenna (dvb-t) sections"},
    {"dvb-s/", -1, "satellite (dvb-s) sections"},
    {"atsc/", -1, "ATSC sections"},
    {"isdb-t/", -1, "ISDB-T sections"},
};

const sSectionKind* KindOf(const std::string& name)
{
    for (const sSectionKind& kind : kSectionKinds) {
        if (name.compare(0, std::string(kind.prefix).size(), kind.prefix) == 0) {
            return &kind;
        }
    }
    return nullptr;
}

// A section's messages count from the file's first line.
void MoveMessages(std::vector<sReadMessage>& from, int firstLine, std::vector<sReadMessage>& to)
{
    for (sReadMessage& message : from) {
        message.line += firstLine;
        to.push_back(std::move(message));
    }
}

} // namespace

bool ReadKaffeineScanFile(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                          std::vector<sReadMessage>& warnings, sReadMessage& error)
{
    std::vector<sSection> sections;
    bool inDate = false;
    for (const sTextLine& line : SplitLines(bytes)) {
        const std::string name = SectionName(line.text);
        if (!name.empty()) {
            inDate = name == "date";
            if (!inDate) {
                sections.push_back({name, line.number, std::string()});
            }
            continue;
        }
        const std::string text = TrimBlanks(line.text.substr(0, line.text.find('#')));
        if (inDate || text.empty()) {
            if (!sections.empty() && !inDate) {
                sections.back().lines += '\n';
            }
            continue;
        }
        if (sections.empty()) {
            return ReadFailed(list, error, line.number,
                              "the line stands before the first section ([dvb-c/...] or [dvb-t/...])");
        }
        sections.back().lines += line.text + '\n';
    }

    int32_t networkId = 0;
    for (const sSection& section : sections) {
        const sSectionKind* kind = KindOf(section.name);
        if (kind == nullptr || kind->airMode < 0 || (list.GetAirMode() != -1 && list.GetAirMode() != kind->airMode)) {
            const std::string what = kind ? kind->leftOut : "sections of other kinds";
            warnings.push_back({section.firstLine,
                                "the section [" + section.name + "] is left out: " +
                                    (kind && kind->airMode >= 0 ? "the file's first section read is of the other kind"
                                                                : "only dvb-c and dvb-t sections are read"),
                                what});
            continue;
        }
        sReadOptions sectionOptions;
        const std::string utf8Name = NetworkNameFromFileName(section.name, sAnsiCodePage{});
        sectionOptions.networkName = options.nameFromUtf8 ? options.nameFromUtf8(utf8Name) : utf8Name;
        sectionOptions.networkId = ++networkId;
        sectionOptions.nameFromUtf8 = options.nameFromUtf8;
        cChannelList part;
        std::vector<sReadMessage> partWarnings;
        sReadMessage partError;
        const bool read = ReadInitialTuningFile(section.lines, sectionOptions, part, partWarnings, partError);
        MoveMessages(partWarnings, section.firstLine, warnings);
        if (!read) {
            return ReadFailed(list, error, partError.line + section.firstLine, partError.text);
        }
        if (part.GetNetworkCount() == 0) {
            --networkId; // a section of no line read is no network
            continue;
        }
        if (part.GetAirMode() != kind->airMode) {
            warnings.push_back({section.firstLine,
                                "the section [" + section.name + "] is left out: its lines are not of its kind",
                                "sections of lines not of their kind"});
            --networkId;
            continue;
        }
        CopyTunableChannels(part, list);
    }
    return true;
}
