/*
 * Splits the text in one pass into fields and records, with a single byte position that moves
 * forward through quoted fields, plain fields and separators. A record joins the result only at
 * its CR LF, and the first broken rule ends the reading without any records.
 */
#include "channellist/tests/csvreader.h"

#include <algorithm>

namespace {

// Returns the empty result, so a caller can report and leave in one statement; a null error
// pointer drops the text.
std::optional<std::vector<CsvRecord>> Fail(std::string* error, const char* what, std::size_t at)
{
    if (error != nullptr) {
        *error = std::string(what) + " at byte " + std::to_string(at);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<CsvRecord>> ReadCsv(const std::string& text, std::string* error)
{
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::size_t at = 0;
    while (at < text.size()) {
        std::string field;
        if (text[at] == '"') {
            ++at;
            for (;;) {
                if (at >= text.size()) {
                    return Fail(error, "unclosed quoted field", at);
                }
                if (text[at] == '"') {
                    // A doubled quote stands for one and the field goes on: "x""y" in quotes gives
                    // x"y. A single one closes it.
                    if (at + 1 < text.size() && text[at + 1] == '"') {
                        field += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                // The run of bytes up to the next double quote, at once.
                const std::size_t quote = std::min(text.find('"', at), text.size());
                field.append(text, at, quote - at);
                at = quote;
            }
        } else {
            const std::size_t end = std::min(text.find_first_of(",\r\n\"", at), text.size());
            field.assign(text, at, end - at);
            at = end;
            if (at < text.size() && text[at] == '"') {
                return Fail(error, "double quote in a plain field", at);
            }
        }
        record.push_back(field);
        if (at >= text.size()) {
            return Fail(error, "last record without CR LF", at);
        }
        // After a comma another field must follow, even an empty one: "1," and CR LF give "1" and
        // "".
        if (text[at] == ',') {
            ++at;
            continue;
        }
        if (text.compare(at, 2, "\r\n") != 0) {
            return Fail(error, "field not followed by a comma or CR LF", at);
        }
        at += 2;
        records.push_back(record);
        record.clear();
    }
    // Reached when the text ends right after a comma, as in "b,".
    if (!record.empty()) {
        return Fail(error, "last record without CR LF", at);
    }
    return records;
}
