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

// The columns a text of the table takes: one per character where it is shown
// as characters (a UTF-8 terminal, or a console on Windows); one per byte of
// the ANSI code page where it goes to a file or a pipe on Windows, as today's
// readers of that output count.
std::size_t DisplayWidth(const std::string& text, const sRunTexts& texts, bool onConsole)
{
    if (!texts.utf8System && !onConsole) {
        return text.size();
    }
    std::size_t width = 0;
    for (unsigned char c : texts.utf8System ? text : NarrowToUtf8(texts.codec, text)) {
        width += (c & 0xC0u) != 0x80u ? 1 : 0;
    }
    return width;
}

std::string Padded(const std::string& text, std::size_t width, bool right, const sRunTexts& texts, bool onConsole)
{
    const std::size_t used = DisplayWidth(text, texts, onConsole);
    const std::string padding(used < width ? width - used : 0, ' ');
    return right ? padding + text : text + padding;
}

} // namespace

std::string NetworkTable(const cChannelList& scan, eListLayout layout, const sRunTexts& texts, bool onConsole)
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
            widths[c] = std::max(widths[c], DisplayWidth(row[c], texts, onConsole));
        }
    }
    const auto pad = [&texts, onConsole](const std::string& field, std::size_t width, bool right) {
        return Padded(field, width, right, texts, onConsole);
    };
    for (const auto& row : rows) {
        std::string line = pad(row[0], widths[0], true) + "  " + pad(row[1], widths[1], false) + "  " +
                           pad(row[2], widths[2], false) + "  " + pad(row[3], widths[3], true) + "  " +
                           pad(row[4], widths[4], true);
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + '\n';
    }
    return text;
}
