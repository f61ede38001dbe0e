// The antenna parameters (channellist/antennaparameters.h) in the words of
// each format that holds them: one table per parameter, a row per value
// with its spelling in every format, so that a writer and a reader of one
// format, and the formats among them, agree.
//
// dvbv5 writes the words of libdvbv5 ("3/4", "QAM/64", "8K", "1/16", "NONE");
// the initial-tuning lines those of the older scan files and w_scan -I
// ("3/4", "QAM64", "8k", "1/16", "NONE"); VDR's parameter string a number
// after the parameter's letter (C34, M64, T8, G16, Y0); zap lines the names
// of the Linux DVB API's enums (FEC_3_4, QAM_64, TRANSMISSION_MODE_8K,
// GUARD_INTERVAL_1_16, HIERARCHY_NONE).
#pragma once

#include <optional>
#include <string>

#include "channellist/antennaparameters.h"
#include "channellist/formats/fieldtable.h"

enum class eSpelling : uint8_t { Dvbv5, InitialTuning, Vdr, Zap };

// The value's word in that format; for Vdr the number after the letter.
const char* AntennaName(eCodeRate value, eSpelling spelling);
const char* AntennaName(eAntennaModulation value, eSpelling spelling);
const char* AntennaName(eTransmissionMode value, eSpelling spelling);
const char* AntennaName(eGuardInterval value, eSpelling spelling);
const char* AntennaName(eHierarchy value, eSpelling spelling);

// The value a word of that format stands for (any case); none for a word
// the format does not use for the parameter.
template <class tValue>
std::optional<tValue> AntennaValue(const std::string& word, eSpelling spelling);

// The delivery system as dvbv5 names it ("DVBT", "DVBT2"), the kind of an
// initial-tuning line ("T", "T2") and VDR's S parameter ("0", "1").
const char* AntennaSystemName(eAntennaSystem system, eSpelling spelling);

// True when the value is one of the parameters spelled by a word
// (eValue::CodeRateHigh to eValue::Hierarchy).
bool IsAntennaWord(eValue value);
// The word the parameters hold for that value.
const char* AntennaWord(const sAntennaParameters& parameters, eValue value, eSpelling spelling);
// Sets that value from a word; false (nothing set) when the format has no such word for it.
bool SetAntennaWord(sAntennaParameters& parameters, eValue value, const std::string& word, eSpelling spelling);
