// The file is read the way regedit imports it: into a model of the registry
// (names matched without regard to case), from which the Viewer's keys are
// then handed on as the registry's A-functions would give them. One pass over
// the text, line by line as the lines come; no line is ever joined to
// another, so time grows linearly with the file and memory with what it holds.
#include "channellist/viewer/regfile.h"

#include "channellist/viewer/valuebytes.h"

#include "channellist/viewer/viewerimport.h"
#include "winlib/registryvalue.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using winlib::registry_type::kExpandString;
using winlib::registry_type::kMultiString;
using winlib::registry_type::kString;

const std::u16string kVersion5Header = u"Windows Registry Editor Version 5.00";
const std::u16string kVersion4Header = u"REGEDIT4";

// The registry's limits on names (characters); regedit fails to import longer ones.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;

// The registry compares names by their upper case. Folded here for ASCII and
// Latin-1 letters, which is what a channel key's name holds.
constexpr char16_t FoldLatin1(char16_t unit)
{
    if ((unit >= u'a' && unit <= u'z') || (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7)) {
        return static_cast<char16_t>(unit - 0x20);
    }
    return unit == 0xFF ? char16_t(0x178) : unit;
}

// Every name and path of the file is folded: looked up in a table.
struct sFoldTable {
    char16_t folded[0x100] = {};
    constexpr sFoldTable()
    {
        for (char16_t unit = 0; unit < 0x100; ++unit) {
            folded[unit] = FoldLatin1(unit);
        }
    }
};

constexpr sFoldTable kFoldTable;

char16_t Fold(char16_t unit)
{
    return unit < 0x100 ? kFoldTable.folded[unit] : unit;
}

std::u16string Fold(const std::u16string& text)
{
    std::u16string folded(text);
    for (char16_t& unit : folded) {
        unit = Fold(unit);
    }
    return folded;
}

// `text` from `begin` on, `count` units, folded into `folded` (whose buffer is kept).
void FoldInto(std::u16string_view text, std::size_t begin, std::size_t count, std::u16string& folded)
{
    folded.assign(text, begin, count);
    for (char16_t& unit : folded) {
        unit = Fold(unit);
    }
}

// Whether `text` holds `upper` at `at`, without regard to the case of ASCII letters.
bool HasFoldedAt(std::u16string_view text, std::size_t at, std::size_t end, const char16_t* upper)
{
    for (; *upper != u'\0'; ++at, ++upper) {
        if (at >= end || Fold(text[at]) != *upper) {
            return false;
        }
    }
    return true;
}

// Whether one of the four UTF-16 units held in `word` (as they lie in
// memory) is `unit`.
bool HasUnit(uint64_t word, char16_t unit)
{
    const uint64_t units = word ^ (uint64_t{unit} * 0x0001000100010001u);
    return ((units - 0x0001000100010001u) & ~units & 0x8000800080008000u) != 0;
}

bool IsBlank(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

int HexDigit(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9') {
        return unit - u'0';
    }
    if (unit >= u'a' && unit <= u'f') {
        return unit - u'a' + 10;
    }
    if (unit >= u'A' && unit <= u'F') {
        return unit - u'A' + 10;
    }
    return -1;
}

// UTF-16LE data as text; an odd last byte is no character and is dropped.
std::u16string Utf16FromLeBytes(const std::string& bytes)
{
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        text +=
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return text;
}

bool IsStringKind(uint32_t type)
{
    return type == kString || type == kExpandString || type == kMultiString;
}

// One physical line of the file: [begin, end) of the current line's text.
struct sLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    int number = 0;
};

class cRegFileParser {
public:
    cRegFileParser(cRegFileLines& fileLines, const sTextCodec& fileCodec, cRegFileKeys& fileKeys)
        : lines(fileLines),
          codec(fileCodec),
          keys(fileKeys)
    {}

    // Reads the whole file into the keys; false with `error` set when malformed.
    bool Parse(sRegFileError& error);

private:
    // The next line into `text`; false at the end and on a fault of the
    // reading (LinesFailed()).
    bool NextLine(sLine& line);
    bool LinesFailed();
    bool Fail(int line, const std::string& what);
    // A value must not be the file's last line without its line end: the
    // file may have been cut inside it.
    bool CheckNotCut(const sLine& line);

    bool ParseKeyLine(const sLine& line);
    bool ParseValueLine(const sLine& line);
    // A value name folded; the names of the key before, in their order, are
    // compared first as written (an export writes every key's names alike).
    const std::u16string& FoldedValueName(const std::u16string& written);
    // The quoted name from `at` (just after its opening quote) when it is the
    // one the last key held next, as written and with no escape in it: then
    // its folded name, `at` after the closing quote. Nothing is copied.
    const std::u16string* ExpectedValueName(std::size_t& at, std::size_t end);
    // A quoted text from `at` (just after its opening quote) to its closing
    // quote, escapes read; `at` ends after the closing quote.
    bool ParseQuoted(const sLine& line, std::size_t& at, std::u16string& result, const char* what);
    // Nothing but blanks or a comment from `at` to the end of the line.
    bool RestIsEmpty(const sLine& line, std::size_t at) const;
    bool ParseDword(const sLine& line, std::size_t at, std::string& data);
    // Comma-separated bytes, continued on the next lines after a backslash.
    bool ParseHexBytes(sLine line, std::size_t at, std::string& data);

    cRegFileLines& lines;
    const sTextCodec& codec;
    cRegFileKeys& keys;
    std::u16string_view text; // the current line, where the line reader holds it
    // Kept for their buffers, used afresh for each line.
    // The value names of the keys, as written and folded, in the order of
    // the last key's; the place of the next one in the current key.
    struct sValueName {
        std::u16string written;
        std::u16string folded;
        bool plain = false; // holds no quote and no backslash: written in the file as it is
    };
    std::vector<sValueName> valueNames;
    std::size_t nextValueName = 0;
    std::u16string root;
    std::u16string path;
    std::u16string folded;
    std::u16string name;
    std::u16string value;
    // The header decides how hex data of the string kinds is written: UTF-16LE
    // after "Windows Registry Editor Version 5.00", the ANSI code page after
    // "REGEDIT4".
    bool ansiStrings = false;
    sRegFileError* failure = nullptr;
    // Whether a key line came yet: a value before the first one is an error.
    bool inKey = false;
};

bool cRegFileParser::Fail(int line, const std::string& what)
{
    failure->line = line;
    failure->text = what;
    return false;
}

bool cRegFileParser::NextLine(sLine& line)
{
    if (!lines.Next(text)) {
        return false;
    }
    line.begin = 0;
    line.end = text.size();
    line.number = lines.LineNumber();
    return true;
}

bool cRegFileParser::LinesFailed()
{
    return lines.Failed() && !Fail(lines.FailureLine(), lines.FailureText());
}

bool cRegFileParser::CheckNotCut(const sLine& line)
{
    return lines.LineEnded() || Fail(line.number, "the file ends inside this value, without the line's end: it was "
                                                  "cut off");
}

bool cRegFileParser::RestIsEmpty(const sLine& line, std::size_t at) const
{
    while (at < line.end && IsBlank(text[at])) {
        ++at;
    }
    return at == line.end || text[at] == u';';
}

bool cRegFileParser::Parse(sRegFileError& error)
{
    failure = &error;
    sLine line;
    if (!NextLine(line)) {
        return LinesFailed() ? false : Fail(1, "the file is empty");
    }
    std::size_t begin = line.begin;
    std::size_t end = line.end;
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    const std::u16string header(text.substr(begin, end - begin));
    if (header != kVersion5Header && header != kVersion4Header) {
        return Fail(1, "this is not a registry export: its first line is neither \"Windows Registry Editor Version "
                       "5.00\" nor \"REGEDIT4\"");
    }
    ansiStrings = header == kVersion4Header;
    std::u16string probe;
    if (ansiStrings && !AnsiToUtf16(codec, std::string(), probe)) {
        return Fail(0, CodePageMissingText(codec));
    }
    if (ansiStrings) {
        lines.TakeCodePage();
    }

    while (NextLine(line)) {
        std::size_t at = line.begin;
        while (at < line.end && IsBlank(text[at])) {
            ++at;
        }
        if (at == line.end || text[at] == u';') {
            continue;
        }
        sLine rest = line;
        rest.begin = at;
        bool ok;
        if (text[at] == u'[') {
            ok = ParseKeyLine(rest);
        } else if (text[at] == u'"' || text[at] == u'@') {
            ok = ParseValueLine(rest);
        } else {
            ok = Fail(line.number, "this line is neither a key, a value nor a comment");
        }
        if (!ok) {
            return false;
        }
    }
    return !LinesFailed();
}

bool cRegFileParser::ParseKeyLine(const sLine& line)
{
    // The name ends at the line's last ']': key names may hold ']' themselves.
    std::size_t close = line.end;
    while (close > line.begin && text[close - 1] != u']') {
        --close;
    }
    if (close == line.begin || close - 1 == line.begin) {
        return Fail(line.number, "a key line must end with ']'");
    }
    --close;
    for (std::size_t at = close + 1; at < line.end; ++at) {
        if (!IsBlank(text[at])) {
            return Fail(line.number, "a key line must end with ']'");
        }
    }
    std::size_t at = line.begin + 1;
    const bool deletion = at < close && text[at] == u'-';
    if (deletion) {
        ++at;
    }
    const std::size_t slashAt = text.find(u'\\', at);
    const std::size_t slash = slashAt < close ? slashAt - at : std::u16string::npos;
    FoldInto(text, at, std::min(slashAt, close) - at, root);
    const bool localMachine = root == u"HKEY_LOCAL_MACHINE" || root == u"HKLM";
    if (!localMachine && root != u"HKEY_CURRENT_USER" && root != u"HKCU" && root != u"HKEY_CLASSES_ROOT" &&
        root != u"HKCR" && root != u"HKEY_USERS" && root != u"HKU" && root != u"HKEY_CURRENT_CONFIG" &&
        root != u"HKCC" && root != u"HKEY_DYN_DATA" && root != u"HKEY_PERFORMANCE_DATA") {
        return Fail(line.number, "a key must lie below HKEY_LOCAL_MACHINE or another root key of the registry");
    }
    if (slash == std::u16string::npos) {
        path.clear();
    } else {
        path.assign(text, at + slash + 1, close - (at + slash + 1));
    }
    if (slash != std::u16string::npos) {
        std::size_t partBegin = 0;
        for (;;) {
            const std::size_t partEnd = std::min(path.find(u'\\', partBegin), path.size());
            if (partEnd == partBegin) {
                return Fail(line.number,
                            "a key's name has an empty part (two backslashes in a row, or one at its end)");
            }
            if (partEnd - partBegin > kMaxKeyNameLength) {
                return Fail(line.number, "a key's name has a part longer than 255 characters");
            }
            if (partEnd == path.size()) {
                break;
            }
            partBegin = partEnd + 1;
        }
    }

    inKey = true;
    nextValueName = 0;
    if (!localMachine || path.empty()) {
        keys.LeaveKey(); // nothing the import reads; a root key itself is neither made nor deleted
    } else if (deletion) {
        keys.DeleteKey(Fold(path)); // values after a deletion go nowhere
    } else {
        FoldInto(path, 0, path.size(), folded);
        keys.EnterKey(path, folded);
    }
    return true;
}

const std::u16string& cRegFileParser::FoldedValueName(const std::u16string& written)
{
    constexpr std::size_t kMaxNamesKept = 64;
    if (nextValueName < valueNames.size() && valueNames[nextValueName].written.size() == written.size() &&
        std::equal(written.begin(), written.end(), valueNames[nextValueName].written.begin())) {
        return valueNames[nextValueName++].folded;
    }
    if (nextValueName >= kMaxNamesKept) {
        FoldInto(written, 0, written.size(), folded);
        return folded;
    }
    if (nextValueName == valueNames.size()) {
        valueNames.emplace_back();
    }
    sValueName& kept = valueNames[nextValueName++];
    kept.written = written;
    FoldInto(written, 0, written.size(), kept.folded);
    kept.plain = written.find_first_of(u"\"\\") == std::u16string::npos;
    return kept.folded;
}

const std::u16string* cRegFileParser::ExpectedValueName(std::size_t& at, std::size_t end)
{
    if (nextValueName >= valueNames.size() || !valueNames[nextValueName].plain) {
        return nullptr;
    }
    const std::u16string& written = valueNames[nextValueName].written;
    // A name without quote or backslash reads as its text: the same units
    // up to a quote are the same name.
    if (end - at <= written.size() || text[at + written.size()] != u'"' ||
        !SameBytes(text.data() + at, written.data(), written.size() * sizeof(char16_t))) {
        return nullptr;
    }
    at += written.size() + 1;
    return &valueNames[nextValueName++].folded;
}

bool cRegFileParser::ParseQuoted(const sLine& line, std::size_t& at, std::u16string& result, const char* what)
{
    // Escapes as regedit reads them: \\ and \" (which it writes itself), \n and
    // \r (which Wine's regedit writes for line breaks); before any other
    // character the backslash is dropped, as Wine's reg does.
    result.clear();
    for (; at < line.end; ++at) {
        // The run up to the next quote or backslash, taken in at once.
        std::size_t runEnd = at;
        for (; line.end - runEnd >= 4; runEnd += 4) { // four units at a time while none is either
            uint64_t word = 0;
            std::memcpy(&word, text.data() + runEnd, sizeof word);
            if (HasUnit(word, u'"') || HasUnit(word, u'\\')) {
                break;
            }
        }
        while (runEnd < line.end && text[runEnd] != u'"' && text[runEnd] != u'\\') {
            ++runEnd;
        }
        result.append(text, at, runEnd - at);
        at = runEnd;
        if (at == line.end) {
            break;
        }
        char16_t unit = text[at];
        if (unit == u'"') {
            ++at;
            return true;
        }
        if (unit == u'\\' && at + 1 < line.end) {
            unit = text[++at];
            unit = unit == u'n' ? u'\n' : unit == u'r' ? u'\r' : unit;
        }
        result += unit;
    }
    return Fail(line.number, std::string(what) + " has no closing quote");
}

bool cRegFileParser::ParseValueLine(const sLine& line)
{
    std::size_t at = line.begin;
    name.clear();
    const std::u16string* expectedName = nullptr;
    if (text[at] == u'@') {
        ++at;
    } else {
        ++at;
        expectedName = ExpectedValueName(at, line.end);
        if (expectedName == nullptr && !ParseQuoted(line, at, name, "the value's name")) {
            return false;
        }
        if (name.size() > kMaxValueNameLength) {
            return Fail(line.number, "a value's name is longer than 16383 characters");
        }
    }
    while (at < line.end && IsBlank(text[at])) {
        ++at;
    }
    if (at == line.end || text[at] != u'=') {
        return Fail(line.number, "'=' must follow the value's name");
    }
    ++at;
    while (at < line.end && IsBlank(text[at])) {
        ++at;
    }
    if (!inKey) {
        return Fail(line.number, "a value stands before the first key");
    }
    if (!CheckNotCut(line)) {
        return false;
    }

    const std::u16string& foldedName = expectedName != nullptr ? *expectedName : FoldedValueName(name);
    if (at < line.end && text[at] == u'-') {
        if (!RestIsEmpty(line, at + 1)) {
            return Fail(line.number, "unexpected text after the value");
        }
        keys.DeleteValue(foldedName);
        return true;
    }
    if (at < line.end && text[at] == u'"') {
        ++at;
        if (!ParseQuoted(line, at, value, "the value's text")) {
            return false;
        }
        if (!RestIsEmpty(line, at)) {
            return Fail(line.number, "unexpected text after the value");
        }
        value += u'\0';
        keys.SetValue(foldedName, kString, Utf16ToNarrow(value, codec));
        return true;
    }
    // "dword:" as regedit writes it compared at once, before any other spelling.
    if ((line.end - at >= 6 && std::memcmp(text.data() + at, u"dword:", 6 * sizeof(char16_t)) == 0) ||
        HasFoldedAt(text, at, line.end, u"DWORD:")) {
        std::string bytes;
        if (!ParseDword(line, at + 6, bytes)) {
            return false;
        }
        keys.SetValue(foldedName, winlib::registry_type::kDword, bytes);
        return true;
    }
    const bool hexOfAKind = HasFoldedAt(text, at, line.end, u"HEX(");
    if (hexOfAKind || HasFoldedAt(text, at, line.end, u"HEX:")) {
        uint32_t type = winlib::registry_type::kBinary;
        at += 4;
        if (hexOfAKind) {
            type = 0;
            std::size_t digits = 0;
            for (; at < line.end && HexDigit(text[at]) >= 0 && digits < 8; ++at, ++digits) {
                type = type << 4 | static_cast<uint32_t>(HexDigit(text[at]));
            }
            if (digits == 0 || at + 1 >= line.end || text[at] != u')' || text[at + 1] != u':') {
                return Fail(line.number, "a value of kind hex(...) needs its kind as 1 to 8 hexadecimal digits, then "
                                         "\"):\"");
            }
            at += 2;
        }
        std::string bytes;
        if (!ParseHexBytes(line, at, bytes)) {
            return false;
        }
        // Held as the A-functions give it: string kinds in the narrow text.
        if (ansiStrings && IsStringKind(type)) {
            std::u16string converted;
            AnsiToUtf16(codec, bytes, converted); // the code page was checked after the header
            bytes = Utf16ToNarrow(converted, codec);
        } else if (IsStringKind(type)) {
            bytes = Utf16ToNarrow(Utf16FromLeBytes(bytes), codec);
        }
        keys.SetValue(foldedName, type, std::move(bytes));
        return true;
    }
    return Fail(line.number, "unknown kind of value: expected a quoted text, dword:, hex:, hex(...): or -");
}

bool cRegFileParser::ParseDword(const sLine& line, std::size_t at, std::string& data)
{
    uint32_t number = 0;
    std::size_t digits = 0;
    for (int digit = 0; at < line.end && (digit = HexDigit(text[at])) >= 0; ++at, ++digits) {
        if (digits == 8) {
            return Fail(line.number, "a dword value needs 1 to 8 hexadecimal digits");
        }
        number = number << 4 | static_cast<uint32_t>(digit);
    }
    if (digits == 0) {
        return Fail(line.number, "a dword value needs 1 to 8 hexadecimal digits");
    }
    if (!RestIsEmpty(line, at)) {
        return Fail(line.number, "unexpected text after the value");
    }
    data.clear();
    for (int shift = 0; shift < 32; shift += 8) {
        data += static_cast<char>(number >> shift & 0xFFu);
    }
    return true;
}

bool cRegFileParser::ParseHexBytes(sLine line, std::size_t at, std::string& data)
{
    const std::string malformed = "hex data must be bytes of two hexadecimal digits separated by commas";
    data.clear();
    // Whether `at` stands on a backslash that ends the line: the data goes on
    // in the next line.
    const auto continues = [this, &line](std::size_t from) {
        if (from >= line.end || text[from] != u'\\') {
            return false;
        }
        for (++from; from < line.end && IsBlank(text[from]);) {
            ++from;
        }
        return from == line.end;
    };
    for (;;) {
        while (at < line.end && IsBlank(text[at])) {
            ++at;
        }
        if (continues(at)) {
            // The next line that is not a comment goes on with the data; at the
            // end of the file the data ends.
            bool next;
            do {
                next = NextLine(line);
                at = line.begin;
                while (next && at < line.end && IsBlank(text[at])) {
                    ++at;
                }
            } while (next && at < line.end && text[at] == u';');
            if (!next) {
                return !LinesFailed();
            }
            if (!CheckNotCut(line)) {
                return false;
            }
            continue;
        }
        if (at == line.end || text[at] == u';') {
            return true;
        }
        const int high = HexDigit(text[at]);
        if (high < 0) {
            return Fail(line.number, malformed);
        }
        int byte = high;
        ++at;
        if (at < line.end && HexDigit(text[at]) >= 0) {
            byte = byte << 4 | HexDigit(text[at]);
            ++at;
        }
        data += static_cast<char>(byte);
        while (at < line.end && IsBlank(text[at])) {
            ++at;
        }
        if (at < line.end && text[at] == u',') {
            ++at;
        } else if (at < line.end && text[at] != u';' && !continues(at)) {
            return Fail(line.number, malformed);
        }
    }
}

} // namespace

bool ReadRegFile(cByteSource& source, const sRegFileOptions& options, cRegFileKeys& keys, sRegFileReport& report,
                 sRegFileError& error)
{
    cRegFileLines lines(source, options.codec);
    cRegFileKeys read;
    cRegFileParser parser(lines, options.codec, read);
    sRegFileError found;
    if (!parser.Parse(found)) {
        error = found;
        return false;
    }
    if (lines.EndsInsideCharacter()) {
        error.line = lines.LineNumber() + (lines.LineEnded() ? 1 : 0);
        error.text = "the file ends in the middle of a UTF-16 character";
        return false;
    }
    report = sRegFileReport();
    report.readAsUtf8 = lines.ReadUtf8Text();
    report.view = read.Choose(options.view, options.codec);
    keys = std::move(read);
    return true;
}

bool ReadRegFile(const std::string& fileBytes, const sTextCodec& codec, cMemoryKeySource& keys, sRegFileError& error)
{
    cMemoryByteSource source(fileBytes);
    cRegFileKeys read;
    sRegFileReport report;
    if (!ReadRegFile(source, sRegFileOptions{codec, eRegistryView::kEither}, read, report, error)) {
        return false;
    }
    read.CopyTo(keys);
    return true;
}

std::string ViewerKeysText(eRegistryView view)
{
    const auto keysOf = [](const char* base) {
        return std::string("HKEY_LOCAL_MACHINE\\") + base + "\\anysee-T\\CHANNEL_TV and ...\\CHANNEL_RADIO";
    };
    switch (view) {
    case eRegistryView::k32: return keysOf(kViewerBaseKey32);
    case eRegistryView::k64: return keysOf(kViewerBaseKey64);
    case eRegistryView::kEither: break;
    }
    return keysOf(kViewerBaseKey32) + ", or " + keysOf(kViewerBaseKey64);
}
