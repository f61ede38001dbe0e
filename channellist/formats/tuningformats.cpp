// The three tuning file formats of Linux DVB programs: what each writes for
// one transponder or one channel.
#include "channellist/formats/tuningfilewriter.h"

#include "channellist/formats/antennanames.h"

#include <string>
#include <tuple>
#include <utility>

namespace {

// ---- dvbv5 ------------------------------------------------------------------

// One value of a transponder or channel as the tuning files write it.
void WriteTuningValue(cTextOutput& out, const sField& field, const cTransportStream& stream, const cChannel* channel,
                      const char* (*modulationName)(uint8_t), eSpelling spelling)
{
    if (IsAntennaWord(field.value)) {
        out.Text(AntennaWord(stream.GetAntennaParameters(), field.value, spelling));
        return;
    }
    switch (field.value) {
    case eValue::StreamId: out.Unsigned(stream.GetAntennaParameters().streamId); return;
    case eValue::Frequency: out.Unsigned(static_cast<uint32_t>(stream.GetFrequency())); return;
    case eValue::SymbolRate: out.Unsigned(static_cast<uint32_t>(stream.GetSymbolRate())); return;
    case eValue::Modulation: out.Text(modulationName(stream.GetModulation())); return;
    case eValue::NetworkId: out.Unsigned(static_cast<uint32_t>(channel->GetNetworkId())); return;
    case eValue::ChannelNumber: out.Signed(channel->GetChannelNumber()); return;
    default: out.Text(field.constant != nullptr ? field.constant : ""); return;
    }
}

// The keys of a table, one "KEY = value" line each. The dvbv5 reader takes a
// '#' anywhere in a line as the start of a comment, so nothing but numbers
// and fixed words stand on these lines.
void WriteDvbv5Keys(cTextOutput& out, const sFieldTable& table, const cTransportStream& stream, const cChannel* channel)
{
    for (const sField& field : table.fields) {
        if (!field.Written()) {
            continue;
        }
        out.Char('\t').Text(field.key).Text(" = ");
        if (field.value == eValue::Bandwidth) {
            out.Signed(AntennaBandwidth(stream.GetBandwidth()));
        } else {
            WriteTuningValue(out, field, stream, channel, Dvbv5ModulationName, eSpelling::Dvbv5);
        }
        out.EndLine();
    }
}

// Everything a transponder's tuning keys are made of: its settings, the
// scan's air mode and the file's line end.
struct sTuningKeysSource {
    std::tuple<int32_t, uint8_t, int32_t, int32_t, sAntennaParameters> settings;
    int8_t airMode = 0;
    std::string lineEnd;

    bool operator==(const sTuningKeysSource& other) const
    {
        return airMode == other.airMode && settings == other.settings && lineEnd == other.lineEnd;
    }
};

void WriteDvbv5TuningKeys(cTextOutput& out, const cTransportStream& stream, int8_t airMode)
{
    // A channel file repeats a transponder's tuning keys for each of its
    // channels, hundreds of times: the text last written is kept with what it
    // was made of, and copied while the next entry's source is the same.
    static thread_local sTuningKeysSource lastSource;
    static thread_local std::string lastText;
    sTuningKeysSource source{std::make_tuple(stream.GetFrequency(), stream.GetModulation(), stream.GetSymbolRate(),
                                             stream.GetBandwidth(), stream.GetAntennaParameters()),
                             airMode, out.LineEnd()};
    if (!lastText.empty() && source == lastSource) {
        out.Text(lastText);
        return;
    }
    const std::size_t begin = out.Size();
    WriteDvbv5Keys(out, *FieldsOfStream(Dvbv5SystemFields(), airMode, stream), stream, nullptr);
    lastText = out.WrittenSince(begin);
    lastSource = std::move(source);
}

void WriteDvbv5ScanEntry(cTextOutput& out, const cTransportStream& stream, const cChannel*, const std::string&,
                         int8_t airMode)
{
    out.Text("[CHANNEL]").EndLine();
    WriteDvbv5TuningKeys(out, stream, airMode);
    out.EndLine();
}

// The scan knows no service id and no PIDs: a program tuning by this file
// finds the service on its transponder by name.
void WriteDvbv5ChannelEntry(cTextOutput& out, const cTransportStream& stream, const cChannel* channel,
                            const std::string& name, int8_t airMode)
{
    out.Char('[').Text(name).Char(']').EndLine();
    WriteDvbv5TuningKeys(out, stream, airMode);
    WriteDvbv5Keys(out, Dvbv5ChannelFields(), stream, channel);
    out.EndLine();
}

// ---- initial tuning lines ---------------------------------------------------

// The columns of the line's kind, between single blanks; an antenna line's
// bandwidth in MHz, or AUTO.
void WriteInitialTuningLine(cTextOutput& out, const cTransportStream& stream, const cChannel*, const std::string&,
                            int8_t airMode)
{
    const sFieldTable& columns = *FieldsOfStream(InitialTuningColumns(), airMode, stream);
    for (std::size_t i = 0; i < columns.fields.size(); ++i) {
        const sField& field = columns.fields[i];
        if (i > 0) {
            out.Char(' ');
        }
        const int32_t bandwidth = AntennaBandwidth(stream.GetBandwidth());
        if (field.value != eValue::Bandwidth) {
            WriteTuningValue(out, field, stream, nullptr, InitialTuningModulationName, eSpelling::InitialTuning);
        } else if (bandwidth == 0) {
            out.Text("AUTO");
        } else {
            out.Signed(bandwidth / 1000000).Text("MHz");
        }
    }
    out.EndLine();
}

} // namespace

const sTuningFormat kDvbv5ScanFormat = {"dvbv5", false, WriteDvbv5ScanEntry};
const sTuningFormat kDvbv5ChannelFormat = {"dvbv5-channels", true, WriteDvbv5ChannelEntry};
const sTuningFormat kInitialTuningFormat = {"channels", false, WriteInitialTuningLine};

namespace {

// The modulation codes 2 to 6 as each format spells them, both ways.
constexpr uint8_t kFirstNamedModulation = 2;
const char* const kDvbv5ModulationNames[] = {"QAM/16", "QAM/32", "QAM/64", "QAM/128", "QAM/256"};
const char* const kInitialTuningModulationNames[] = {"QAM16", "QAM32", "QAM64", "QAM128", "QAM256"};
constexpr uint8_t kModulationNameCount = 5;

const char* ModulationName(const char* const* names, uint8_t modulation, const char* unknown)
{
    const bool named = modulation >= kFirstNamedModulation && modulation < kFirstNamedModulation + kModulationNameCount;
    return named ? names[modulation - kFirstNamedModulation] : unknown;
}

uint8_t ModulationCode(const char* const* names, const std::string& name)
{
    for (uint8_t i = 0; i < kModulationNameCount; ++i) {
        if (EqualsIgnoringCase(name, names[i])) {
            return static_cast<uint8_t>(kFirstNamedModulation + i);
        }
    }
    return kUnknownModulation;
}

} // namespace

const char* Dvbv5ModulationName(uint8_t modulation)
{
    return ModulationName(kDvbv5ModulationNames, modulation, "QAM/AUTO");
}

const char* InitialTuningModulationName(uint8_t modulation)
{
    return ModulationName(kInitialTuningModulationNames, modulation, "AUTO");
}

uint8_t Dvbv5ModulationCode(const std::string& name)
{
    return ModulationCode(kDvbv5ModulationNames, name);
}

uint8_t InitialTuningModulationCode(const std::string& name)
{
    return ModulationCode(kInitialTuningModulationNames, name);
}

int32_t AntennaBandwidth(int32_t bandwidth)
{
    return bandwidth == 6000000 || bandwidth == 7000000 || bandwidth == 8000000 ? bandwidth : 0;
}

namespace {

sFieldTable Dvbv5AntennaTable(const char* system, bool secondGeneration)
{
    sFieldTable table{system,
                      kAirModeAntenna,
                      {
                          FixedField("DELIVERY_SYSTEM", system),
                          RequiredField("FREQUENCY", eValue::Frequency, 1, kMaxModelValue),
                          ValueField("BANDWIDTH_HZ", eValue::Bandwidth, 0, kMaxModelValue),
                          WordField("CODE_RATE_HP", eValue::CodeRateHigh),
                          WordField("CODE_RATE_LP", eValue::CodeRateLow),
                          WordField("MODULATION", eValue::AntennaModulation),
                          WordField("TRANSMISSION_MODE", eValue::TransmissionMode),
                          WordField("GUARD_INTERVAL", eValue::GuardInterval),
                          WordField("HIERARCHY", eValue::Hierarchy),
                      },
                      secondGeneration};
    if (secondGeneration) {
        table.fields.push_back(ValueField("STREAM_ID", eValue::StreamId, 0, kMaxStreamId));
    }
    table.fields.push_back(FixedField("INVERSION", "AUTO"));
    return table;
}

// The columns of an initial-tuning antenna line: "T" or "T2", the frequency,
// the bandwidth ("8MHz", "AUTO"), the parameters' words and, on a "T2"
// line, the PLP, as the older scan files and Kaffeine write them.
sFieldTable InitialTuningAntennaTable(const char* kind, bool secondGeneration)
{
    sFieldTable table{kind,
                      kAirModeAntenna,
                      {
                          FixedField(nullptr, kind),
                          RequiredField(nullptr, eValue::Frequency, 1, kMaxModelValue),
                          ValueField(nullptr, eValue::Bandwidth, 0, kMaxModelValue),
                          WordField(nullptr, eValue::CodeRateHigh),
                          WordField(nullptr, eValue::CodeRateLow),
                          WordField(nullptr, eValue::AntennaModulation),
                          WordField(nullptr, eValue::TransmissionMode),
                          WordField(nullptr, eValue::GuardInterval),
                          WordField(nullptr, eValue::Hierarchy),
                      },
                      secondGeneration};
    if (secondGeneration) {
        table.fields.push_back(ValueField(nullptr, eValue::StreamId, 0, kMaxStreamId));
    }
    return table;
}

} // namespace

const std::vector<sFieldTable>& Dvbv5SystemFields()
{
    static const std::vector<sFieldTable> tables = {
        {"DVBC/ANNEX_A",
         kAirModeCable,
         {
             FixedField("DELIVERY_SYSTEM", "DVBC/ANNEX_A"),
             RequiredField("FREQUENCY", eValue::Frequency, 1, kMaxModelValue),
             // Not written: the cable entries' 8 MHz raster is every program's default.
             ReadOnlyField("BANDWIDTH_HZ", eValue::Bandwidth, 0, kMaxModelValue),
             RequiredField("SYMBOL_RATE", eValue::SymbolRate, 1, kMaxModelValue),
             FixedField("INNER_FEC", "NONE"),
             ValueField("MODULATION", eValue::Modulation, 0, 0),
             FixedField("INVERSION", "AUTO"),
         }},
        // The antenna entries in the order dvbv5 files write their keys; an
        // entry that names none of a parameter reads as automatic, as
        // libdvbv5 reads it.
        Dvbv5AntennaTable("DVBT", false),
        Dvbv5AntennaTable("DVBT2", true),
    };
    return tables;
}

const sFieldTable& Dvbv5ChannelFields()
{
    static const sFieldTable table = [] {
        sField channelNumber = ValueField("VCHANNEL", eValue::ChannelNumber, -kMaxModelValue - 1, kMaxModelValue);
        channelNumber.majorNumber = true;
        // The scan knows no service id: read where a file has it, never written.
        return sFieldTable{"channel",
                           -1,
                           {
                               ValueField("NETWORK_ID", eValue::NetworkId, 0, kMaxNetworkId),
                               ReadOnlyField("SERVICE_ID", eValue::ServiceId, 0, 65535),
                               channelNumber,
                           }};
    }();
    return table;
}

const std::vector<sFieldTable>& InitialTuningColumns()
{
    static const std::vector<sFieldTable> tables = {
        {"C",
         kAirModeCable,
         {
             FixedField(nullptr, "C"),
             RequiredField(nullptr, eValue::Frequency, 1, kMaxModelValue),
             RequiredField(nullptr, eValue::SymbolRate, 1, kMaxModelValue),
             FixedField(nullptr, "NONE"), // inner FEC
             ValueField(nullptr, eValue::Modulation, 0, 0),
         }},
        InitialTuningAntennaTable("T", false),
        InitialTuningAntennaTable("T2", true),
    };
    return tables;
}

const sFieldTable* FieldsOfStream(const std::vector<sFieldTable>& tables, int8_t airMode,
                                  const cTransportStream& stream)
{
    const bool second = stream.GetAntennaParameters().system == eAntennaSystem::DvbT2;
    for (const sFieldTable& table : tables) {
        if (table.airMode == airMode && (airMode != kAirModeAntenna || table.secondGeneration == second)) {
            return &table;
        }
    }
    return nullptr;
}
