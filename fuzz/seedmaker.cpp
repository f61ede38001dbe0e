// Makes seed inputs for the fuzz targets from the project's registry files of
// Viewer scans (UTF-16LE with a byte order mark, or UTF-8).
//
//   fuzz_seedmaker writers <output folder> <file.reg>...
//   fuzz_seedmaker import <output folder> <file.reg>...
//   fuzz_seedmaker valuedecode <output folder>
//   fuzz_seedmaker cnoconfig <output folder> <file>...
//   fuzz_seedmaker launchcommand <output folder>
//
// writers: each file's channel keys, read in file order, become one channel
// script (fuzz/channelscript.h).
// import: each file's channel keys become one key script (fuzz/keyscript.h).
// valuedecode: values of each kind the Viewer's keys hold, and others.
// cnoconfig: each file becomes the configuration file of a seed (no extra key,
// no filler).
// launchcommand: the launcher's start of CNO and a few option words.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "channellist/formats/detect.h"
#include "fuzz/channelscript.h"
#include "fuzz/formatrows.h"
#include "fuzz/keyscript.h"
#include "testing/support/paths.h"

namespace {

// One channel key of a registry file: its name and its values in file order
// (strings and 32-bit numbers).
struct sRegKey {
    bool radio = false;
    std::string name;
    std::vector<sScriptValue> values;
    std::map<std::string, std::string> strings;
    std::map<std::string, uint32_t> numbers;
};

// The file's text, one byte per character (code points above 255 read as '?'),
// as the program sees text in the ANSI code page.
std::string DecodeText(const std::string& bytes)
{
    std::string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const unsigned unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
            text += unit < 256 ? static_cast<char>(unit) : '?';
        }
        return text;
    }
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        unsigned point = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k) {
            point = point << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3Fu);
        }
        text += point < 256 ? static_cast<char>(point) : '?';
        i += length;
    }
    return text;
}

// A quoted registry-file text from `at` (just after its opening quote) to its closing quote.
std::string Unquote(const std::string& line, std::size_t& at)
{
    std::string text;
    while (at < line.size() && line[at] != '"') {
        if (line[at] == '\\' && at + 1 < line.size()) {
            ++at;
        }
        text += line[at++];
    }
    ++at;
    return text;
}

std::vector<sRegKey> ReadChannelKeys(const std::string& text)
{
    std::vector<sRegKey> keys;
    bool inChannel = false;
    for (const std::string& line : testsupport::LinesOf(text)) {
        if (!line.empty() && line[0] == '[') {
            inChannel = false;
            for (const char* parent : {"\\CHANNEL_TV\\", "\\CHANNEL_RADIO\\"}) {
                const std::size_t at = line.find(parent);
                const std::size_t nameAt = at + std::string(parent).size();
                if (line[1] != '-' && at != std::string::npos && line.find('\\', nameAt) == std::string::npos) {
                    keys.emplace_back();
                    keys.back().radio = std::string(parent) == "\\CHANNEL_RADIO\\";
                    keys.back().name = line.substr(nameAt, line.size() - nameAt - 1);
                    inChannel = true;
                }
            }
            continue;
        }
        if (!inChannel || line.empty() || line[0] != '"') {
            continue;
        }
        std::size_t at = 1;
        const std::string name = Unquote(line, at);
        if (line.compare(at, 1, "=") != 0) {
            continue;
        }
        ++at;
        if (line.compare(at, 1, "\"") == 0) {
            ++at;
            const std::string data = Unquote(line, at);
            keys.back().strings[name] = data;
            keys.back().values.push_back({name, 1, data + '\0'});
        } else if (line.compare(at, 6, "dword:") == 0) {
            const auto number = static_cast<uint32_t>(std::stoul(line.substr(at + 6), nullptr, 16));
            keys.back().numbers[name] = number;
            std::string bytes;
            for (int i = 0; i < 4; ++i) {
                bytes += static_cast<char>(number >> (8 * i) & 0xFFu);
            }
            keys.back().values.push_back({name, 4, bytes});
        }
    }
    return keys;
}

int32_t Number(const sRegKey& key, const char* name)
{
    const auto found = key.numbers.find(name);
    return found == key.numbers.end() ? 0 : static_cast<int32_t>(found->second);
}

std::string Text(const sRegKey& key, const char* name)
{
    const auto found = key.strings.find(name);
    return found == key.strings.end() ? std::string() : found->second;
}

std::string WritersSeed(const std::vector<sRegKey>& keys, const std::string& fileName)
{
    sChannelScript script;
    script.fileName = fileName;
    for (const sRegKey& key : keys) {
        sScriptChannel channel;
        channel.serviceName = Text(key, "SVC_NAME");
        channel.channelNumber = Number(key, "CHANNEL_NUMBER");
        channel.frequency = Number(key, "FREQUENCY");
        channel.symbolRate = Number(key, "DUMMY5");
        channel.bandwidth = Number(key, "BANDWIDTH");
        channel.modulation = static_cast<uint8_t>(Number(key, "INPUT") & 0xFF);
        channel.scrambled = Number(key, "SCRAMBLED") != 0;
        channel.networkId = Number(key, "NETWORK_ID");
        channel.networkName = Text(key, "NETWORK_NAME");
        channel.airMode = static_cast<uint8_t>(Number(key, "AIR_MODE") & 0xFF);
        channel.radio = key.radio;
        script.channels.push_back(channel);
    }
    return WriteChannelScript(script);
}

std::string ImportSeed(const std::vector<sRegKey>& keys)
{
    sKeyScript script;
    for (const sRegKey& key : keys) {
        script.keys.push_back({key.radio, true, key.name, key.values});
    }
    return WriteKeyScript(script);
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.rfind('.'));
}

} // namespace

void PutText16(std::string& out, const std::string& text)
{
    out += static_cast<char>(text.size() & 0xFFu);
    out += static_cast<char>(text.size() >> 8);
    out += text;
}

void WriteLaunchSeeds(const std::string& folder)
{
    const std::string cno = "C:\\Program Files\\Anysee\\Driver\\CNO.exe";
    const struct {
        const char* name;
        uint16_t flags;
        std::string program;
        std::string arguments;
    } seeds[] = {
        {"cno-restart", 0x0100, cno, ""},
        {"direct-pause", 0x0010, cno, "x \"y z\" a\\\\\"b"},
        {"cmd-capture-pause", 0x0051, cno, "-a \"b c\""},
        {"cmd-keep", 0x0009, "C:\\a&b\\p!x%PATH%.exe", "\"\" \\\\"},
        {"elevated-cmd", 0x0081, cno, "-a"},
    };
    for (const auto& seed : seeds) {
        std::string bytes;
        bytes += static_cast<char>(seed.flags & 0xFFu);
        bytes += static_cast<char>(seed.flags >> 8);
        PutText16(bytes, seed.program);
        PutText16(bytes, seed.arguments);
        std::ofstream(folder + "/" + seed.name, std::ios::binary) << bytes;
    }
}

// flags (bit 0 found, bit 1 a u32 kind), the kind, the name after its length, the data.
std::string ValueSeed(bool found, uint32_t type, const std::string& name, const std::string& data)
{
    std::string bytes(1, static_cast<char>((found ? 1 : 0) | (type > 255 ? 2 : 0)));
    for (int i = 0; i < (type > 255 ? 4 : 1); ++i) {
        bytes += static_cast<char>(type >> (8 * i) & 0xFFu);
    }
    bytes += static_cast<char>(name.size());
    return bytes + name + data;
}

void WriteValueSeeds(const std::string& folder)
{
    const struct {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"string", ValueSeed(true, 1, "SVC_NAME", std::string("Erstes Programm\0", 16))},
        {"expand-string", ValueSeed(true, 2, "NETWORK_NAME", "Kabel")},
        {"dword", ValueSeed(true, 4, "FREQUENCY", "\x80\xae\x93\x15")},
        {"short-dword", ValueSeed(true, 4, "INPUT", "\x04")},
        {"binary", ValueSeed(true, 3, "FREQUENCY", "\x80\xae\x93\x15")},
        {"qword", ValueSeed(true, 11, "DUMMY5", "\x01\x02\x03\x04\x05\x06\x07\x08")},
        {"odd-kind", ValueSeed(true, 0x10004, "SCRAMBLED", "\x01")},
        {"missing", ValueSeed(false, 4, "AIR_MODE", "")},
    };
    for (const auto& seed : seeds) {
        std::ofstream(folder + "/" + seed.name, std::ios::binary) << seed.bytes;
    }
}

// Seeds of no fixture: a network of more than 150 transport streams (one run
// of 200 channels), and configuration files as CNO and the tests write them.
void WriteBuiltInSeeds(const std::string& kind, const std::string& folder)
{
    if (kind == "writers") {
        sChannelScript script;
        script.fileName = "big";
        sScriptChannel channel;
        channel.networkId = 7;
        channel.networkName = "Net";
        channel.airMode = 3;
        channel.frequency = 362000000;
        channel.modulation = 4;
        channel.symbolRate = 6900000;
        channel.bandwidth = 8000000;
        channel.serviceName = "Chan";
        channel.channelNumber = 1;
        script.channels.push_back(channel);
        std::string bytes = WriteChannelScript(script);
        bytes[4] = '\1'; // the record's kind: a run
        // count 200, frequency step 8000 Hz, channel number step 1, one network
        bytes += std::string("\xc8\x00\x40\x1f\x00\x00\x01\x00\x00\x00\x00", 11);
        std::ofstream(folder + "/over-150-transport-streams", std::ios::binary) << bytes;
    }
    if (kind == "cnoconfig") {
        const struct {
            const char* name;
            std::string text;
        } seeds[] = {
            {"crlf", std::string("\0\x01\0\0\0", 5) +
                         "[CNO]\r\nBroadcast-System=DVBC\r\nDVBC-TPList=  .\\Lists\\KABEL.TPL \r\n"
                         "DVBT-TPList=\t.\\Lists\\ANTENNE.TPL\r\n"},
            {"key-at-end", std::string("\0\x02\0\0\0", 5) + "DVBC-TPList\nDVBC-TPList=x\nxBroadcast-System:DVBT"},
            {"extra-key", std::string("\x04KEY=\x03\0\0\0[CNO]\r\nKEY=  value\r\r\n", 30)},
            // A CR LF and then a key cut by the 64 KiB chunk boundary.
            {"chunk-boundary",
             std::string("\0\x09\x0c\0\r", 5) + "\nBroadcast-System=DVBT\r\nDVBT-TPList=.\\Lists\\ANTENNE.TPL\r\n"},
            // Lists that climb, name a device, or name a neighbour of CNO's folder.
            {"list-paths", std::string("\0\x05\0\0\0", 5) +
                               "Broadcast-System=dvbc\nDVBC-TPList=.\\..\\x.TPL\nDVBT-TPList=.\\a/../../CON.TPL\n"},
        };
        for (const auto& seed : seeds) {
            std::ofstream(folder + "/" + seed.name, std::ios::binary) << seed.text;
        }
    }
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: %s writers|import|cnoconfig|launchcommand|valuedecode|formatreaders <output folder> [file]...\n",
            argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const std::string folder = argv[2];
    if (kind == "launchcommand") {
        WriteLaunchSeeds(folder);
        return 0;
    }
    if (kind == "valuedecode") {
        WriteValueSeeds(folder);
        return 0;
    }
    WriteBuiltInSeeds(kind, folder);
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string seed;
        if (kind == "writers") {
            seed = WritersSeed(ReadChannelKeys(DecodeText(bytes)), BaseName(argv[i]));
        } else if (kind == "import") {
            seed = ImportSeed(ReadChannelKeys(DecodeText(bytes)));
        } else if (kind == "formatreaders") {
            // One seed for each row whose reader reads the file's format (the
            // row's byte before the file); a file no row reads is no seed.
            const std::string format =
                GuessFormat(bytes.substr(0, kFormatGuessHeadBytes), bytes.size() <= kFormatGuessHeadBytes).format;
            const std::vector<const sExportFormat*> rows = FuzzedFormatRows();
            const FormatReader own = ReaderOf(format);
            for (std::size_t row = 0; own != nullptr && row < rows.size(); ++row) {
                if (ReaderOf(rows[row]->name) == own) {
                    std::ofstream(folder + "/" + rows[row]->name + "-" + BaseName(argv[i]) + "-" + std::to_string(i),
                                  std::ios::binary)
                        << std::string(1, static_cast<char>(row)) + bytes;
                }
            }
            continue;
        } else if (kind == "cnoconfig") {
            // No extra key, Program Files "C:\Program Files", no filler.
            seed = std::string("\0\x01\0\0\0", 5) + bytes;
        } else {
            std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
            return 2;
        }
        std::ofstream(folder + "/" + BaseName(argv[i]) + "-" + std::to_string(i), std::ios::binary) << seed;
    }
    return 0;
}
