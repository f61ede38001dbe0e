// Makes seed inputs for the fuzz targets from the project's registry files of
// Viewer scans (UTF-16LE with a byte order mark, or UTF-8).
//
//   fuzz_seedmaker writers <output folder> <file.reg>...
//   fuzz_seedmaker cnoconfig <output folder> <file>...
//   fuzz_seedmaker launchcommand <output folder>
//
// writers: each file's channel keys, read in file order, become one channel
// script (fuzz/channelscript.h).
// cnoconfig: each file becomes the configuration file of a seed (no extra key).
// launchcommand: the launcher's start of CNO and a few option words.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/channelscript.h"

namespace {

// One channel key of a registry file: its values as text ("dword:..." or a string).
struct sRegKey {
    bool radio = false;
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
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line[0] == '[') {
            inChannel = false;
            for (const char* parent : {"\\CHANNEL_TV\\", "\\CHANNEL_RADIO\\"}) {
                const std::size_t at = line.find(parent);
                if (line[1] != '-' && at != std::string::npos &&
                    line.find('\\', at + std::string(parent).size()) == std::string::npos) {
                    keys.emplace_back();
                    keys.back().radio = std::string(parent) == "\\CHANNEL_RADIO\\";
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
            keys.back().strings[name] = Unquote(line, at);
        } else if (line.compare(at, 6, "dword:") == 0) {
            keys.back().numbers[name] = static_cast<uint32_t>(std::stoul(line.substr(at + 6), nullptr, 16));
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

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s writers|cnoconfig|launchcommand <output folder> [file]...\n", argv[0]);
        return 2;
    }
    const std::string kind = argv[1];
    const std::string folder = argv[2];
    if (kind == "launchcommand") {
        WriteLaunchSeeds(folder);
        return 0;
    }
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
        } else if (kind == "cnoconfig") {
            seed = std::string(1, '\0') + bytes;
        } else {
            std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
            return 2;
        }
        std::ofstream(folder + "/" + BaseName(argv[i]) + "-" + std::to_string(i), std::ios::binary) << seed;
    }
    return 0;
}
