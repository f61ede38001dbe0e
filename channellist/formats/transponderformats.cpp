// The three transponder list formats: what each writes around the shared
// header block and channel comment lines.
#include "channellist/formats/transponderlistwriter.h"

namespace {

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
    if (stream.GetModulation() != current.modulation) {
        current.modulation = stream.GetModulation();
        out.EndLine().Text("Modulation: ").Text(GetModulationName(current.modulation)).EndLine();
        changed = true;
    }
    if (stream.GetSymbolRate() != current.symbolRate) {
        current.symbolRate = stream.GetSymbolRate();
        out.EndLine().Text("Symbolrate: ").Unsigned(static_cast<uint32_t>(current.symbolRate) / 1000u).EndLine();
        changed = true;
    }
    if (stream.GetBandwidth() != current.bandwidth) {
        current.bandwidth = stream.GetBandwidth();
        out.EndLine().Text("BandWidth: ").Signed(current.bandwidth / 1000000).EndLine();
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
    out.Signed(stream.GetFrequency() / 1000).Char(',').Signed(stream.GetSymbolRate() / 1000).Char('"').EndLine();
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
    out.Unsigned(static_cast<uint32_t>(stream.GetFrequency()) / 1000u).Text(",V,");
    out.Unsigned(static_cast<uint32_t>(stream.GetSymbolRate()) / 1000u).Text(",,");
    out.Text(GetModulationName(stream.GetModulation())).EndLine();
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
