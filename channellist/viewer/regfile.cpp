// The file is read the way regedit imports it: into a model of the registry
// (UTF-16 names and values, names matched without regard to case), from which
// the Viewer's keys are then handed on as the registry's A-functions would
// give them. One pass over the text, line by line; no line is ever joined to
// another, so time and memory grow linearly with the file.
#include "channellist/viewer/regfile.h"

#include "channellist/viewer/viewerimport.h"
#include "winlib/registryvalue.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace {

using winlib::registry_type::kExpandString;
using winlib::registry_type::kMultiString;
using winlib::registry_type::kString;

const std::u16string kVersion5Header = u"Windows Registry Editor Version 5.00";
const std::u16string kVersion4Header = u"REGEDIT4";

// The registry's limits on names (characters); regedit fails to import longer ones.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;

// Where the Viewer's keys are looked for, as folded paths below HKEY_LOCAL_MACHINE.
const std::u16string kNativeBase = u"SOFTWARE\\ANYSEE";
const std::u16string kWow64Base = u"SOFTWARE\\WOW6432NODE\\ANYSEE";
const std::u16string kTvBelowBase = u"\\ANYSEE-T\\CHANNEL_TV";
const std::u16string kRadioBelowBase = u"\\ANYSEE-T\\CHANNEL_RADIO";

// The registry compares names by their upper case. Folded here for ASCII and
// Latin-1 letters, which is what a channel key's name holds.
char16_t Fold(char16_t unit)
{
    if ((unit >= u'a' && unit <= u'z') || (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7)) {
        return static_cast<char16_t>(unit - 0x20);
    }
    return unit == 0xFF ? char16_t(0x178) : unit;
}

std::u16string Fold(const std::u16string& text)
{
    std::u16string folded(text);
    for (char16_t& unit : folded) {
        unit = Fold(unit);
    }
    return folded;
}

bool StartsWith(const std::u16string& text, const std::u16string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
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

std::string Utf16LeBytes(const std::u16string& text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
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

std::string CodePageMissingText(const sTextCodec& codec)
{
    return "the code page " + std::to_string(codec.ansiCodePage) + " is not available on this system";
}

bool IsStringKind(uint32_t type)
{
    return type == kString || type == kExpandString || type == kMultiString;
}

// One value as the registry holds it: string kinds in UTF-16LE.
struct sStoredValue {
    std::u16string name;
    uint32_t type = 0;
    std::string data;
};

// One key named in the file, with its path below HKEY_LOCAL_MACHINE as first
// written and its values by folded name.
struct sStoredKey {
    std::u16string path;
    uint64_t created = 0;
    std::map<std::u16string, sStoredValue> values;
};

// The keys of HKEY_LOCAL_MACHINE that matter for the import, by folded path.
// Keys above them are not held: a key exists when it or a key below it does.
using tKeyMap = std::map<std::u16string, sStoredKey>;

// One physical line of the file: [begin, end) of the text.
struct sLine {
    std::size_t begin = 0;
    std::size_t end = 0;
    int number = 0;
};

class cRegFileParser {
public:
    cRegFileParser(const std::u16string& fileText, const sTextCodec& fileCodec) : text(fileText), codec(fileCodec) {}

    // Reads the whole text into Keys(); false with `error` set when malformed.
    bool Parse(sRegFileError& error);
    const tKeyMap& Keys() const { return stored; }

private:
    bool NextLine(sLine& line);
    bool Fail(int line, const std::string& what);

    bool ParseKeyLine(const sLine& line);
    bool ParseValueLine(const sLine& line);
    // A quoted text from `at` (just after its opening quote) to its closing
    // quote, escapes read; `at` ends after the closing quote.
    bool ParseQuoted(const sLine& line, std::size_t& at, std::u16string& result, const std::string& what);
    // Nothing but blanks or a comment from `at` to the end of the line.
    bool RestIsEmpty(const sLine& line, std::size_t at) const;
    bool ParseDword(const sLine& line, std::size_t at, std::string& data);
    // Comma-separated bytes, continued on the next lines after a backslash.
    bool ParseHexBytes(sLine line, std::size_t at, std::string& data);
    void StoreValue(const std::u16string& name, uint32_t type, std::string data);
    void DeleteValue(const std::u16string& name);
    void DeleteKey(const std::u16string& foldedPath);

    const std::u16string& text;
    const sTextCodec& codec;
    // The header decides how hex data of the string kinds is written: UTF-16LE
    // after "Windows Registry Editor Version 5.00", the ANSI code page after
    // "REGEDIT4".
    bool ansiStrings = false;
    std::size_t position = 0;
    int lineNumber = 0;
    sRegFileError* failure = nullptr;

    tKeyMap stored;
    uint64_t keysCreated = 0;
    // The key the following values belong to: none before the first key line
    // (a value there is an error), ignored after a deletion or for a key the
    // import does not read.
    enum class eCurrent { kNone, kIgnored, kStored } current = eCurrent::kNone;
    std::u16string currentPath; // folded, when kStored
};

bool cRegFileParser::Fail(int line, const std::string& what)
{
    failure->line = line;
    failure->text = what;
    return false;
}

bool cRegFileParser::NextLine(sLine& line)
{
    if (position >= text.size()) {
        return false;
    }
    line.begin = position;
    line.number = ++lineNumber;
    while (position < text.size() && text[position] != u'\n' && text[position] != u'\r') {
        ++position;
    }
    line.end = position;
    if (position < text.size()) {
        const bool crLf = text[position] == u'\r' && position + 1 < text.size() && text[position + 1] == u'\n';
        position += crLf ? 2 : 1;
    }
    return true;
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
        return Fail(1, "the file is empty");
    }
    std::size_t begin = line.begin;
    std::size_t end = line.end;
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    const std::u16string header = text.substr(begin, end - begin);
    if (header != kVersion5Header && header != kVersion4Header) {
        return Fail(1, "this is not a registry export: its first line is neither \"Windows Registry Editor Version "
                       "5.00\" nor \"REGEDIT4\"");
    }
    ansiStrings = header == kVersion4Header;
    std::u16string probe;
    if (ansiStrings && !AnsiToUtf16(codec, std::string(), probe)) {
        return Fail(0, CodePageMissingText(codec));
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
    return true;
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
    const std::u16string name = text.substr(at, close - at);
    const std::size_t slash = name.find(u'\\');
    const std::u16string root = Fold(name.substr(0, slash));
    const bool localMachine = root == u"HKEY_LOCAL_MACHINE" || root == u"HKLM";
    if (!localMachine && root != u"HKEY_CURRENT_USER" && root != u"HKCU" && root != u"HKEY_CLASSES_ROOT" &&
        root != u"HKCR" && root != u"HKEY_USERS" && root != u"HKU" && root != u"HKEY_CURRENT_CONFIG" &&
        root != u"HKCC" && root != u"HKEY_DYN_DATA" && root != u"HKEY_PERFORMANCE_DATA") {
        return Fail(line.number, "a key must lie below HKEY_LOCAL_MACHINE or another root key of the registry");
    }
    const std::u16string path = slash == std::u16string::npos ? std::u16string() : name.substr(slash + 1);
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

    current = eCurrent::kIgnored;
    if (!localMachine || path.empty()) {
        return true; // nothing the import reads; a root key itself is neither made nor deleted
    }
    const std::u16string folded = Fold(path);
    if (deletion) {
        DeleteKey(folded);
        return true;
    }
    const bool underBase = [&folded] {
        for (const std::u16string* base : {&kNativeBase, &kWow64Base}) {
            if (folded == *base || StartsWith(folded, *base + u'\\')) {
                return true;
            }
        }
        return false;
    }();
    if (underBase) {
        sStoredKey& key = stored[folded];
        if (key.path.empty()) {
            key.path = path;
            key.created = ++keysCreated;
        }
        current = eCurrent::kStored;
        currentPath = folded;
    }
    return true;
}

void cRegFileParser::DeleteKey(const std::u16string& foldedPath)
{
    // The key and every key below it ("PATH\..." sorts between "PATH\" and "PATH]").
    stored.erase(foldedPath);
    const auto first = stored.lower_bound(foldedPath + u'\\');
    const auto last = stored.lower_bound(foldedPath + char16_t(u'\\' + 1));
    stored.erase(first, last);
}

bool cRegFileParser::ParseQuoted(const sLine& line, std::size_t& at, std::u16string& result, const std::string& what)
{
    // Escapes as regedit reads them: \\ and \" (which it writes itself), \n and
    // \r (which Wine's regedit writes for line breaks); before any other
    // character the backslash is dropped, as Wine's reg does.
    result.clear();
    for (; at < line.end; ++at) {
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
    return Fail(line.number, what + " has no closing quote");
}

bool cRegFileParser::ParseValueLine(const sLine& line)
{
    std::size_t at = line.begin;
    std::u16string name;
    if (text[at] == u'@') {
        ++at;
    } else {
        ++at;
        if (!ParseQuoted(line, at, name, "the value's name")) {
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
    if (current == eCurrent::kNone) {
        return Fail(line.number, "a value stands before the first key");
    }

    const std::u16string data = Fold(text.substr(at, std::min<std::size_t>(line.end - at, 4)));
    if (at < line.end && text[at] == u'-') {
        if (!RestIsEmpty(line, at + 1)) {
            return Fail(line.number, "unexpected text after the value");
        }
        DeleteValue(name);
        return true;
    }
    if (at < line.end && text[at] == u'"') {
        ++at;
        std::u16string value;
        if (!ParseQuoted(line, at, value, "the value's text")) {
            return false;
        }
        if (!RestIsEmpty(line, at)) {
            return Fail(line.number, "unexpected text after the value");
        }
        value += u'\0';
        StoreValue(name, kString, Utf16LeBytes(value));
        return true;
    }
    if (Fold(text.substr(at, std::min<std::size_t>(line.end - at, 6))) == u"DWORD:") {
        std::string bytes;
        if (!ParseDword(line, at + 6, bytes)) {
            return false;
        }
        StoreValue(name, winlib::registry_type::kDword, bytes);
        return true;
    }
    if (data == u"HEX:" || data == u"HEX(") {
        uint32_t type = winlib::registry_type::kBinary;
        at += 4;
        if (data == u"HEX(") {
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
        if (ansiStrings && IsStringKind(type)) {
            std::u16string converted;
            AnsiToUtf16(codec, bytes, converted); // the code page was checked after the header
            bytes = Utf16LeBytes(converted);
        }
        StoreValue(name, type, std::move(bytes));
        return true;
    }
    return Fail(line.number, "unknown kind of value: expected a quoted text, dword:, hex:, hex(...): or -");
}

bool cRegFileParser::ParseDword(const sLine& line, std::size_t at, std::string& data)
{
    uint32_t number = 0;
    std::size_t digits = 0;
    for (; at < line.end && HexDigit(text[at]) >= 0; ++at, ++digits) {
        if (digits == 8) {
            return Fail(line.number, "a dword value needs 1 to 8 hexadecimal digits");
        }
        number = number << 4 | static_cast<uint32_t>(HexDigit(text[at]));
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
                return true;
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

void cRegFileParser::StoreValue(const std::u16string& name, uint32_t type, std::string data)
{
    if (current != eCurrent::kStored) {
        return;
    }
    sStoredValue& value = stored[currentPath].values[Fold(name)];
    value.name = name;
    value.type = type;
    value.data = std::move(data);
}

void cRegFileParser::DeleteValue(const std::u16string& name)
{
    if (current == eCurrent::kStored) {
        stored[currentPath].values.erase(Fold(name));
    }
}

// The data as the A-functions give it: string kinds in the narrow text.
std::string NarrowData(const sStoredValue& value)
{
    return IsStringKind(value.type) ? Utf16ToNarrow(Utf16FromLeBytes(value.data)) : value.data;
}

// Hands one Viewer key on: the key itself when the file has it, each channel
// key below it in the registry's order (by upper-cased name) and the channel
// keys' values. `foldedPath` is the key's folded path in the file.
void TransferViewerKey(const tKeyMap& stored, const std::u16string& foldedPath, const std::string& viewerKey,
                       cMemoryKeySource& keys)
{
    struct sChannelKey {
        std::u16string name;
        uint64_t created = 0;
        const sStoredKey* key = nullptr; // the key itself, when the file names it
    };
    std::map<std::u16string, sChannelKey> channelKeys; // by folded name
    bool exists = stored.count(foldedPath) != 0;
    const std::u16string below = foldedPath + u'\\';
    for (auto it = stored.lower_bound(below); it != stored.end() && StartsWith(it->first, below); ++it) {
        exists = true;
        const std::size_t end = it->first.find(u'\\', below.size());
        const std::u16string folded = it->first.substr(below.size(), end - below.size());
        sChannelKey& channel = channelKeys[folded];
        if (channel.created == 0 || it->second.created < channel.created) {
            channel.created = it->second.created;
            channel.name = it->second.path.substr(below.size(), folded.size());
        }
        if (end == std::u16string::npos) {
            channel.key = &it->second;
        }
    }
    if (!exists) {
        return;
    }
    keys.AddKey(viewerKey);
    for (const auto& entry : channelKeys) {
        const std::string path = viewerKey + '\\' + Utf16ToNarrow(entry.second.name);
        keys.AddKey(path);
        if (entry.second.key == nullptr) {
            continue;
        }
        for (const auto& value : entry.second.key->values) {
            keys.SetValue(path, Utf16ToNarrow(value.first), value.second.type, NarrowData(value.second));
        }
    }
}

} // namespace

bool ReadRegFile(const std::string& fileBytes, const sTextCodec& codec, cMemoryKeySource& keys, sRegFileError& error)
{
    std::u16string text;
    const bool utf16 = fileBytes.size() >= 2 && static_cast<unsigned char>(fileBytes[0]) == 0xFF &&
                       static_cast<unsigned char>(fileBytes[1]) == 0xFE;
    if (utf16) {
        text = Utf16FromLeBytes(fileBytes.substr(2));
    } else if (!AnsiToUtf16(codec, fileBytes, text)) {
        error.line = 0;
        error.text = CodePageMissingText(codec);
        return false;
    }

    cRegFileParser parser(text, codec);
    sRegFileError found;
    if (!parser.Parse(found)) {
        error = found;
        return false;
    }
    if (utf16 && (fileBytes.size() - 2) % 2 != 0) {
        error.line = static_cast<int>(std::count(text.begin(), text.end(), u'\n')) + 1;
        error.text = "the file ends in the middle of a UTF-16 character";
        return false;
    }

    // On 64-bit Windows the 32-bit program's keys lie below Wow6432Node; an
    // export of the whole registry holds both views, and only that one counts.
    const tKeyMap& stored = parser.Keys();
    const auto wow64 = stored.lower_bound(kWow64Base);
    const bool hasWow64 = wow64 != stored.end() && StartsWith(wow64->first, kWow64Base) &&
                          (wow64->first.size() == kWow64Base.size() || wow64->first[kWow64Base.size()] == u'\\');
    const std::u16string& base = hasWow64 ? kWow64Base : kNativeBase;
    TransferViewerKey(stored, base + kTvBelowBase, kViewerTvKey, keys);
    TransferViewerKey(stored, base + kRadioBelowBase, kViewerRadioKey, keys);
    return true;
}
