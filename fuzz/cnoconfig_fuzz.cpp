// Fuzz target: CNO's configuration file with any bytes, the look-ups of every
// key the program uses plus one key taken from the input, and CNO's settings
// made from the file: the lists' paths and names and the broadcast system.
// Every list path must be unknown or lie in CNO's folder, worked out here by
// resolving the path part by part as Windows does.
//
// Input:
//   u8 n, then n % 32 bytes: the extra key
//   u8 flags: bits 0-2 the Program Files folder (kProgramFiles), bit 3 the
//             file begins with a filler so that what follows straddles the
//             reader's 64 KiB chunk boundary, bit 4 the 128 KiB boundary instead
//   u16 shift: the filler ends shift % 1024 bytes before the boundary
//   u8 last: the filler's last byte (a line end, a CR, part of a key, ...)
//   the rest: the file's bytes after the filler
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cno/anyseeconfigfile.h"
#include "cno/cnolocations.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzfolder.h"
#include "fuzz/fuzzinput.h"

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// The Program Files folders the settings are made with: none (the fixed
// fallback), plain ones, a share, and one so long that few list names fit.
const std::optional<std::string> kProgramFiles[8] = {
    std::nullopt,
    std::string("C:\\Program Files"),
    std::string("C:\\Program Files (x86)"),
    std::string("\\\\server\\share\\Programs"),
    std::string("D:"),
    std::string("C:\\") + std::string(200, 'P'),
    std::string("C:\\Programme\\"),
    std::string("C:\\Pro.gram Files"),
};

// The file's lines as a reader of text sees them: split at LF, a CR directly
// before the LF dropped, a last line without LF kept when it is not empty.
std::vector<std::string> LinesOf(const std::string& content)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf = content.find('\n'); lf != std::string::npos; lf = content.find('\n', start)) {
        std::string line = content.substr(start, lf - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = lf + 1;
    }
    if (start < content.size()) {
        lines.push_back(content.substr(start));
    }
    return lines;
}

// The value of `key`: the end of the first line that holds it, after the key,
// the one separator character and the blanks that follow it.
std::string ValueOf(const std::vector<std::string>& lines, const std::string& key)
{
    for (const std::string& line : lines) {
        const std::size_t position = line.find(key);
        if (position == std::string::npos) {
            continue;
        }
        const std::size_t first = line.find_first_not_of(' ', position + key.size() + 1);
        return first == std::string::npos ? std::string() : line.substr(first);
    }
    return std::string();
}

void CheckLookUp(const cAnyseeConfigFile& file, const std::vector<std::string>& lines, const std::string& key)
{
    const std::string value = file.GetValue(key);
    FUZZ_CHECK(value.find('\n') == std::string::npos, "a value holds a line feed");
    FUZZ_CHECK(value == ValueOf(lines, key), "a value is not the end of its line after the key");
}

bool EqualsIgnoringCase(const std::string& text, const std::string& word)
{
    if (text.size() != word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 32) : text[i];
        if (c != word[i]) {
            return false;
        }
    }
    return true;
}

// A part that Windows opens as a device wherever it stands: CON, PRN, AUX,
// NUL, COM1 to COM9 and LPT1 to LPT9, in any case, with any extension and
// with blanks before it.
bool NamesADevice(const std::string& part)
{
    std::string base = part.substr(0, part.find_first_of(".:"));
    while (!base.empty() && base.back() == ' ') {
        base.pop_back();
    }
    for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
        if (EqualsIgnoringCase(base, device)) {
            return true;
        }
    }
    return base.size() == 4 && base[3] >= '1' && base[3] <= '9' &&
           (EqualsIgnoringCase(base.substr(0, 3), "COM") || EqualsIgnoringCase(base.substr(0, 3), "LPT"));
}

// True when `rest`, the path's text after "<Program Files>\anysee\", names
// CNO's folder "Driver" or something in it. Read part by part (separated by
// "\" or "/", as Windows takes both) from the folder that holds "Driver", and
// each part of full stops and blanks alone by its worst reading (readers drop
// all of its trailing full stops and blanks, one full stop, or none): with two
// or more full stops it climbs one folder, else it stays. Once out of
// "Driver" the path counts as out, whatever follows. A last part that names a
// device is no file in the folder either.
bool StaysInCnoFolder(std::string rest)
{
    rest.erase(std::min(rest.find('\0'), rest.size())); // Windows reads a path up to its first NUL
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = rest.find_first_of("\\/", start);
        parts.push_back(rest.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    // "Driver." is "Driver"; "DriverX" or "Driver:stream" is not a file in it.
    // Of a part a separator follows Windows drops a single full stop alone, so
    // "Driver .\" is "Driver \"; of the last part every full stop and blank.
    const std::string& first = parts[0];
    if (parts.size() > 1 ? first != "Driver" && first != "Driver."
                         : first.substr(0, first.find_last_not_of(". ") + 1) != "Driver") {
        return false;
    }
    long depth = 0;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part.find_first_not_of(". ") != std::string::npos) {
            ++depth;
        } else if (std::count(part.begin(), part.end(), '.') >= 2 && --depth < 0) {
            return false;
        }
    }
    // Windows takes a path as a device by its last part as written (so a path
    // that ends in a separator is never one).
    return parts.size() == 1 || !NamesADevice(parts.back());
}

std::string AfterFirstFullStop(const std::string& value)
{
    const std::size_t fullStop = value.find('.');
    return fullStop == std::string::npos ? std::string() : value.substr(fullStop + 1);
}

// A list of the settings: unknown, or the path the value names in CNO's folder.
void CheckList(const cCnoSettings& settings, uint8_t code, const std::string& folder, const std::string* value)
{
    const std::string path = settings.GetListPath(code);
    const std::string name = settings.GetListName(code);
    if (path == UnknownListPath) {
        FUZZ_CHECK(name == UnknownListName, "an unknown list has a name");
        return;
    }
    FUZZ_CHECK(value != nullptr, "a list known for a broadcast system without one");
    const std::string prefix = folder + "\\anysee\\";
    // The value as Windows reads a path: up to its first NUL.
    FUZZ_CHECK(path == prefix + "Driver" + AfterFirstFullStop(value->substr(0, value->find('\0'))),
               "a list path is not CNO's folder followed by the value after its first full stop");
    FUZZ_CHECK(path.size() <= 259, "a list path longer than a path can be");
    FUZZ_CHECK(StaysInCnoFolder(path.substr(prefix.size())), "a list path leads out of CNO's folder");
    FUZZ_CHECK(name == path.substr(path.rfind('\\') + 1), "a list's name is not its path's last part");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const cFuzzFolder scratch("kelvarro-fuzz-cnoconfig");
    static const std::string path = scratch.File("CNO.CNO");

    cFuzzInput in(data, size);
    const std::string extraKey = in.Bytes(in.U8() % 32u);
    const uint8_t flags = in.U8();
    const uint16_t shift = in.U16();
    const char last = static_cast<char>(in.U8());
    std::string content;
    if ((flags & 0x18u) != 0) {
        const std::size_t length = ((flags & 0x10u) != 0 ? 2 * kChunk : kChunk) - shift % 1024u;
        content.assign(length - 1, 'x');
        content += last;
    }
    content += in.Rest();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(out != nullptr, "the scratch file cannot be written");
    FUZZ_CHECK(std::fwrite(content.data(), 1, content.size(), out) == content.size(), "short write");
    std::fclose(out);

    cAnyseeConfigFile file(path);
    file.Read();
    const std::vector<std::string> lines = LinesOf(content);
    for (const char* key : {"DVBC-TPList", "DVBT-TPList", "Broadcast-System"}) {
        CheckLookUp(file, lines, key);
    }
    CheckLookUp(file, lines, extraKey);

    // CNO's settings from the file.
    const std::optional<std::string>& programFiles = kProgramFiles[flags & 7u];
    const std::string folder = programFiles.value_or("C:\\Program Files");
    // Single-byte: the resolver above splits at every backslash byte (the
    // double-byte code pages have their table tests).
    const cCnoSettings settings(file, programFiles, sAnsiCodePage{});
    const std::string system = ValueOf(lines, "Broadcast-System");
    const uint8_t code = EqualsIgnoringCase(system, "DVBT") ? 0 : EqualsIgnoringCase(system, "DVBC") ? 3 : 255;
    FUZZ_CHECK(settings.GetBroadcastSystem() == code, "the broadcast system is not the value's");
    const std::string dvbt = ValueOf(lines, "DVBT-TPList");
    const std::string dvbc = ValueOf(lines, "DVBC-TPList");
    CheckList(settings, 0, folder, &dvbt);
    CheckList(settings, 3, folder, &dvbc);
    CheckList(settings, 7, folder, nullptr);
    CheckList(settings, 255, folder, code == 0 ? &dvbt : code == 3 ? &dvbc : nullptr);
    FUZZ_CHECK(settings.GetListPath(255) == settings.GetListPath(code), "the active list is not the active system's");

    file.Clear();
    FUZZ_CHECK(file.GetValue("DVBC-TPList").empty(), "a value after Clear");
    return 0;
}
