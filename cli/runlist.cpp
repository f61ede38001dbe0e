#include "cli/runlist.h"

#include <algorithm>
#include <vector>

namespace {

// A text that stands in one field of one line: a tab as a blank (it would
// end the field), other control characters as \xNN.
std::string InField(const std::string& text, const sRunTexts& texts)
{
    std::string field = text;
    for (char& c : field) {
        if (c == '\t') {
            c = ' ';
        }
    }
    return texts.Shown(field);
}

// The columns a text takes on the console: on Windows one per byte (the ANSI
// code page), elsewhere one per UTF-8 character.
std::size_t DisplayWidth(const std::string& text)
{
#ifdef _WIN32
    return text.size();
#else
    std::size_t width = 0;
    for (unsigned char c : text) {
        width += (c & 0xC0u) != 0x80u ? 1 : 0;
    }
    return width;
#endif
}

std::string Padded(const std::string& text, std::size_t width, bool right)
{
    const std::size_t used = DisplayWidth(text);
    const std::string padding(used < width ? width - used : 0, ' ');
    return right ? padding + text : text + padding;
}

} // namespace

std::string NetworkTable(const cChannelList& scan, eListLayout layout, const sRunTexts& texts)
{
    std::vector<std::vector<std::string>> rows;
    if (layout == eListLayout::Table) {
        rows.push_back({"ID", "Name", "Air mode", "Transponders", "Channels"});
    }
    for (unsigned i = 0; i < scan.GetNetworkCount(); ++i) {
        const cNetwork& network = *scan.GetNetwork(i);
        rows.push_back({std::to_string(network.GetNetworkId()), InField(texts.ForTerminal(network.GetName()), texts),
                        scan.GetSourceName(), std::to_string(network.GetTransportStreamCount()),
                        std::to_string(network.GetChannelCount())});
    }
    std::string text;
    if (layout == eListLayout::Tsv) {
        for (const auto& row : rows) {
            text += row[0] + '\t' + row[1] + '\t' + row[2] + '\t' + row[3] + '\t' + row[4] + '\n';
        }
        return text;
    }
    std::vector<std::size_t> widths(5, 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            widths[c] = std::max(widths[c], DisplayWidth(row[c]));
        }
    }
    for (const auto& row : rows) {
        std::string line = Padded(row[0], widths[0], true) + "  " + Padded(row[1], widths[1], false) + "  " +
                           Padded(row[2], widths[2], false) + "  " + Padded(row[3], widths[3], true) + "  " +
                           Padded(row[4], widths[4], true);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + '\n';
    }
    return text;
}
