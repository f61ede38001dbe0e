/*
 * Derives names for networks that carry none, from the path of the file or from the network's id.
 * A path is cut to its last part and then to a stem; a stem that suits whatever network yields an
 * empty string, which tells the caller to fall back on the id. Renaming a scan replaces the
 * networks' names without looking at the old ones.
 */
#include "channellist/formats/networknames.h"

#include <vector>

#include "channellist/formats/tuningfilereader.h"

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string LowerAscii(std::string text)
{
    for (char& c : text) {
        // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61). Bytes outside A to Z pass unchanged,
        // so multi-byte text survives and no locale plays a part.
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
    }
    return text;
}

// The base name without an extension of letters only, of 1 to 8 of them.
std::string Stem(const std::string& baseName)
{
    const std::size_t dot = baseName.rfind('.');
    // "x.conf" gives "x", but in "Sat-19.2E" the part after the last dot is "2E", whose digit
    // keeps the name whole. A name whose last dot comes first or ends it is kept too.
    if (dot == std::string::npos || dot == 0 || baseName.size() - dot - 1 > 8 || dot + 1 == baseName.size()) {
        return baseName;
    }
    for (std::size_t i = dot + 1; i < baseName.size(); ++i) {
        if (!IsAsciiLetter(baseName[i])) {
            return baseName;
        }
    }
    return baseName.substr(0, dot);
}

// The names programs give their files whatever network they hold.
bool IsGenericName(const std::string& stem)
{
    static const char* const kGeneric[] = {"channels", "channel",        "scanfile",     "scan",
                                           "initial",  "dvb_channel",    "dvb",          "tuning",
                                           "zap",      "dvbv5_channels", "dvb-channels", "stdin"};
    const std::string lower = LowerAscii(stem);
    for (const char* name : kGeneric) {
        if (lower == name) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string LastPathPart(const std::string& path, const sAnsiCodePage& codePage)
{
    const std::vector<std::string> parts = SplitPath(path, codePage);
    return parts.empty() ? std::string() : parts.back();
}

std::string NetworkNameOfFile(const std::string& path, const sAnsiCodePage& codePage)
{
    const std::string stem = Stem(LastPathPart(path, codePage));
    if (stem.empty() || IsGenericName(stem)) {
        return std::string();
    }
    return NetworkNameFromFileName(stem, codePage);
}

std::string NetworkNameOfId(int32_t networkId)
{
    return "Network " + std::to_string(networkId);
}

void NameUnnamedNetworks(cChannelList& scan, bool standardInput)
{
    for (unsigned i = 0; i < scan.GetNetworkCount(); ++i) {
        cNetwork& network = *scan.GetNetwork(i);
        network.SetName(standardInput ? kStandardInputNetworkName : NetworkNameOfId(network.GetNetworkId()));
    }
}
