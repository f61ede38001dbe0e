// The words of the antenna parameters in every format that holds them.
#include "channellist/formats/antennanames.h"

#include <cstddef>

#include "winlib/ansitext.h"

namespace {

// A value with its word in each format. The words are indexed by the number behind eSpelling, so
// they must stand in the order Dvbv5, InitialTuning, Vdr, Zap; a fifth spelling needs a wider
// array, or lookups would read past the row.
template <class tValue>
struct sSpelled {
    tValue value;
    const char* words[4]; // by eSpelling
};

// "AUTO" in every format but VDR, which has 999 for automatic; zap lines
// have no automatic code rate word but FEC_AUTO.
const sSpelled<eCodeRate> kCodeRates[] = {
    {eCodeRate::Auto, {"AUTO", "AUTO", "999", "FEC_AUTO"}}, {eCodeRate::None, {"NONE", "NONE", "0", "FEC_NONE"}},
    {eCodeRate::Rate1_2, {"1/2", "1/2", "12", "FEC_1_2"}},  {eCodeRate::Rate2_3, {"2/3", "2/3", "23", "FEC_2_3"}},
    {eCodeRate::Rate3_4, {"3/4", "3/4", "34", "FEC_3_4"}},  {eCodeRate::Rate3_5, {"3/5", "3/5", "35", "FEC_3_5"}},
    {eCodeRate::Rate4_5, {"4/5", "4/5", "45", "FEC_4_5"}},  {eCodeRate::Rate5_6, {"5/6", "5/6", "56", "FEC_5_6"}},
    {eCodeRate::Rate6_7, {"6/7", "6/7", "67", "FEC_6_7"}},  {eCodeRate::Rate7_8, {"7/8", "7/8", "78", "FEC_7_8"}},
};

// The same modulation differs by a single character between columns, QAM/64 against QAM64, so a
// word read with the wrong spelling is not found.
const sSpelled<eAntennaModulation> kModulations[] = {
    {eAntennaModulation::Auto, {"QAM/AUTO", "AUTO", "999", "QAM_AUTO"}},
    {eAntennaModulation::Qpsk, {"QPSK", "QPSK", "2", "QPSK"}},
    {eAntennaModulation::Qam16, {"QAM/16", "QAM16", "16", "QAM_16"}},
    {eAntennaModulation::Qam64, {"QAM/64", "QAM64", "64", "QAM_64"}},
    {eAntennaModulation::Qam256, {"QAM/256", "QAM256", "256", "QAM_256"}},
};

// The case of the k matters for writing; reading ignores case, so 8k and 8K both give Mode8K in
// the first two columns.
const sSpelled<eTransmissionMode> kTransmissionModes[] = {
    {eTransmissionMode::Auto, {"AUTO", "AUTO", "999", "TRANSMISSION_MODE_AUTO"}},
    {eTransmissionMode::Mode1K, {"1K", "1k", "1", "TRANSMISSION_MODE_1K"}},
    {eTransmissionMode::Mode2K, {"2K", "2k", "2", "TRANSMISSION_MODE_2K"}},
    {eTransmissionMode::Mode4K, {"4K", "4k", "4", "TRANSMISSION_MODE_4K"}},
    {eTransmissionMode::Mode8K, {"8K", "8k", "8", "TRANSMISSION_MODE_8K"}},
    {eTransmissionMode::Mode16K, {"16K", "16k", "16", "TRANSMISSION_MODE_16K"}},
    {eTransmissionMode::Mode32K, {"32K", "32k", "32", "TRANSMISSION_MODE_32K"}},
};

// The VDR column holds the denominator alone when the numerator is 1, and both numbers run
// together otherwise: 1/16 is 16, 19/128 is 19128.
const sSpelled<eGuardInterval> kGuardIntervals[] = {
    {eGuardInterval::Auto, {"AUTO", "AUTO", "999", "GUARD_INTERVAL_AUTO"}},
    {eGuardInterval::Guard1_4, {"1/4", "1/4", "4", "GUARD_INTERVAL_1_4"}},
    {eGuardInterval::Guard1_8, {"1/8", "1/8", "8", "GUARD_INTERVAL_1_8"}},
    {eGuardInterval::Guard1_16, {"1/16", "1/16", "16", "GUARD_INTERVAL_1_16"}},
    {eGuardInterval::Guard1_32, {"1/32", "1/32", "32", "GUARD_INTERVAL_1_32"}},
    {eGuardInterval::Guard1_128, {"1/128", "1/128", "128", "GUARD_INTERVAL_1_128"}},
    {eGuardInterval::Guard19_128, {"19/128", "19/128", "19128", "GUARD_INTERVAL_19_128"}},
    {eGuardInterval::Guard19_256, {"19/256", "19/256", "19256", "GUARD_INTERVAL_19_256"}},
};

// None and Auto are separate values here: in the VDR column None is 0 and Auto is 999.
const sSpelled<eHierarchy> kHierarchies[] = {
    {eHierarchy::Auto, {"AUTO", "AUTO", "999", "HIERARCHY_AUTO"}},
    {eHierarchy::None, {"NONE", "NONE", "0", "HIERARCHY_NONE"}},
    {eHierarchy::Alpha1, {"1", "1", "1", "HIERARCHY_1"}},
    {eHierarchy::Alpha2, {"2", "2", "2", "HIERARCHY_2"}},
    {eHierarchy::Alpha4, {"4", "4", "4", "HIERARCHY_4"}},
};

// Searches the rows for the value and returns a string literal, which the caller need not free and
// may keep.
template <class tValue, std::size_t N>
const char* NameIn(const sSpelled<tValue> (&table)[N], tValue value, eSpelling spelling)
{
    for (const auto& row : table) {
        if (row.value == value) {
            return row.words[static_cast<std::size_t>(spelling)];
        }
    }
    // Reached for a value without a row, so the Auto row has to stay first in each table.
    return table[0].words[static_cast<std::size_t>(spelling)]; // automatic
}

// The reverse of NameIn, comparing one column: "64" is Qam64 for Vdr but no modulation for Dvbv5.
// An unknown word gives nullopt and does not fall back to Auto, so the caller can tell bad input
// from automatic.
template <class tValue, std::size_t N>
std::optional<tValue> ValueIn(const sSpelled<tValue> (&table)[N], const std::string& word, eSpelling spelling)
{
    for (const auto& row : table) {
        if (EqualsIgnoringCase(word, row.words[static_cast<std::size_t>(spelling)])) {
            return row.value;
        }
    }
    return std::nullopt;
}

} // namespace

// The type of the value selects the overload and with it the table; a table of another parameter
// would not compile, since NameIn deduces one tValue from both.
const char* AntennaName(eCodeRate value, eSpelling spelling)
{
    return NameIn(kCodeRates, value, spelling);
}

const char* AntennaName(eAntennaModulation value, eSpelling spelling)
{
    return NameIn(kModulations, value, spelling);
}

const char* AntennaName(eTransmissionMode value, eSpelling spelling)
{
    return NameIn(kTransmissionModes, value, spelling);
}

const char* AntennaName(eGuardInterval value, eSpelling spelling)
{
    return NameIn(kGuardIntervals, value, spelling);
}

const char* AntennaName(eHierarchy value, eSpelling spelling)
{
    return NameIn(kHierarchies, value, spelling);
}

// The header declares this template without a body, so each parameter type has its own
// specialization here. They stand before SetFrom is used, because a specialization must be
// declared before the first use that would instantiate it.
template <>
std::optional<eCodeRate> AntennaValue<eCodeRate>(const std::string& word, eSpelling spelling)
{
    return ValueIn(kCodeRates, word, spelling);
}

template <>
std::optional<eAntennaModulation> AntennaValue<eAntennaModulation>(const std::string& word, eSpelling spelling)
{
    return ValueIn(kModulations, word, spelling);
}

template <>
std::optional<eTransmissionMode> AntennaValue<eTransmissionMode>(const std::string& word, eSpelling spelling)
{
    return ValueIn(kTransmissionModes, word, spelling);
}

template <>
std::optional<eGuardInterval> AntennaValue<eGuardInterval>(const std::string& word, eSpelling spelling)
{
    return ValueIn(kGuardIntervals, word, spelling);
}

template <>
std::optional<eHierarchy> AntennaValue<eHierarchy>(const std::string& word, eSpelling spelling)
{
    return ValueIn(kHierarchies, word, spelling);
}

// A system other than DvbT2 gets the first-generation word.
const char* AntennaSystemName(eAntennaSystem system, eSpelling spelling)
{
    const bool second = system == eAntennaSystem::DvbT2;
    switch (spelling) {
    case eSpelling::Dvbv5: return second ? "DVBT2" : "DVBT";
    case eSpelling::InitialTuning: return second ? "T2" : "T";
    case eSpelling::Vdr: return second ? "1" : "0";
    // Zap has no word for the system and ends at the empty string below, not at a null pointer.
    case eSpelling::Zap: break;
    }
    return "";
}

// Relies on the order of eValue: the word parameters must form one unbroken run. An enumerator
// added inside it would pass this test, yet AntennaWord and SetAntennaWord would still treat it as
// unknown until it gets a case in both.
bool IsAntennaWord(eValue value)
{
    return value >= eValue::CodeRateHigh && value <= eValue::Hierarchy;
}

// Both code rates share one table, so Rate3_4 gives "34" for Vdr in either field; the letter that
// tells them apart is not part of the word. A value outside the six cases gives an empty string.
const char* AntennaWord(const sAntennaParameters& parameters, eValue value, eSpelling spelling)
{
    switch (value) {
    case eValue::CodeRateHigh: return AntennaName(parameters.codeRateHigh, spelling);
    case eValue::CodeRateLow: return AntennaName(parameters.codeRateLow, spelling);
    case eValue::AntennaModulation: return AntennaName(parameters.modulation, spelling);
    case eValue::TransmissionMode: return AntennaName(parameters.transmissionMode, spelling);
    case eValue::GuardInterval: return AntennaName(parameters.guardInterval, spelling);
    case eValue::Hierarchy: return AntennaName(parameters.hierarchy, spelling);
    default: return "";
    }
}

namespace {

// The field's type picks the AntennaValue specialization. The field is written after a match, so a
// word that is not found leaves its former value in place.
template <class tValue>
bool SetFrom(tValue& target, const std::string& word, eSpelling spelling)
{
    const std::optional<tValue> value = AntennaValue<tValue>(word, spelling);
    if (value) {
        target = *value;
    }
    return value.has_value();
}

} // namespace

// With InitialTuning, "qam64" sets the modulation to Qam64 and returns true; with Dvbv5 the same
// word matches no row, so the result is false.
bool SetAntennaWord(sAntennaParameters& parameters, eValue value, const std::string& word, eSpelling spelling)
{
    switch (value) {
    case eValue::CodeRateHigh: return SetFrom(parameters.codeRateHigh, word, spelling);
    case eValue::CodeRateLow: return SetFrom(parameters.codeRateLow, word, spelling);
    case eValue::AntennaModulation: return SetFrom(parameters.modulation, word, spelling);
    case eValue::TransmissionMode: return SetFrom(parameters.transmissionMode, word, spelling);
    case eValue::GuardInterval: return SetFrom(parameters.guardInterval, word, spelling);
    case eValue::Hierarchy: return SetFrom(parameters.hierarchy, word, spelling);
    // A value that is not spelled by a word is refused just like an unknown word; IsAntennaWord
    // tells the two cases apart.
    default: return false;
    }
}
