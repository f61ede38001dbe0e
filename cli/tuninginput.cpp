#include "cli/tuninginput.h"

#include <cstdint>

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string LowerAscii(std::string text)
{
    for (char& c : text) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
    }
    return text;
}

// The base name without an extension of letters only, of 1 to 8 of them.
std::string Stem(const std::string& baseName)
{
    const std::size_t dot = baseName.rfind('.');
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

std::string Plural(std::size_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The last part of the path, its extension kept.
std::string LastPart(const std::string& path, const sAnsiCodePage& codePage)
{
    const std::vector<std::string> parts = SplitPath(path, codePage);
    return parts.empty() ? std::string() : parts.back();
}

} // namespace

std::string NetworkNameOfFile(const std::string& path, const sAnsiCodePage& codePage)
{
    const std::string stem = Stem(LastPart(path, codePage));
    if (stem.empty() || IsGenericName(stem)) {
        return std::string();
    }
    return NetworkNameFromFileName(stem, codePage);
}

std::string NetworkNameOfId(int32_t networkId)
{
    return "Network " + std::to_string(networkId);
}

std::string TuningFileSource(bool dvbv5, const std::string& path, const sAnsiCodePage& codePage)
{
    const std::string kind = dvbv5 ? "dvbv5 file" : "initial-tuning file";
    return path == "-" ? kind + " on standard input" : kind + " " + LastPart(path, codePage);
}

std::vector<std::string> CountedWarnings(const std::vector<sTuningReadMessage>& warnings, std::size_t maxLines)
{
    struct sKind {
        std::string kind;
        const sTuningReadMessage* first;
        int lastLine;
        std::size_t count;
    };
    std::vector<sKind> kinds;
    for (const sTuningReadMessage& warning : warnings) {
        sKind* found = nullptr;
        for (sKind& kind : kinds) {
            found = kind.kind == warning.kind ? &kind : found;
        }
        if (found == nullptr) {
            kinds.push_back({warning.kind, &warning, warning.line, 1});
        } else {
            found->lastLine = warning.line;
            ++found->count;
        }
    }
    std::vector<std::string> lines;
    const std::size_t shown = kinds.size() <= maxLines ? kinds.size() : (maxLines > 0 ? maxLines - 1 : 0);
    for (std::size_t i = 0; i < shown; ++i) {
        const sKind& kind = kinds[i];
        if (kind.count == 1) {
            lines.push_back(", line " + std::to_string(kind.first->line) + ": " + kind.first->text);
        } else {
            lines.push_back(": " + std::to_string(kind.count) + " " + kind.kind + " left out (lines " +
                            std::to_string(kind.first->line) + " to " + std::to_string(kind.lastLine) + ")");
        }
    }
    if (shown < kinds.size()) {
        std::size_t more = 0;
        for (std::size_t i = shown; i < kinds.size(); ++i) {
            more += kinds[i].count;
        }
        lines.push_back(": " + Plural(more, "more entry", "more entries") + " of " +
                        Plural(kinds.size() - shown, "other kind", "other kinds") + " left out");
    }
    return lines;
}

std::optional<std::size_t> NotTextAt(const std::string& bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const bool text = c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0x1A;
        if (!text) {
            return i;
        }
    }
    return std::nullopt;
}
