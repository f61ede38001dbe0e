// The names of the values and the look-ups of a field table.
#include "channellist/formats/fieldtable.h"

// Its order is the column order of CarriedValuesTable. A value new in eValue gets no column until
// it is added here. The single antenna parameters are absent because AntennaParameters stands for
// them all.
const std::vector<eValue>& CarriedValues()
{
    static const std::vector<eValue> values = {
        eValue::NetworkName, eValue::NetworkId, eValue::Frequency,         eValue::SymbolRate,
        eValue::Modulation,  eValue::Bandwidth, eValue::ChannelName,       eValue::ChannelNumber,
        eValue::Radio,       eValue::Encrypted, eValue::AntennaParameters,
    };
    return values;
}

// Never returns nullptr, so callers can append the result to a string; None gives "". Names are
// not unique: Modulation and AntennaModulation are both "modulation". With no default case,
// compilers can warn of a value left out.
const char* ValueName(eValue value)
{
    switch (value) {
    case eValue::None: break;
    case eValue::NetworkName: return "network name";
    case eValue::NetworkId: return "network id";
    case eValue::Frequency: return "frequency";
    case eValue::SymbolRate: return "symbol rate";
    case eValue::Modulation: return "modulation";
    case eValue::Bandwidth: return "bandwidth";
    case eValue::ChannelNumber: return "channel number";
    case eValue::ChannelName: return "channel name";
    case eValue::Radio: return "TV or radio";
    case eValue::Encrypted: return "encrypted";
    case eValue::ServiceId: return "service id";
    case eValue::VideoPid: return "video PID";
    case eValue::AudioPid: return "audio PID";
    case eValue::CodeRateHigh: return "code rate HP";
    case eValue::CodeRateLow: return "code rate LP";
    case eValue::AntennaModulation: return "modulation";
    case eValue::TransmissionMode: return "transmission mode";
    case eValue::GuardInterval: return "guard interval";
    case eValue::Hierarchy: return "hierarchy";
    case eValue::StreamId: return "stream id";
    case eValue::AntennaParameters: return "antenna system and parameters";
    }
    return "";
}

// The base of the helpers below. What it does not set keeps sField's defaults: read and written,
// not required.
sField ValueField(const char* key, eValue value, int64_t minimum, int64_t maximum)
{
    sField field;
    field.key = key;
    field.value = value;
    field.minimum = minimum;
    field.maximum = maximum;
    return field;
}

sField RequiredField(const char* key, eValue value, int64_t minimum, int64_t maximum)
{
    sField field = ValueField(key, value, minimum, maximum);
    field.required = true;
    return field;
}

sField ReadOnlyField(const char* key, eValue value, int64_t minimum, int64_t maximum)
{
    sField field = ValueField(key, value, minimum, maximum);
    field.way = eWay::ReadOnly;
    return field;
}

// A word has no numeric range, so both bounds are 0.
sField WordField(const char* key, eValue value)
{
    return ValueField(key, value, 0, 0);
}

// The value stays None and the way is WriteOnly, so Written() is true and Read() is false.
sField FixedField(const char* key, const char* constant)
{
    sField field;
    field.key = key;
    field.way = eWay::WriteOnly;
    field.constant = constant;
    return field;
}

// The first match wins. The pointer leads into `fields` and is valid only while that vector is
// unchanged.
const sField* sFieldTable::Find(eValue value) const
{
    for (const sField& field : fields) {
        if (field.value == value) {
            return &field;
        }
    }
    return nullptr;
}

// Fixed words count as columns too: with a fixed word first and the frequency second, the
// frequency is at 1. Test for -1 before using the result as an index.
int sFieldTable::ColumnOf(eValue value) const
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].value == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// DVB-T and DVB-T2 tables share an air mode, so the order of `tables` decides which one is found.
const sFieldTable* FieldsOfAirMode(const std::vector<sFieldTable>& tables, int8_t airMode)
{
    for (const sFieldTable& table : tables) {
        if (table.airMode == airMode) {
            return &table;
        }
    }
    return nullptr;
}
