// Reads the initial-tuning lines: "C <Hz> <symbol rate> <fec> <modulation>",
// "T <Hz> <bandwidth> <fec hp> <fec lp> <modulation> <mode> <guard>
// <hierarchy>" and "T2", the same with the PLP after them (the columns of
// InitialTuningColumns), fields between blanks, '#' starting a comment. An
// antenna line's columns after the frequency may be missing (automatic);
// other kinds of line ("S", "A", ...) are left out. w_scan's "T2 <plp> ..."
// lines are read too.
#include <algorithm>

#include "channellist/formats/antennanames.h"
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

bool IsDigits(const std::string& field)
{
    return !field.empty() && field.find_first_not_of("0123456789") == std::string::npos;
}

// w_scan -I writes a DVB-T2 line with the PLP (and the T2 system id) before
// the frequency, "T2 <plp> [<system id>] <Hz> <bandwidth> ...": the same
// line in the columns of the older scan files and Kaffeine, the PLP last.
// A line whose frequency comes first is left as it is.
void PlpLast(std::vector<std::string>& fields, std::size_t plpColumn)
{
    if (fields.size() < 3 || fields[0] != "T2" || !IsDigits(fields[1]) || !IsDigits(fields[2])) {
        return;
    }
    const std::string plp = fields[1];
    const std::size_t skipped = fields.size() > 3 && IsDigits(fields[3]) ? 2 : 1; // the system id too
    fields.erase(fields.begin() + 1, fields.begin() + 1 + static_cast<std::ptrdiff_t>(skipped));
    fields.resize(std::max(fields.size(), plpColumn), "AUTO");
    fields.insert(fields.begin() + static_cast<std::ptrdiff_t>(plpColumn), plp);
    fields.resize(plpColumn + 1);
}

} // namespace

bool ReadInitialTuningFile(const std::string& bytes, const sTuningReadOptions& options, cChannelList& list,
                           std::vector<sTuningReadMessage>& warnings, sTuningReadMessage& error)
{
    cModelFiller filler(options, list, warnings);
    const std::vector<sFieldTable>& kinds = InitialTuningColumns();
    for (const sTextLine& line : SplitLines(bytes)) {
        std::vector<std::string> fields = SplitFields(line.text.substr(0, line.text.find('#')));
        if (fields.empty()) {
            continue;
        }
        const sFieldTable* columns = nullptr;
        std::string known;
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            columns = columns == nullptr && fields[0] == kinds[k].system ? &kinds[k] : columns;
            known += std::string(k == 0 ? "" : k + 1 == kinds.size() ? " and " : ", ") + kinds[k].system;
        }
        if (columns == nullptr) {
            warnings.push_back({line.number,
                                "a line of kind " + fields[0] + " is left out: only " + known + " are read",
                                "lines of kind " + fields[0]});
            continue;
        }
        if (columns->secondGeneration) {
            PlpLast(fields, static_cast<std::size_t>(columns->ColumnOf(eValue::StreamId)));
        }
        // The column of a value, and its text where the line has it (nullptr: none).
        const auto column = [&columns, &fields](eValue value) -> const std::string* {
            const int at = columns->ColumnOf(value);
            return at >= 0 && static_cast<std::size_t>(at) < fields.size() ? &fields[static_cast<std::size_t>(at)]
                                                                           : nullptr;
        };
        // The number in a value's column, in the column's range; the text of
        // the error when the line lacks it or it is out of range.
        const auto number = [&columns, &column](eValue value, const char* missing, const char* name, const char* unit,
                                                int64_t& got) -> std::optional<std::string> {
            const std::string* text = column(value);
            if (text == nullptr) {
                return std::string(missing);
            }
            const sField& field = columns->fields[static_cast<std::size_t>(columns->ColumnOf(value))];
            const std::optional<int64_t> parsed = ParseNumber(*text, field.minimum, field.maximum);
            if (!parsed) {
                return std::string("the ") + name + " \"" + *text + "\" is not a number from " +
                       std::to_string(field.minimum) + " to " + std::to_string(field.maximum) + unit;
            }
            got = *parsed;
            return std::nullopt;
        };
        sReadEntry entry;
        entry.line = line.number;
        entry.cable = columns->airMode == kAirModeCable;
        int64_t got = 0;
        if (const auto failed = number(eValue::Frequency, "the line has no frequency", "frequency", " Hz", got)) {
            return ReadFailed(list, error, line.number, *failed);
        }
        entry.frequency = static_cast<int32_t>(got);
        const std::string* modulation = columns->Find(eValue::Modulation) ? column(eValue::Modulation) : nullptr;
        entry.modulation = modulation != nullptr ? InitialTuningModulationCode(*modulation) : kUnknownModulation;
        if (columns->Find(eValue::SymbolRate) != nullptr) {
            if (const auto failed =
                    number(eValue::SymbolRate, "the cable line has no symbol rate", "symbol rate", "", got)) {
                return ReadFailed(list, error, line.number, *failed);
            }
            entry.symbolRate = static_cast<int32_t>(got);
        }
        if (columns->Find(eValue::Bandwidth) != nullptr) {
            const std::string* bandwidthText = column(eValue::Bandwidth);
            const auto bandwidth =
                bandwidthText != nullptr ? ParseBandwidth(*bandwidthText) : std::optional<int64_t>(0);
            if (!bandwidth) {
                return ReadFailed(list, error, line.number,
                                  "the bandwidth \"" + *bandwidthText + "\" is neither AUTO nor a number of MHz");
            }
            entry.bandwidth = static_cast<int32_t>(*bandwidth);
        } else {
            entry.bandwidth = kCableBandwidth; // the cable lines name none
        }
        entry.antenna.system = columns->secondGeneration ? eAntennaSystem::DvbT2 : eAntennaSystem::DvbT;
        for (const sField& field : columns->fields) {
            const std::string* word = IsAntennaWord(field.value) ? column(field.value) : nullptr;
            if (word != nullptr && !SetAntennaWord(entry.antenna, field.value, *word, eSpelling::InitialTuning)) {
                return ReadFailed(list, error, line.number,
                                  "the " + std::string(ValueName(field.value)) + " \"" + *word + "\" is not one of a " +
                                      columns->system + " line");
            }
        }
        if (columns->Find(eValue::StreamId) != nullptr) {
            // A T2 line without its PLP takes every PLP, as libdvbv5 reads
            // it: the largest stream id, its "no PLP filter".
            got = kMaxStreamId;
            if (column(eValue::StreamId) != nullptr) {
                if (const auto failed = number(eValue::StreamId, "", "stream id (PLP)", "", got)) {
                    return ReadFailed(list, error, line.number, *failed);
                }
            }
            entry.antenna.streamId = static_cast<uint32_t>(got);
        }
        filler.Add(entry);
    }
    return true;
}
