// The three tuning file formats of Linux DVB programs: what each writes for
// one transponder or one channel.
#include "channellist/formats/tuningfilewriter.h"

namespace {

// ---- dvbv5 ------------------------------------------------------------------

// The tuning keys of one transponder, one "KEY = value" line each. The
// dvbv5 reader takes a '#' anywhere in a line as the start of a comment, so
// nothing but numbers and fixed words stand on these lines.
void WriteDvbv5TuningKeys(cTextOutput& out, const cTransportStream& stream, int8_t airMode)
{
    const uint32_t frequency = static_cast<uint32_t>(stream.GetFrequency());
    if (airMode == kAirModeCable) {
        out.Text("\tDELIVERY_SYSTEM = DVBC/ANNEX_A").EndLine();
        out.Text("\tFREQUENCY = ").Unsigned(frequency).EndLine();
        out.Text("\tSYMBOL_RATE = ").Unsigned(static_cast<uint32_t>(stream.GetSymbolRate())).EndLine();
        out.Text("\tINNER_FEC = NONE").EndLine();
        out.Text("\tMODULATION = ").Text(Dvbv5ModulationName(stream.GetModulation())).EndLine();
        out.Text("\tINVERSION = AUTO").EndLine();
        return;
    }
    out.Text("\tDELIVERY_SYSTEM = DVBT").EndLine();
    out.Text("\tFREQUENCY = ").Unsigned(frequency).EndLine();
    out.Text("\tBANDWIDTH_HZ = ").Signed(AntennaBandwidth(stream.GetBandwidth())).EndLine();
    out.Text("\tCODE_RATE_HP = AUTO").EndLine();
    out.Text("\tCODE_RATE_LP = AUTO").EndLine();
    out.Text("\tMODULATION = QAM/AUTO").EndLine();
    out.Text("\tTRANSMISSION_MODE = AUTO").EndLine();
    out.Text("\tGUARD_INTERVAL = AUTO").EndLine();
    out.Text("\tHIERARCHY = NONE").EndLine();
    out.Text("\tINVERSION = AUTO").EndLine();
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
    out.Text("\tNETWORK_ID = ").Unsigned(static_cast<uint32_t>(channel->GetNetworkId())).EndLine();
    out.Text("\tVCHANNEL = ").Signed(channel->GetChannelNumber()).EndLine();
    out.EndLine();
}

// ---- initial tuning lines ---------------------------------------------------

void WriteInitialTuningLine(cTextOutput& out, const cTransportStream& stream, const cChannel*, const std::string&,
                            int8_t airMode)
{
    const uint32_t frequency = static_cast<uint32_t>(stream.GetFrequency());
    if (airMode == kAirModeCable) {
        out.Text("C ").Unsigned(frequency).Char(' ').Unsigned(static_cast<uint32_t>(stream.GetSymbolRate()));
        out.Text(" NONE ").Text(InitialTuningModulationName(stream.GetModulation())).EndLine();
        return;
    }
    out.Text("T ").Unsigned(frequency).Char(' ');
    const int32_t bandwidth = AntennaBandwidth(stream.GetBandwidth());
    if (bandwidth == 0) {
        out.Text("AUTO");
    } else {
        out.Signed(bandwidth / 1000000).Text("MHz");
    }
    out.Text(" AUTO AUTO AUTO AUTO AUTO NONE").EndLine();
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

bool EqualsIgnoringCase(const std::string& text, const char* word)
{
    std::size_t i = 0;
    for (; i < text.size() && word[i] != '\0'; ++i) {
        const char a = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        const char b = word[i] >= 'a' && word[i] <= 'z' ? static_cast<char>(word[i] - 'a' + 'A') : word[i];
        if (a != b) {
            return false;
        }
    }
    return i == text.size() && word[i] == '\0';
}

int32_t AntennaBandwidth(int32_t bandwidth)
{
    return bandwidth == 6000000 || bandwidth == 7000000 || bandwidth == 8000000 ? bandwidth : 0;
}
