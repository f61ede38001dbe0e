// Reads zap lines: the kind of a line by its number of columns, '#' comment
// lines and empty ones skipped, blanks around the line dropped.
#include "channellist/formats/antennanames.h"
#include "channellist/formats/tuningreadsupport.h"
#include "channellist/formats/zap.h"

namespace {

// Reads one file per object, since the channel count runs through the whole file. The base
// supplies the filler that takes the entries, the list of warnings and Fail, which reports the
// error.
class cZapReader : private sEntryReading {
public:
    using sEntryReading::sEntryReading;

    bool Read(const std::string& bytes);

private:
    // Handles one split line. False ends the reading with an error; true also covers a line left
    // out with a warning.
    bool Channel(int line, const std::vector<std::string>& fields);

    int32_t channels = 0; // the channel lines so far, every kind
};

bool cZapReader::Channel(int line, const std::vector<std::string>& fields)
{
    // Counted before the kind is known, so lines left out use up a number too: a cable line with
    // service id 0 after one satellite line becomes channel 2.
    ++channels;
    const sFieldTable* columns = nullptr;
    std::string counts;
    for (const sFieldTable& kind : ZapColumns()) {
        // Keeps the first kind whose column count fits. The loop still runs to its end because the
        // error text below needs the counts of all kinds: "9 (cable), 13 (antenna), ".
        columns = columns == nullptr && fields.size() == kind.fields.size() ? &kind : columns;
        counts += std::to_string(kind.fields.size()) + " (" + kind.system + "), ";
    }
    if (columns == nullptr) {
        const char* kind = fields.size() == kZapSatelliteColumns ? "satellite"
                           : fields.size() == kZapAtscColumns    ? "ATSC"
                                                                 : nullptr;
        if (kind == nullptr) {
            return Fail(line, "the line has " + std::to_string(fields.size()) + " fields; a zap line has " + counts +
                                  std::to_string(kZapSatelliteColumns) + " (satellite) or " +
                                  std::to_string(kZapAtscColumns) + " (ATSC)");
        }
        warnings.push_back({line,
                            std::string("the ") + kind + " line is left out: only cable and antenna lines are read",
                            std::string(kind) + " lines"});
        return true;
    }
    // Finds a field by its meaning, so the code below does not depend on column positions. Ask
    // only for values the matched kind has: the symbol rate and Modulation for cable, the
    // bandwidth for antenna.
    const auto column = [columns, &fields](eValue value) -> const std::string& {
        return fields[static_cast<std::size_t>(columns->ColumnOf(value))];
    };
    // The three arrays run in parallel: index 0 is the frequency, 1 the video PID, 2 the audio
    // PID, 3 the service id. The code after the loop relies on these positions.
    int64_t numbers[4] = {};
    const eValue numbered[4] = {eValue::Frequency, eValue::VideoPid, eValue::AudioPid, eValue::ServiceId};
    const char* const names[4] = {"frequency", "video PID", "audio PID", "service id"};
    for (std::size_t i = 0; i < 4; ++i) {
        const sField& field = *columns->Find(numbered[i]);
        const std::string& text = column(numbered[i]);
        // A PID may be followed by more ("101+102").
        const std::optional<int64_t> parsed = numbered[i] == eValue::VideoPid || numbered[i] == eValue::AudioPid
                                                  ? LeadingNumber(text, field.maximum)
                                                  : ParseNumber(text, field.minimum, field.maximum);
        if (!parsed) {
            return Fail(line, std::string("the ") + names[i] + " \"" + text + "\" is not a number from " +
                                  std::to_string(field.minimum) + " to " + std::to_string(field.maximum));
        }
        numbers[i] = *parsed;
    }
    sReadEntry entry;
    entry.line = line;
    entry.cable = columns->airMode == kAirModeCable;
    entry.frequency = static_cast<int32_t>(numbers[0]);
    if (entry.cable) {
        const sField& field = *columns->Find(eValue::SymbolRate);
        const std::optional<int64_t> symbolRate = ParseNumber(column(eValue::SymbolRate), field.minimum, field.maximum);
        if (!symbolRate) {
            return Fail(line, "the symbol rate \"" + column(eValue::SymbolRate) + "\" is not a number from " +
                                  std::to_string(field.minimum) + " to " + std::to_string(field.maximum));
        }
        entry.symbolRate = static_cast<int32_t>(*symbolRate);
        // An unknown modulation word is no error; it becomes code 0. An unknown bandwidth or
        // antenna word, by contrast, fails the whole file.
        entry.modulation = ZapModulationCode(column(eValue::Modulation));
        // A cable line has no bandwidth column, so the entry gets the fixed one.
        entry.bandwidth = kCableBandwidth;
    } else {
        const std::optional<int32_t> bandwidth = ZapBandwidth(column(eValue::Bandwidth));
        if (!bandwidth) {
            return Fail(line, "the bandwidth \"" + column(eValue::Bandwidth) +
                                  "\" is neither BANDWIDTH_AUTO nor BANDWIDTH_<n>_MHZ (1_712, 5, 6, 7, 8, 10)");
        }
        entry.bandwidth = *bandwidth;
        // Walks the columns of the table, so an antenna parameter added there is read here without
        // a further case, provided IsAntennaWord and SetAntennaWord know it.
        for (const sField& field : columns->fields) {
            const std::string& word = column(field.value);
            if (IsAntennaWord(field.value) && !SetAntennaWord(entry.antenna, field.value, word, eSpelling::Zap)) {
                return Fail(line, "\"" + word + "\" is not a " + ValueName(field.value) + " of an antenna line");
            }
        }
    }
    // Radio needs an audio PID without a video PID: "0:120" is radio, "110:120" is not. "0:0",
    // which the zap writer puts on its lines, is not taken for radio, as it says nothing about the
    // service.
    const bool radio = numbers[1] == 0 && numbers[2] != 0;
    entry.channel =
        sReadEntry::sChannel{fields[0], numbers[3] != 0 ? static_cast<int32_t>(numbers[3]) : channels, radio, false};
    filler.Add(entry);
    return true;
}

// Stops at the first line that fails; entries of the lines before it have already gone to the
// filler by then.
bool cZapReader::Read(const std::string& bytes)
{
    for (const sTextLine& line : SplitLines(bytes)) {
        // Trimmed before the tests and the split, so a line of blanks counts as empty, an indented
        // '#' still starts a comment, and the name in the first column has no leading blanks.
        const std::string text = TrimBlanks(line.text);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        if (!Channel(line.number, SplitAt(text, ':'))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool ReadZapFile(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                 std::vector<sReadMessage>& warnings, sReadMessage& error)
{
    cZapReader reader(options, list, warnings, error);
    return reader.Read(bytes);
}
