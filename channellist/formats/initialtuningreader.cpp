// Reads the initial-tuning lines: "C <Hz> <symbol rate> <fec> <modulation>"
// and "T <Hz> <bandwidth> <fec hp> <fec lp> <modulation> <mode> <guard>
// <hierarchy>", fields between blanks, '#' starting a comment. Fields after
// the modulation are not needed and may be missing; other kinds of line
// ("S", "A", "T2", ...) are left out.
#include "channellist/formats/tuningfilewriter.h"
#include "channellist/formats/tuningreadsupport.h"

namespace {

std::vector<std::string> SplitFields(const std::string& text)
{
    std::vector<std::string> fields;
    std::size_t start = text.find_first_not_of(" \t");
    while (start != std::string::npos) {
        const std::size_t end = text.find_first_of(" \t", start);
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(" \t", end);
    }
    return fields;
}

// "8MHz", "1.712MHz" in Hz; "AUTO" is 0; none for anything else.
std::optional<int64_t> ParseBandwidth(const std::string& field)
{
    if (EqualsIgnoringCase(field, "AUTO")) {
        return 0;
    }
    const std::size_t unit = field.size() >= 3 ? field.size() - 3 : std::string::npos;
    if (unit == std::string::npos || !EqualsIgnoringCase(field.substr(unit), "MHz")) {
        return std::nullopt;
    }
    const std::string number = field.substr(0, unit);
    const std::size_t point = number.find('.');
    std::string fraction = point == std::string::npos ? std::string() : number.substr(point + 1);
    if (fraction.size() > 6) {
        return std::nullopt;
    }
    fraction.append(6 - fraction.size(), '0');
    const auto megahertz = ParseNumber(number.substr(0, point), 0, kMaxModelValue / 1000000);
    const auto hertz = ParseNumber(fraction, 0, 999999);
    if (!megahertz || !hertz) {
        return std::nullopt;
    }
    return *megahertz * 1000000 + *hertz;
}

} // namespace

bool ReadInitialTuningFile(const std::string& bytes, const sTuningReadOptions& options, cChannelList& list,
                           std::vector<sTuningReadMessage>& warnings, sTuningReadMessage& error)
{
    cModelFiller filler(options, list, warnings);
    for (const sTextLine& line : SplitLines(bytes)) {
        const std::vector<std::string> fields = SplitFields(line.text.substr(0, line.text.find('#')));
        if (fields.empty()) {
            continue;
        }
        sReadEntry entry;
        entry.line = line.number;
        entry.cable = fields[0] == "C";
        if (!entry.cable && fields[0] != "T") {
            warnings.push_back({line.number, "a line of kind " + fields[0] + " is left out: only C and T are read"});
            continue;
        }
        if (fields.size() < 2) {
            return ReadFailed(list, error, line.number, "the line has no frequency");
        }
        const auto frequency = ParseNumber(fields[1], 1, kMaxModelValue);
        if (!frequency) {
            return ReadFailed(list, error, line.number,
                              "the frequency \"" + fields[1] + "\" is not a number from 1 to 2147483647 Hz");
        }
        entry.frequency = static_cast<int32_t>(*frequency);
        if (entry.cable) {
            if (fields.size() < 3) {
                return ReadFailed(list, error, line.number, "the cable line has no symbol rate");
            }
            const auto symbolRate = ParseNumber(fields[2], 1, kMaxModelValue);
            if (!symbolRate) {
                return ReadFailed(list, error, line.number,
                                  "the symbol rate \"" + fields[2] + "\" is not a number from 1 to 2147483647");
            }
            entry.symbolRate = static_cast<int32_t>(*symbolRate);
            entry.bandwidth = kCableBandwidth;
            entry.modulation = fields.size() > 4 ? InitialTuningModulationCode(fields[4]) : kUnknownModulation;
        } else {
            const auto bandwidth = fields.size() > 2 ? ParseBandwidth(fields[2]) : std::optional<int64_t>(0);
            if (!bandwidth) {
                return ReadFailed(list, error, line.number,
                                  "the bandwidth \"" + fields[2] + "\" is neither AUTO nor a number of MHz");
            }
            entry.bandwidth = static_cast<int32_t>(*bandwidth);
            entry.modulation = fields.size() > 5 ? InitialTuningModulationCode(fields[5]) : kUnknownModulation;
        }
        filler.Add(entry);
    }
    return true;
}
