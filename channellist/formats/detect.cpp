/*
 * Guesses a format in stages, each stage relying on the one before. GuessFormat strips a byte
 * order mark or infers UTF-16, compares raw bytes with the binary signatures, narrows the head to
 * one byte per character and rejects control characters. What remains is cut into trimmed,
 * non-blank lines, which go to the registry test or to FormatOfLines; that one looks at the first
 * line that is no comment, then at keys, and last counts matching lines. Nothing is kept between
 * calls, and the lines are views into the narrowed text, which has to outlive them.
 */
#include "channellist/formats/detect.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "channellist/formats/textscan.h"

namespace {

bool StartsWith(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

// Maps A to Z and nothing else, whatever the locale. Bytes from 0x80 up pass unchanged, where
// std::tolower on a negative char would be undefined.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view start)
{
    if (text.size() < start.size()) {
        return false;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (LowerAscii(text[i]) != LowerAscii(start[i])) {
            return false;
        }
    }
    return true;
}

// Tries each offset at which the part still fits. The bound adds to `at` rather than subtracting
// the sizes, as an unsigned difference would wrap round for a part longer than the text; such a
// part is simply not found.
bool ContainsIgnoringCase(std::string_view text, std::string_view part)
{
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        if (StartsWithIgnoringCase(text.substr(at), part)) {
            return true;
        }
    }
    return false;
}

bool AllDigits(std::string_view text)
{
    // all_of is true for an empty range, so an empty field has to be refused separately. "410"
    // passes, "410.5" and "-1" do not.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Known signatures of files that are not text.
struct sSignature {
    std::string_view bytes;
    const char* what;
};
// Two literals are split because a hex escape takes every hex digit that follows: the E of ELF and
// the 7 of 7zXZ would become part of the escape. A string_view made from a literal ends at its
// first zero byte, so a signature containing one would need an explicit length.
constexpr sSignature kBinarySignatures[] = {
    {"\x89PNG", "a PNG image"},
    {"\xFF\xD8\xFF", "a JPEG image"},
    {"GIF8", "a GIF image"},
    {"\x7F"
     "ELF",
     "a program (ELF)"},
    {"MZ", "a Windows program"},
    {"PK\x03\x04", "a zip archive"},
    {"\x1F\x8B", "a gzip archive"},
    {"BZh", "a bzip2 archive"},
    {"\xFD"
     "7zXZ",
     "an xz archive"},
    {"%PDF-", "a PDF document"},
};

// UTF-16 without a byte order mark: nearly every other byte of the head is
// zero (ASCII text, as every one of these formats begins with).
eHeadEncoding Utf16WithoutMark(std::string_view head)
{
    const std::size_t pairs = std::min<std::size_t>(head.size() / 2, 256);
    // Fewer than four pairs are too little evidence, so a head under 8 bytes counts as plain
    // bytes.
    if (pairs < 4) {
        return eHeadEncoding::Bytes;
    }
    std::size_t zeroEven = 0, zeroOdd = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        zeroEven += head[2 * i] == '\0';
        zeroOdd += head[2 * i + 1] == '\0';
    }
    // At least nine tenths of the high bytes must be zero and none of the low ones: with 256
    // pairs, 231 zeros at odd offsets. A head full of zeros fails both tests, stays Bytes and is
    // then turned down by NotTextAt.
    if (zeroOdd * 10 >= pairs * 9 && zeroEven == 0) {
        return eHeadEncoding::Utf16LE;
    }
    if (zeroEven * 10 >= pairs * 9 && zeroOdd == 0) {
        return eHeadEncoding::Utf16BE;
    }
    return eHeadEncoding::Bytes;
}

// The head as bytes to look at: UTF-16 code units become their ASCII
// character, or 0x80 for any other (every signature is ASCII).
std::string Narrowed(std::string_view head, eHeadEncoding encoding)
{
    if (encoding == eHeadEncoding::Bytes) {
        return std::string(head);
    }
    std::string text;
    text.reserve(head.size() / 2);
    // An odd byte at the end is half a code unit and is left out.
    for (std::size_t i = 0; i + 1 < head.size(); i += 2) {
        const unsigned low = static_cast<unsigned char>(encoding == eHeadEncoding::Utf16LE ? head[i] : head[i + 1]);
        const unsigned high = static_cast<unsigned char>(encoding == eHeadEncoding::Utf16LE ? head[i + 1] : head[i]);
        const unsigned unit = high << 8 | low;
        // The whole unit is compared, not its low byte: U+0100 has a zero low byte but becomes
        // 0x80, which NotTextAt accepts, while a real U+0000 stays a NUL and is caught there.
        text += unit < 0x80 ? char(unit) : '\x80';
    }
    return text;
}

// The head's lines without their line ends (LF, CR LF or a lone CR); the last
// one is dropped where the head may have cut it.
std::vector<std::string_view> LinesOf(std::string_view text, bool wholeFile)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            // CR LF is one line end: the LF is stepped over here, otherwise it would add an empty
            // line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size() && wholeFile) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

bool IsComment(std::string_view line)
{
    return StartsWith(line, "#") || StartsWith(line, ";") || StartsWith(line, "//");
}

// Empty fields are kept, so positions stay fixed: n separators give n + 1 fields, and ":ARD" gives
// "" and "ARD". The result is never empty, but callers must check its size before they index it.
std::vector<std::string_view> FieldsOf(std::string_view line, char separator)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t at; (at = line.find(separator, start)) != std::string_view::npos; start = at + 1) {
        fields.push_back(line.substr(start, at - start));
    }
    fields.push_back(line.substr(start));
    return fields;
}

// "C 330000000 6900000 NONE QAM256", "T 522000000 8MHz ...", "T2 ...", "S ...", "A ...".
bool IsInitialTuningLine(std::string_view line)
{
    static constexpr std::string_view kKinds[] = {"C", "T", "T2", "S", "S1", "S2", "A"};
    const std::size_t blank = line.find_first_of(" \t");
    if (blank == std::string_view::npos) {
        return false;
    }
    const std::string_view kind = line.substr(0, blank);
    const std::string_view rest = Trimmed(line.substr(blank));
    const std::size_t end = rest.find_first_of(" \t");
    // When nothing follows the number, `end` is npos and substr takes all of `rest`. "T2 522000000
    // 8MHz" gives the kind "T2" and the digits "522000000".
    return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds) && AllDigits(rest.substr(0, end));
}

// "Das Erste:410:M64:C:6900:101:102:104:0:28106:0:0:0" and the group lines ":ARD".
bool IsVdrLine(std::string_view line)
{
    if (StartsWith(line, ":")) {
        return true;
    }
    const std::vector<std::string_view> fields = FieldsOf(line, ':');
    // The test for an empty fourth field also guards the fields[3][0] below.
    if (fields.size() < 12 || !AllDigits(fields[1]) || fields[3].empty()) {
        return false;
    }
    // The source: C(able), T(errestrial), S(atellite) with its position, A(TSC), I(PTV), ...
    return std::string_view("CTSAIPW").find(fields[3][0]) != std::string_view::npos &&
           !StartsWith(fields[2], "INVERSION_");
}

// The zap programs' lines: cable "ZDF:394000000:INVERSION_AUTO:6900000:FEC_NONE:QAM_64:110:120:28006",
// antenna with INVERSION_ and BANDWIDTH_, satellite "Name:12187:h:0:27500:163:104:12003",
// ATSC "Name:57028615:8VSB:49:52:3".
bool IsZapLine(std::string_view line)
{
    const std::vector<std::string_view> fields = FieldsOf(line, ':');
    // Six fields are the minimum here, which covers the highest index used below, fields[4].
    if (fields.size() < 6 || !AllDigits(fields[1])) {
        return false;
    }
    if (StartsWith(fields[2], "INVERSION_")) {
        return true;
    }
    static constexpr std::string_view kPolarisations[] = {"h", "v", "l", "r", "H", "V", "L", "R"};
    if (fields.size() >= 8 &&
        std::find(std::begin(kPolarisations), std::end(kPolarisations), fields[2]) != std::end(kPolarisations)) {
        // In the satellite example above, fields[2] is "h" and fields[4] is "27500". A line with a
        // polarisation is decided here and does not reach the ATSC test.
        return AllDigits(fields[4]);
    }
    static constexpr std::string_view kAtsc[] = {"8VSB", "16VSB", "QAM_64", "QAM_256"};
    return fields.size() == 6 && std::find(std::begin(kAtsc), std::end(kAtsc), fields[2]) != std::end(kAtsc);
}

// A registry export: which keys it holds.
std::string RegistryFormat(const std::vector<std::string_view>& lines)
{
    for (const std::string_view line : lines) {
        // Only key lines count, so a path inside a value cannot decide the format. The first key
        // line that matches ends the search.
        if (!StartsWith(line, "[")) {
            continue;
        }
        if (ContainsIgnoringCase(line, "\\FireDTV\\")) {
            return "reg";
        }
        if (ContainsIgnoringCase(line, "\\anysee")) {
            return "viewer";
        }
    }
    return "";
}

// Sections of "KEY = value" lines: a dvbv5 file when they name a delivery
// system or a frequency; a channel file when an entry has a service id or a
// channel number (the collection names some transponders as well).
std::string Dvbv5Format(const std::vector<std::string_view>& lines)
{
    bool dvbv5 = false, channels = false;
    for (const std::string_view line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        dvbv5 = dvbv5 || SameWord(key, "DELIVERY_SYSTEM") || SameWord(key, "FREQUENCY");
        channels = channels || SameWord(key, "SERVICE_ID") || SameWord(key, "VCHANNEL");
    }
    // A service id or channel number alone is not enough: without a delivery system or frequency
    // key the result is empty. The flags are gathered over all lines, so the order of keys and
    // entries does not matter.
    return !dvbv5 ? "" : channels ? "dvbv5-channels" : "dvbv5";
}

// The line format most lines are of, when at least half of them are.
std::string LineFormat(const std::vector<std::string_view>& lines)
{
    struct sCount {
        const char* format;
        bool (*matches)(std::string_view);
        std::size_t lines = 0;
    };
    // The order settles ties, as max_element returns the first of equal counts. A line with twelve
    // or more fields such as "Name:12187:h:S19.2E:27500:..." matches both IsVdrLine and IsZapLine,
    // and "vdr" wins by standing first.
    sCount counts[] = {{"channels", IsInitialTuningLine}, {"vdr", IsVdrLine}, {"zap", IsZapLine}};
    std::size_t significant = 0;
    for (const std::string_view line : lines) {
        if (StartsWith(line, "#")) {
            continue;
        }
        ++significant;
        for (sCount& count : counts) {
            count.lines += count.matches(line);
        }
    }
    const sCount& best = *std::max_element(std::begin(counts), std::end(counts),
                                           [](const sCount& a, const sCount& b) { return a.lines < b.lines; });
    // 5 matches in 10 lines are enough, 4 are not. The test for more than zero matters when every
    // line starts with '#': 0 * 2 >= 0 would otherwise name a format.
    return best.lines > 0 && best.lines * 2 >= significant ? best.format : "";
}

// The trimmed lines that are not blank.
std::vector<std::string_view> SignificantLines(const std::vector<std::string_view>& lines)
{
    std::vector<std::string_view> significant;
    for (const std::string_view line : lines) {
        const std::string_view trimmed = Trimmed(line);
        if (!trimmed.empty()) {
            significant.push_back(trimmed);
        }
    }
    return significant;
}

std::string FormatOfLines(const std::vector<std::string_view>& lines)
{
    // The first line that is no comment decides the sectioned formats.
    const auto first = std::find_if(lines.begin(), lines.end(), [](std::string_view line) { return !IsComment(line); });
    if (first == lines.end()) {
        return "";
    }
    const std::string_view head = *first;
    if (SameWord(head, "[TPTable]")) {
        return "tpl";
    }
    if (SameWord(head, "[SATTYPE]") || SameWord(head, "[DVB]")) {
        return "ini";
    }
    if (StartsWithIgnoringCase(head, "Network,ID,Name,Frequency")) {
        return "csv";
    }
    if (SameWord(head, "[date]") || StartsWithIgnoringCase(head, "[dvb-c/") ||
        StartsWithIgnoringCase(head, "[dvb-t/") || StartsWithIgnoringCase(head, "[dvb-s/") ||
        StartsWithIgnoringCase(head, "[atsc/")) {
        return "kaffeine";
    }
    // Any other section name may be a dvbv5 entry, so this has to come after the section names
    // tested above, which it would swallow.
    if (StartsWith(head, "[")) {
        return Dvbv5Format(lines);
    }
    // dvbv5 files may hold keys before their first entry too.
    const std::string dvbv5 = Dvbv5Format(lines);
    // The first line must itself hold a '='; a list of plain lines with a matching key further
    // down still goes to LineFormat.
    return !dvbv5.empty() && head.find('=') != std::string_view::npos ? dvbv5 : LineFormat(lines);
}

} // namespace

std::string FormatWhat(const std::string& format)
{
    struct sWhat {
        const char* format;
        const char* what;
    };
    // The names must match the strings the functions above return, or GuessFormat would report a
    // format with an empty description.
    static constexpr sWhat kWhats[] = {
        {"viewer", "a registry export of the Viewer's scan"},
        {"tpl", "a CNO transponder list (.TPL)"},
        {"reg", "a FireDTV transponder list (.reg)"},
        {"ini", "a DVBLogic transponder list (.ini)"},
        {"csv", "a channel table (.csv)"},
        {"dvbv5", "a dvbv5 scan file"},
        {"dvbv5-channels", "a dvbv5 channel file"},
        {"channels", "a file of initial-tuning lines"},
        {"kaffeine", "a Kaffeine scan file"},
        {"vdr", "a VDR channels.conf"},
        {"zap", "a zap channels.conf"},
    };
    for (const sWhat& what : kWhats) {
        if (format == what.format) {
            return what.what;
        }
    }
    return "";
}

sFormatGuess GuessFormat(std::string_view head, bool wholeFile)
{
    sFormatGuess guess;
    if (StartsWith(head, "\xFF\xFE")) {
        guess.encoding = eHeadEncoding::Utf16LE;
        head.remove_prefix(2);
    } else if (StartsWith(head, "\xFE\xFF")) {
        guess.encoding = eHeadEncoding::Utf16BE;
        head.remove_prefix(2);
    } else if (StartsWith(head, "\xEF\xBB\xBF")) {
        // A UTF-8 mark leaves the encoding at Bytes and skips the search for UTF-16.
        head.remove_prefix(3);
    } else {
        guess.encoding = Utf16WithoutMark(head);
    }
    if (guess.encoding == eHeadEncoding::Bytes) {
        // This runs before NotTextAt to give a more exact answer, and because a file may begin
        // with a signature such as "%PDF-" and hold no control character in its head.
        for (const sSignature& signature : kBinarySignatures) {
            if (StartsWith(head, signature.bytes)) {
                guess.text = false;
                guess.what = signature.what;
                return guess;
            }
        }
    }
    const std::string text = Narrowed(head, guess.encoding);
    // Tests whether an offset is present, not its value, so a control character at offset 0 counts
    // too.
    if (NotTextAt(text)) {
        guess.text = false;
        guess.what = "a file that is not text";
        return guess;
    }
    const std::vector<std::string_view> lines = SignificantLines(LinesOf(text, wholeFile));
    if (lines.empty()) {
        // There can be text and yet no lines: a partial head without a line end has its only line
        // dropped by LinesOf.
        guess.what = text.find_first_not_of(" \t\r\n\f") == std::string::npos ? "an empty file"
                                                                              : "a text file of no known format";
        return guess;
    }
    if (lines.front() == "Windows Registry Editor Version 5.00" || lines.front() == "REGEDIT4") {
        guess.format = RegistryFormat(lines);
        guess.what = guess.format.empty() ? "a registry export of other keys" : FormatWhat(guess.format);
        return guess;
    }
    guess.format = FormatOfLines(lines);
    guess.what = guess.format.empty() ? "a text file of no known format" : FormatWhat(guess.format);
    return guess;
}

std::optional<std::size_t> NotTextAt(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and fail the
        // comparison with 0x20, so accented letters would make a file "not text".
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool text = c >= 0x20 || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0x1A;
        if (!text) {
            return i;
        }
    }
    return std::nullopt;
}
