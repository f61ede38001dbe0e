// The three transponder list formats: what each writes around the shared
// header block and channel comment lines, and what each reader takes from
// its own lines (listreading.h reads the comments).
#include "channellist/formats/transponderlistwriter.h"

#include <algorithm>

#include "channellist/formats/fieldtable.h"
#include "channellist/formats/listreading.h"
#include "channellist/formats/tuningfilereader.h" // kCableBandwidth

namespace {

// ---- the formats' fields, which writers and readers both walk ---------------

// The settings lines of a ".TPL" list ("Modulation: 64QAM"), each standing
// where its value changes and holding for the entries below it, in the
// ranges of the quotients written (kS/s unsigned, MHz signed).
const sFieldTable& CnoSettingFields()
{
    static const sFieldTable table = {"[TPTable]",
                                      kAirModeCable,
                                      {
                                          ValueField("Modulation", eValue::Modulation, 0, 0),
                                          ValueField("Symbolrate", eValue::SymbolRate, 0, kMaxNetworkId),
                                          ValueField("BandWidth", eValue::Bandwidth, -2147, 2147),
                                      }};
    return table;
}

// The columns of a DVBLogic entry, "<kHz>,V,<kS/s>,,<modulation>" (both
// quotients unsigned), and of a FireDTV value, "<kHz>,<kS/s>" (both signed).
const sFieldTable& DvbLogicColumns()
{
    static const sFieldTable table = {"[DVB]",
                                      kAirModeCable,
                                      {
                                          RequiredField(nullptr, eValue::Frequency, 0, kMaxNetworkId / 1000),
                                          FixedField(nullptr, "V"),
                                          RequiredField(nullptr, eValue::SymbolRate, 0, kMaxNetworkId / 1000),
                                          FixedField(nullptr, ""),
                                          ValueField(nullptr, eValue::Modulation, 0, 0),
                                      }};
    return table;
}

const sFieldTable& FireDtvColumns()
{
    static const sFieldTable table = {
        "Cable",
        kAirModeCable,
        {
            RequiredField(nullptr, eValue::Frequency, -kMaxModelValue / 1000, kMaxModelValue / 1000),
            RequiredField(nullptr, eValue::SymbolRate, -kMaxModelValue / 1000, kMaxModelValue / 1000),
        }};
    return table;
}

// The columns of an entry, between commas: kHz and kS/s divided signed or
// unsigned as the field's range says, the modulation's name, a fixed word.
void WriteColumns(cTextOutput& out, const sFieldTable& columns, const cTransportStream& stream)
{
    for (std::size_t i = 0; i < columns.fields.size(); ++i) {
        const sField& field = columns.fields[i];
        if (i > 0) {
            out.Char(',');
        }
        const int32_t value = field.value == eValue::Frequency ? stream.GetFrequency() : stream.GetSymbolRate();
        if (field.value == eValue::Modulation) {
            out.Text(GetModulationName(stream.GetModulation()));
        } else if (field.value == eValue::None) {
            out.Text(field.constant);
        } else if (field.minimum < 0) {
            out.Signed(value / 1000);
        } else {
            out.Unsigned(static_cast<uint32_t>(value) / 1000u);
        }
    }
}

// ---- anysee CNO ".TPL" ------------------------------------------------------

void WriteCnoLead(cTextOutput& out)
{
    out.EndLine();
}

void WriteCnoSections(cTextOutput& out, const cNetwork&, const sListDescription&, const std::string&)
{
    out.Text("[TPTable]").EndLine();
    out.EndLine();
    out.Text("FrequencyUnit: 1000").EndLine();
    out.EndLine();
    out.Text("SymbolrateUnit: 1000").EndLine();
}

// Modulation, symbol rate and bandwidth are written only where they change
// from the previous entry (all three start at 0).
void WriteCnoEntry(cTextOutput& out, const cTransportStream& stream, unsigned, sEntrySettings& current)
{
    bool changed = false;
    for (const sField& field : CnoSettingFields().fields) {
        const eValue value = field.value;
        const int32_t now = value == eValue::Modulation   ? stream.GetModulation()
                            : value == eValue::SymbolRate ? stream.GetSymbolRate()
                                                          : stream.GetBandwidth();
        const int32_t held = value == eValue::Modulation   ? current.modulation
                             : value == eValue::SymbolRate ? current.symbolRate
                                                           : current.bandwidth;
        if (now == held) {
            continue;
        }
        out.EndLine().Text(field.key).Text(": ");
        if (value == eValue::Modulation) {
            current.modulation = stream.GetModulation();
            out.Text(GetModulationName(current.modulation));
        } else if (value == eValue::SymbolRate) {
            current.symbolRate = now;
            out.Unsigned(static_cast<uint32_t>(now) / 1000u);
        } else {
            current.bandwidth = now;
            out.Signed(now / 1000000);
        }
        out.EndLine();
        changed = true;
    }
    if (changed) {
        out.EndLine();
    }
    out.Unsigned(static_cast<uint32_t>(stream.GetFrequency()) / 1000u).EndLine();
}

// ---- FireDTV ".reg" ---------------------------------------------------------

void WriteFireDtvLead(cTextOutput& out)
{
    out.Text("Windows Registry Editor Version 5.00").EndLine();
    out.EndLine();
}

void WriteFireDtvSections(cTextOutput& out, const cNetwork&, const sListDescription&, const std::string&)
{
    out.Text("[-HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]").EndLine();
    out.Text("[HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]").EndLine();
    out.EndLine();
}

// "<value name>"="<frequency kHz>,<symbol rate kS/s>", both quotients signed.
void WriteFireDtvEntry(cTextOutput& out, const cTransportStream& stream, unsigned index, sEntrySettings&)
{
    out.Char('"').Unsigned(GetFireDtvValueName(index)).Text("\"=\"");
    WriteColumns(out, FireDtvColumns(), stream);
    out.Char('"').EndLine();
}

// ---- DVBLogic ".ini" --------------------------------------------------------

void WriteDvbLogicLead(cTextOutput& out)
{
    out.EndLine();
}

void WriteDvbLogicSections(cTextOutput& out, const cNetwork& network, const sListDescription& list,
                           const std::string& path)
{
    out.Text("[SATTYPE]").EndLine();
    out.Text("1=").Text(GetBaseName(path, list.codePage)).EndLine();
    out.Text("2=")
        .InLine(list.networkName)
        .Text(" (")
        .Unsigned(static_cast<uint32_t>(list.networkId))
        .Char(')')
        .EndLine();
    out.EndLine();
    out.Text("[DVB]").EndLine();
    out.Text("0=").Unsigned(network.GetTransportStreamCount()).EndLine();
    out.EndLine();
}

// "<k>=<frequency kHz>,V,<symbol rate kS/s>,,<modulation>", both quotients unsigned.
void WriteDvbLogicEntry(cTextOutput& out, const cTransportStream& stream, unsigned index, sEntrySettings&)
{
    out.Signed(static_cast<int32_t>(index + 1)).Char('=');
    WriteColumns(out, DvbLogicColumns(), stream);
    out.EndLine();
}

} // namespace

const sListFormat kCnoListFormat = {
    "// ", cNetwork::ByLowestChannelNumber, WriteCnoLead, WriteCnoSections, WriteCnoEntry,
};

const sListFormat kFireDtvListFormat = {
    "; ", cNetwork::ByLowestChannelNumber, WriteFireDtvLead, WriteFireDtvSections, WriteFireDtvEntry,
};

const sListFormat kDvbLogicListFormat = {
    "; ", cNetwork::ByFrequency, WriteDvbLogicLead, WriteDvbLogicSections, WriteDvbLogicEntry,
};

// ---- the readers ------------------------------------------------------------

namespace {

// A modulation name, or nothing for an unknown modulation.
bool ReadModulation(std::string_view text, uint8_t& code, std::string& problem)
{
    const std::optional<uint8_t> known = ModulationCode(text);
    if (!text.empty() && !known) {
        problem = "the modulation \"" + std::string(text) + "\" is none of 16QAM, 32QAM, 64QAM, 128QAM and 256QAM";
        return false;
    }
    code = known.value_or(0);
    return true;
}

// A number of the field's range; false with `problem` set when it is none.
bool ReadNumber(const sField& field, std::string_view text, int64_t& value, std::string& problem)
{
    const std::optional<int64_t> number = NumberIn(text, field.minimum, field.maximum);
    if (!number) {
        problem = NotANumber(ValueName(field.value), text, field.minimum, field.maximum);
        return false;
    }
    value = *number;
    return true;
}

// An entry of columns as the table has them, between commas, kHz and kS/s
// (signed where the range says so); the columns of no value may hold
// anything, and columns after the table's are passed over.
bool ReadColumns(const sFieldTable& columns, std::string_view text, sListReading& reading, std::string& problem)
{
    int32_t values[2] = {0, 0}; // frequency, symbol rate
    uint8_t modulation = 0;
    std::size_t start = 0;
    for (const sField& field : columns.fields) {
        if (start > text.size()) {
            if (field.required) {
                problem = std::string("the entry has no ") + ValueName(field.value);
                return false;
            }
            break;
        }
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view column = Trimmed(text.substr(start, comma - start));
        start = comma + 1;
        int64_t number = 0;
        if (field.value == eValue::Modulation) {
            if (!ReadModulation(column, modulation, problem)) {
                return false;
            }
        } else if (field.value != eValue::None) {
            if (!ReadNumber(field, column, number, problem)) {
                return false;
            }
            values[field.value == eValue::Frequency ? 0 : 1] =
                field.minimum < 0 ? static_cast<int32_t>(number * 1000) : FromUnsigned(number, 1000);
        }
    }
    // Neither format names a bandwidth.
    reading.AddTransponder(values[0], modulation, values[1], kCableBandwidth);
    return true;
}

// The lines of a ".TPL" list: [TPTable], its units, the settings and one
// frequency line per entry. part: 1 once in [TPTable].
bool ReadCnoLine(std::string_view text, sListReading& reading, std::string& problem)
{
    if (reading.part == 0) {
        reading.part = SameWord(text, "[TPTable]") ? 1 : 0;
        problem = "the line stands before [TPTable], where only comments (//) may stand";
        return reading.part == 1;
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        const int64_t most = MaxUnsignedQuotient(reading.frequencyUnit);
        const std::optional<int64_t> frequency = NumberIn(text, 0, most);
        if (!frequency) {
            problem = text[0] == '[' ? std::string("the list has a second section: only [TPTable] is read")
                                     : NotANumber("frequency", text, 0, most);
            return false;
        }
        reading.AddTransponder(FromUnsigned(*frequency, reading.frequencyUnit), reading.modulation, reading.symbolRate,
                               reading.bandwidth);
        return true;
    }
    const std::string_view key = Trimmed(text.substr(0, colon));
    const std::string_view value = Trimmed(text.substr(colon + 1));
    const bool frequencyUnit = SameWord(key, "FrequencyUnit");
    if (frequencyUnit || SameWord(key, "SymbolrateUnit")) {
        const std::optional<int64_t> unit = NumberIn(value, 1, kMaxNetworkId);
        if (!unit) {
            problem = NotANumber("unit", value, 1, kMaxNetworkId);
            return false;
        }
        (frequencyUnit ? reading.frequencyUnit : reading.symbolRateUnit) = *unit;
        return true;
    }
    const sField* field = nullptr;
    for (const sField& setting : CnoSettingFields().fields) {
        field = field == nullptr && SameWord(key, setting.key) ? &setting : field;
    }
    int64_t number = 0;
    if (field == nullptr) {
        problem = "the line is neither a frequency, a setting (Modulation:, Symbolrate:, BandWidth:, FrequencyUnit:, "
                  "SymbolrateUnit:) nor a comment (//)";
        return false;
    }
    if (field->value == eValue::Modulation) {
        // The writer writes the line only where the modulation changes, and
        // no name for an unknown one: an empty name is an unknown code other
        // than the current one, so that the list is written the same again.
        const uint8_t unknown = reading.modulation == 0 ? 1 : 0;
        if (!ReadModulation(value, reading.modulation, problem)) {
            return false;
        }
        reading.modulation = value.empty() ? unknown : reading.modulation;
        return true;
    }
    sField scaled = *field;
    scaled.maximum = field->value == eValue::SymbolRate ? MaxUnsignedQuotient(reading.symbolRateUnit) : field->maximum;
    if (!ReadNumber(scaled, value, number, problem)) {
        return false;
    }
    // The writer writes a line only where the value changes: one that
    // repeats the value in force stands for one that differs below the unit,
    // kept 1 apart (away from 0, where the quotient stays) so that the list
    // is written the same again.
    if (field->value == eValue::SymbolRate) {
        const int32_t rate = FromUnsigned(number, reading.symbolRateUnit);
        reading.symbolRate = rate == reading.symbolRate ? static_cast<int32_t>(static_cast<uint32_t>(rate) + 1u) : rate;
    } else {
        const int32_t bandwidth = static_cast<int32_t>(number * 1000000);
        reading.bandwidth = bandwidth != reading.bandwidth ? bandwidth : bandwidth + (bandwidth < 0 ? -1 : 1);
    }
    return true;
}

// The lines of a FireDTV ".reg": the registry file's first line, the keys
// and the string values of the plugin's cable key. part: 0 before the first
// line, 1 before the key, 2 in it.
bool ReadFireDtvLine(std::string_view text, sListReading& reading, std::string& problem)
{
    static const char kCableKey[] = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]";
    if (reading.part == 0) {
        reading.part = SameWord(text, "Windows Registry Editor Version 5.00") || SameWord(text, "REGEDIT4") ? 1 : 0;
        problem = "the file does not begin as a registry file does (Windows Registry Editor Version 5.00)";
        return reading.part == 1;
    }
    if (text[0] == '[') {
        if (text.size() > 1 && text[1] == '-') {
            return true; // a key deleted before the import
        }
        reading.part = 2;
        problem = std::string("the key is not FireDTV's list of cable transponders ") + kCableKey;
        return SameWord(text, kCableKey);
    }
    const std::size_t equals = text.find("\"=\"");
    if (text[0] != '"' || equals == std::string_view::npos || text.back() != '"' || text.size() < equals + 4) {
        problem = "the line is neither a key ([...]), a value \"name\"=\"kHz,kS/s\" nor a comment (;)";
        return false;
    }
    if (reading.part == 1) {
        problem = std::string("the value stands before the key ") + kCableKey;
        return false;
    }
    // The value's name is one of a fixed table of frequencies, which says nothing of the transponder.
    return ReadColumns(FireDtvColumns(), text.substr(equals + 3, text.size() - equals - 4), reading, problem);
}

// The lines of a DVBLogic ".ini": [SATTYPE] names the list ("2=NAME (ID)"),
// [DVB] holds the entries "<k>=<columns>" after their count "0=". Other
// sections are passed over. part: 0 before a section, 1 in [SATTYPE], 2 in
// [DVB], 3 in another.
bool ReadDvbLogicLine(std::string_view text, sListReading& reading, std::string& problem)
{
    if (text[0] == '[' && text.back() == ']') {
        reading.part = SameWord(text, "[SATTYPE]") ? 1 : SameWord(text, "[DVB]") ? 2 : 3;
        return true;
    }
    if (reading.part == 3) {
        return true;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || reading.part == 0) {
        problem = equals == std::string_view::npos
                      ? "the line is neither a section ([DVB]), a KEY=value nor a comment (;)"
                      : "the line stands before the first section ([SATTYPE], [DVB])";
        return false;
    }
    const std::string_view key = Trimmed(text.substr(0, equals));
    const std::string_view value = Trimmed(text.substr(equals + 1));
    if (reading.part == 1 && key == "2") {
        // "Kabel Net (1234)": the name as written (blanks at its start too),
        // and the id in brackets at the end; a name without them is the
        // whole text.
        const std::string_view named = text.substr(equals + 1);
        const std::size_t open = named.rfind(" (");
        const std::optional<int64_t> id =
            open != std::string_view::npos && named.back() == ')'
                ? NumberIn(named.substr(open + 2, named.size() - open - 3), 0, kMaxNetworkId)
                : std::nullopt;
        reading.networkName = std::string(id ? named.substr(0, open) : named);
        reading.networkId = id ? id : reading.networkId;
    }
    if (reading.part != 2) {
        return true;
    }
    const std::optional<int64_t> number = NumberIn(key, 0, INT32_MAX);
    if (!number) {
        problem = "the key \"" + std::string(key) + "\" of [DVB] is not an entry's number";
        return false;
    }
    // Entry 0 is the count of the entries.
    return *number == 0 || ReadColumns(DvbLogicColumns(), value, reading, problem);
}

} // namespace

bool ReadCnoTransponderList(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                            std::vector<sReadMessage>& warnings, sReadMessage& error)
{
    return ReadTransponderLines(bytes, "//", ReadCnoLine, options, list, warnings, error);
}

bool ReadFireDtvTransponderList(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                                std::vector<sReadMessage>& warnings, sReadMessage& error)
{
    return ReadTransponderLines(bytes, ";", ReadFireDtvLine, options, list, warnings, error);
}

bool ReadDvbLogicTransponderList(const std::string& bytes, const sReadOptions& options, cChannelList& list,
                                 std::vector<sReadMessage>& warnings, sReadMessage& error)
{
    return ReadTransponderLines(bytes, ";", ReadDvbLogicLine, options, list, warnings, error);
}
