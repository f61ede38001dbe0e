// The values of a scan a format holds, and the tables of a format's fields
// that its writer and its reader both walk: the keys of a "KEY = value"
// format (dvbv5) or the columns of a line format (initial tuning), one table
// per kind of entry. What a table cannot say (a rule that derives one value
// from others, names that depend on the whole file, header blocks) stays in
// the format's own code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The ranges of the model's values as the files write them.
constexpr int64_t kMaxModelValue = 2147483647; // frequency, symbol rate, bandwidth (int32)
constexpr int64_t kMaxNetworkId = 4294967295;  // a network id (unsigned 32 bits)

// A value of the model a file can hold.
enum class eValue : uint8_t {
    None, // no value of the scan: a fixed word
    NetworkName,
    NetworkId,
    Frequency,
    SymbolRate,
    Modulation,
    Bandwidth,
    ChannelNumber,
    ChannelName,
    Radio,     // TV or radio
    Encrypted, // free or encrypted
    ServiceId,
    VideoPid, // a channel's PIDs, which tell TV from radio where a file holds them
    AudioPid,
    // An antenna transponder's parameters (channellist/antennaparameters.h),
    // each a word of the format's (formats/antennanames.h) but the stream id.
    CodeRateHigh,
    CodeRateLow,
    AntennaModulation,
    TransmissionMode,
    GuardInterval,
    Hierarchy,
    StreamId,
    // What a format's row carries for all of them and the delivery system.
    AntennaParameters,
};
constexpr std::size_t kValueCount = static_cast<std::size_t>(eValue::AntennaParameters) + 1;
constexpr int64_t kMaxStreamId = 4294967295; // unsigned 32 bits; libdvbv5's "no PLP filter" is the largest

// The values a format's row may say it carries, in the order the table of
// docs/cli.md shows them.
const std::vector<eValue>& CarriedValues();

// "network name", "symbol rate", ...: the value as the documentation names it.
const char* ValueName(eValue value);

// Which way a field goes.
enum class eWay : uint8_t {
    Both,
    ReadOnly,  // read where a file has it, never written (SERVICE_ID)
    WriteOnly, // written, and taken as it comes when read (INNER_FEC = NONE)
};

// One field: a key (or a column) and what stands there.
struct sField {
    const char* key = nullptr;      // "FREQUENCY"; nullptr in a table of columns, where the position is the key
    eValue value = eValue::None;    // None: `constant` is written, anything is read
    eWay way = eWay::Both;          //
    const char* constant = nullptr; // the word written for a field of no value
    bool required = false;          // an entry without it is no entry
    int64_t minimum = 0;            // the range a number read must lie in
    int64_t maximum = 0;
    bool majorNumber = false; // "5.1" (an ATSC major and minor number) is read as 5

    bool Written() const { return way != eWay::ReadOnly; }
    bool Read() const { return way != eWay::WriteOnly && value != eValue::None; }
};

// A field of a value, read in [minimum, maximum].
sField ValueField(const char* key, eValue value, int64_t minimum, int64_t maximum);
// A field of a value that an entry must have.
sField RequiredField(const char* key, eValue value, int64_t minimum, int64_t maximum);
// A field of a value that is read where it stands and never written.
sField ReadOnlyField(const char* key, eValue value, int64_t minimum, int64_t maximum);
// A field of an antenna parameter's word (formats/antennanames.h).
sField WordField(const char* key, eValue value);
// A field of a fixed word.
sField FixedField(const char* key, const char* constant);

// The fields of one kind of entry ("DVBC/ANNEX_A", "C"), in the order they
// are written.
struct sFieldTable {
    const char* system;
    int8_t airMode; // of the model's scan (kAirModeCable, kAirModeAntenna)
    std::vector<sField> fields;
    // Of an antenna table: DVB-T2 (true) or DVB-T entries.
    bool secondGeneration = false;

    // The field of that value; nullptr when the table has none.
    const sField* Find(eValue value) const;
    // The position of the value's column, counted from 0; -1 when there is none.
    int ColumnOf(eValue value) const;
};

// The first table of that air mode among `tables`; nullptr when none is of it.
const sFieldTable* FieldsOfAirMode(const std::vector<sFieldTable>& tables, int8_t airMode);
