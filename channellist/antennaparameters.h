// The tuning parameters of an antenna transponder beyond its frequency and
// bandwidth: its delivery system and the settings of its signal. Each has an
// automatic value, the default, which a receiver finds out by itself; the
// Viewer's scans name none of them, so they stay at their defaults there.
// The formats spell the values in their own words (formats/antennanames.h).
#pragma once

#include <cstdint>
#include <tuple>

enum class eAntennaSystem : uint8_t { DvbT, DvbT2 };

// The code rate of the high- or low-priority stream; None: no such stream.
enum class eCodeRate : uint8_t { Auto, None, Rate1_2, Rate2_3, Rate3_4, Rate3_5, Rate4_5, Rate5_6, Rate6_7, Rate7_8 };

enum class eAntennaModulation : uint8_t { Auto, Qpsk, Qam16, Qam64, Qam256 };

enum class eTransmissionMode : uint8_t { Auto, Mode1K, Mode2K, Mode4K, Mode8K, Mode16K, Mode32K };

enum class eGuardInterval : uint8_t {
    Auto,
    Guard1_4,
    Guard1_8,
    Guard1_16,
    Guard1_32,
    Guard1_128,
    Guard19_128,
    Guard19_256
};

enum class eHierarchy : uint8_t { Auto, None, Alpha1, Alpha2, Alpha4 };

struct sAntennaParameters {
    eAntennaSystem system = eAntennaSystem::DvbT;
    eCodeRate codeRateHigh = eCodeRate::Auto;
    eCodeRate codeRateLow = eCodeRate::Auto;
    eAntennaModulation modulation = eAntennaModulation::Auto;
    eTransmissionMode transmissionMode = eTransmissionMode::Auto;
    eGuardInterval guardInterval = eGuardInterval::Auto;
    eHierarchy hierarchy = eHierarchy::Auto;
    // DVB-T2's physical layer pipe (PLP); 0 unless a file names another.
    uint32_t streamId = 0;

    auto Tied() const
    {
        return std::tie(system, codeRateHigh, codeRateLow, modulation, transmissionMode, guardInterval, hierarchy,
                        streamId);
    }
    bool operator==(const sAntennaParameters& other) const { return Tied() == other.Tied(); }
    bool operator!=(const sAntennaParameters& other) const { return !(*this == other); }
    bool operator<(const sAntennaParameters& other) const { return Tied() < other.Tied(); }
};
