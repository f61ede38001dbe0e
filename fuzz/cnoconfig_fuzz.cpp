// Fuzz target: CNO's configuration file with any bytes, and the look-ups of
// every key the program uses plus one key taken from the input.
//
// Input: one byte n, then n % 32 bytes of the extra key, then the file's bytes.
#include <cstdio>
#include <string>
#include <vector>

#include "cno/anyseeconfigfile.h"
#include "fuzz/fuzzcheck.h"
#include "fuzz/fuzzfolder.h"
#include "fuzz/fuzzinput.h"

namespace {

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

void CheckLookUp(const cAnyseeConfigFile& file, const std::vector<std::string>& lines, const std::string& key)
{
    const std::string value = file.GetValue(key);
    FUZZ_CHECK(value.find('\n') == std::string::npos, "a value holds a line feed");
    FUZZ_CHECK(value.empty() || value[0] != ' ', "a value begins with a blank");

    const std::string* holder = nullptr;
    std::size_t position = 0;
    for (const std::string& line : lines) {
        position = line.find(key);
        if (position != std::string::npos) {
            holder = &line;
            break;
        }
    }
    if (holder == nullptr) {
        FUZZ_CHECK(value.empty(), "a key that no line holds gives a value");
        return;
    }
    // The value is the end of the first line that holds the key, after the
    // key, the one separator character and the blanks that follow it.
    const std::size_t first = holder->find_first_not_of(' ', position + key.size() + 1);
    if (first == std::string::npos) {
        FUZZ_CHECK(value.empty(), "a value where the line holds only blanks after the key");
        return;
    }
    FUZZ_CHECK(value == holder->substr(first), "a value is not the end of its line after the key");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const cFuzzFolder folder("kelvarro-fuzz-cnoconfig");
    static const std::string path = folder.File("CNO.CNO");

    cFuzzInput in(data, size);
    const std::string extraKey = in.Bytes(in.U8() % 32u);
    const std::string content = in.Rest();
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

    file.Clear();
    FUZZ_CHECK(file.GetValue("DVBC-TPList").empty(), "a value after Clear");
    return 0;
}
