/*
 * Builds the texts that tell the user where a tuning file came from and what was left out of it.
 * Warnings are grouped by kind in one pass, then turned into lines, with the kinds that do not fit
 * summed up in the last one.
 */
#include "cli/tuninginput.h"

namespace {

std::string Plural(std::size_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

std::string TuningFileSource(const std::string& kind, const std::string& path, const sAnsiCodePage& codePage)
{
    return path == "-" ? kind + " on standard input" : kind + " " + LastPathPart(path, codePage);
}

std::vector<std::string> CountedWarnings(const std::vector<sTuningReadMessage>& warnings, std::size_t maxLines)
{
    struct sKind {
        std::string kind;
        // Points into the caller's vector, which outlives this local list.
        const sTuningReadMessage* first;
        int lastLine;
        std::size_t count;
    };
    std::vector<sKind> kinds;
    for (const sTuningReadMessage& warning : warnings) {
        sKind* found = nullptr;
        for (sKind& kind : kinds) {
            // No kind is listed twice, so at most one entry matches and going on after it changes
            // nothing.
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
    // When the kinds do not all fit, one line is kept for the rest: 8 kinds and a limit of 4 show
    // 3. The test for 0 keeps the unsigned subtraction from wrapping.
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
