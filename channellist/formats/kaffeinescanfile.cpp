#include "channellist/formats/kaffeinescanfile.h"

#include "channellist/formats/textoutput.h"
#include "channellist/formats/tuningfilewriter.h"

namespace {

// One line of the file: where it starts, its text without the line end, and
// where the next one starts.
struct sLine {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

std::vector<sLine> LinesOf(const std::string& text)
{
    std::vector<sLine> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t feed = text.find('\n', begin);
        const std::size_t next = feed == std::string::npos ? text.size() : feed + 1;
        std::size_t end = feed == std::string::npos ? text.size() : feed;
        if (end > begin && text[end - 1] == '\r') {
            --end;
        }
        lines.push_back({begin, end, next});
        begin = next;
    }
    return lines;
}

// The name of a section header line ("[name]"), none for any other line.
std::optional<std::string> SectionName(const std::string& text, const sLine& line)
{
    if (line.end - line.begin < 2 || text[line.begin] != '[' || text[line.end - 1] != ']') {
        return std::nullopt;
    }
    return text.substr(line.begin + 1, line.end - line.begin - 2);
}

bool IsDateCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '-';
}

// Sets the date of the "[date]" section's value line, as "date=..." or as a
// bare date, whichever form the line has; a section without one gets a bare
// date line, as Kaffeine's own scan file has it, and a file without one a
// "[date]" section first.
std::string WithDate(const std::string& text, const std::string& day, const std::string& lineEnd)
{
    const std::vector<sLine> lines = LinesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (SectionName(text, lines[i]) != std::string("date")) {
            continue;
        }
        for (std::size_t j = i + 1; j < lines.size() && !SectionName(text, lines[j]); ++j) {
            const std::string value = text.substr(lines[j].begin, lines[j].end - lines[j].begin);
            const std::size_t equals = value.find('=');
            if (value.find_first_not_of(' ') == std::string::npos) {
                continue;
            }
            std::size_t from = equals == std::string::npos ? 0 : value.find_first_not_of(' ', equals + 1);
            from = from == std::string::npos ? value.size() : from;
            std::size_t to = from;
            while (to < value.size() && IsDateCharacter(value[to])) {
                ++to;
            }
            return text.substr(0, lines[j].begin + from) + day + text.substr(lines[j].begin + to);
        }
        const std::string afterHeader = lines[i].next == lines[i].end ? lineEnd : "";
        return text.substr(0, lines[i].next) + afterHeader + day + lineEnd + text.substr(lines[i].next);
    }
    return "[date]" + lineEnd + day + lineEnd + text;
}

// Puts one section's text in place of the section of that name (its header
// and its lines up to the blank lines before the next header), or after
// the last line.
std::string WithSection(const std::string& text, const std::string& name, const std::string& section,
                        const std::string& lineEnd)
{
    const std::vector<sLine> lines = LinesOf(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (SectionName(text, lines[i]) != name) {
            continue;
        }
        std::size_t last = i;
        for (std::size_t j = i + 1; j < lines.size() && !SectionName(text, lines[j]); ++j) {
            last = lines[j].end > lines[j].begin ? j : last;
        }
        // A last line without a line end keeps having none.
        const bool ended = lines[last].next > lines[last].end;
        const std::string replacement = ended ? section : section.substr(0, section.size() - lineEnd.size());
        return text.substr(0, lines[i].begin) + replacement + text.substr(lines[last].next);
    }
    const bool ended = text.empty() || text.back() == '\n';
    return text + (ended ? "" : lineEnd) + section;
}

} // namespace

std::optional<std::string> KaffeineSectionsText(const std::vector<sKaffeineSection>& sections, int8_t airMode,
                                                const char* lineEnd)
{
    if (airMode != kAirModeCable && airMode != kAirModeAntenna) {
        return std::nullopt;
    }
    cTextOutput out(lineEnd);
    for (const sKaffeineSection& section : sections) {
        out.Char('[').Text(section.name).Char(']').EndLine();
        section.network->SortTransportStreams(cNetwork::ByFrequency);
        for (const auto& stream : section.network->GetTransportStreams()) {
            // Kaffeine reads the lines of the initial-tuning files.
            if (IsTunable(*stream, airMode)) {
                kInitialTuningFormat.writeEntry(out, *stream, nullptr, std::string(), airMode);
            }
        }
    }
    return out.TakeContent();
}

std::string MergedKaffeineScanFile(const std::string& old, const std::vector<std::string>& sections,
                                   const sLocalDate& date)
{
    const std::size_t feed = old.find('\n');
    const std::string lineEnd = feed != std::string::npos && feed > 0 && old[feed - 1] == '\r' ? "\r\n" : "\n";
    std::string merged = WithDate(old, IsoDate(date), lineEnd);
    for (const std::string& section : sections) {
        const std::vector<sLine> lines = LinesOf(section);
        std::string text;
        for (const sLine& line : lines) {
            text += section.substr(line.begin, line.end - line.begin) + lineEnd;
        }
        const std::optional<std::string> name = lines.empty() ? std::nullopt : SectionName(section, lines.front());
        merged = WithSection(merged, name.value_or(std::string()), text, lineEnd);
    }
    return merged;
}
