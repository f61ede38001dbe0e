/*
 * Splits a Windows command line into its arguments for the tests. Both public functions fill one
 * result through the same scanner, SplitFrom, and differ only in the start: the whole-line form
 * first stores argument 0 by its own rule and hands on the position after it, while the arguments
 * form scans from 0.
 */
#include "cno/tests/windowsargv.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Splits text from position `at` on by the general rules, appending to `split`.
void SplitFrom(const std::string& text, std::size_t at, sSplitArguments& split)
{
    for (;;) {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        if (at >= text.size()) {
            return;
        }
        std::string argument;
        bool quoted = false;
        while (at < text.size() && (quoted || !IsBlank(text[at]))) {
            if (text[at] == '\\') {
                std::size_t backslashes = 0;
                while (at < text.size() && text[at] == '\\') {
                    ++backslashes;
                    ++at;
                }
                // Three backslashes and a quote give one backslash and a literal quote, consumed
                // here. After an even count the quote stays unread, so the next round treats it as
                // a delimiter.
                if (at < text.size() && text[at] == '"') {
                    argument.append(backslashes / 2, '\\');
                    if (backslashes % 2 == 1) {
                        argument += '"';
                        ++at;
                    }
                } else {
                    argument.append(backslashes, '\\');
                }
                continue;
            }
            if (text[at] == '"') {
                if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
                    argument += '"';
                    at += 2;
                    continue;
                }
                quoted = !quoted;
                ++at;
                continue;
            }
            argument += text[at++];
        }
        // Stored even when empty, so "" counts as an argument. An open quoted part runs to the end
        // of the text, so only the last argument can leave the flag true.
        split.arguments.push_back(argument);
        split.endsInsideQuotes = quoted;
    }
}

} // namespace

sSplitArguments SplitWindowsCommandLine(const std::string& commandLine)
{
    sSplitArguments split;
    std::size_t at = 0;
    std::string program;
    if (!commandLine.empty() && commandLine[0] == '"') {
        const std::size_t close = commandLine.find('"', 1);
        program = commandLine.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        at = close == std::string::npos ? commandLine.size() : close + 1;
        split.endsInsideQuotes = close == std::string::npos;
    } else {
        while (at < commandLine.size() && !IsBlank(commandLine[at])) {
            ++at;
        }
        program = commandLine.substr(0, at);
    }
    // Pushed even for an empty command line, so the result has at least one element.
    split.arguments.push_back(program);
    SplitFrom(commandLine, at, split);
    return split;
}

sSplitArguments SplitWindowsArguments(const std::string& arguments)
{
    sSplitArguments split;
    SplitFrom(arguments, 0, split);
    return split;
}
