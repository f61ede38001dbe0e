// Benchmark of the registry export reader (a program, not a test): files of
// the shapes that could make a reader slow, each at 1 MB and 8 MB. Prints the
// processor time of each (best of three; the machine may be shared) and how
// much longer the eight-times-larger file takes: about 8 for a reader whose
// time grows with the file's size, far more for one that does not.
#include "channellist/viewer/regfile.h"

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kTv = "HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV";

std::string Utf16File(const std::string& ascii)
{
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Repeats `unit` until the text reaches `size` bytes.
std::string Fill(const std::string& unit, std::size_t size)
{
    std::string text;
    text.reserve(size + unit.size());
    while (text.size() < size) {
        text += unit;
    }
    return text;
}

std::string ChannelKey(std::size_t index)
{
    return "[" + kTv + "\\" + std::to_string(index) +
           "]\r\n\"SVC_NAME\"=\"Channel\"\r\n\"CHANNEL_NUMBER\"=dword:00000001\r\n\"FREQUENCY\"=dword:1593ae80\r\n"
           "\"DUMMY5\"=dword:00694920\r\n\"BANDWIDTH\"=dword:007a1200\r\n\"INPUT\"=dword:00000004\r\n"
           "\"SCRAMBLED\"=dword:00000000\r\n\"NETWORK_ID\"=dword:000004d2\r\n\"NETWORK_NAME\"=\"Kabel\"\r\n"
           "\"AIR_MODE\"=dword:00000003\r\n\r\n";
}

struct sShape {
    const char* name;
    std::function<std::string(std::size_t)> make; // a file of about this many bytes
};

const sShape kShapes[] = {
    {"scan, UTF-16 (regedit 5.00)",
     [](std::size_t size) {
         std::string text = "Windows Registry Editor Version 5.00\r\n\r\n";
         for (std::size_t i = 0; text.size() * 2 < size; ++i) {
             text += ChannelKey(i);
         }
         return Utf16File(text);
     }},
    {"scan, REGEDIT4",
     [](std::size_t size) {
         std::string text = "REGEDIT4\r\n\r\n";
         for (std::size_t i = 0; text.size() < size; ++i) {
             text += ChannelKey(i);
         }
         return text;
     }},
    {"one hex line",
     [](std::size_t size) { return "REGEDIT4\r\n[" + kTv + "\\1]\r\n\"V\"=hex:" + Fill("ab,", size) + "\r\n"; }},
    {"hex over many lines",
     [](std::size_t size) { return "REGEDIT4\r\n[" + kTv + "\\1]\r\n\"V\"=hex:" + Fill("ab,\\\r\n  ", size); }},
    {"one escaped text",
     [](std::size_t size) { return "REGEDIT4\r\n[" + kTv + "\\1]\r\n\"V\"=\"" + Fill("\\\\", size) + "\"\r\n"; }},
    {"one deep key",
     [](std::size_t size) { return "REGEDIT4\r\n[" + kTv + "\\" + Fill("k\\", size) + "k]\r\n\"V\"=\"v\"\r\n"; }},
    {"keys made and deleted",
     [](std::size_t size) {
         return "REGEDIT4\r\n" + Fill("[" + kTv + "\\1\\2]\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee]\r\n", size);
     }},
};

double SecondsToRead(const std::string& file)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        cMemoryKeySource keys;
        sRegFileError error;
        const std::clock_t start = std::clock();
        const bool ok = ReadRegFile(file, sTextCodec{}, keys, error);
        best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
        if (!ok) {
            std::fprintf(stderr, "refused at line %d: %s\n", error.line, error.text.c_str());
        }
    }
    return best;
}

} // namespace

int main()
{
    constexpr std::size_t kSmall = 1u << 20;
    std::printf("%-30s %10s %10s %7s\n", "file", "1 MB ms", "8 MB ms", "ratio");
    for (const sShape& shape : kShapes) {
        const double small = SecondsToRead(shape.make(kSmall));
        const double large = SecondsToRead(shape.make(8 * kSmall));
        std::printf("%-30s %10.1f %10.1f %7.2f\n", shape.name, small * 1e3, large * 1e3, large / small);
    }
    return 0;
}
