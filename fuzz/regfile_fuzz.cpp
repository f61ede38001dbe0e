// Fuzz target: any bytes as a registry export file (--reg FILE). The reader
// either refuses the file with a line and a text and leaves the key tree as it
// was, or fills the Viewer's keys, which the import then reads into a scan or
// stops at its defined registry error. Nothing else: no crash, no hang, and
// memory in proportion to the file. The input comes in pieces: how it is cut
// changes nothing, and a file refused as cut off lacks its last line end.
//
// Input: the file's bytes, read with the default text codec (REGEDIT4 files
// in code page 1252).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "channellist/bytesource.h"
#include "channellist/viewer/memorykeysource.h"
#include "channellist/viewer/regfile.h"
#include "channellist/viewer/viewerimport.h"
#include "fuzz/fuzzcheck.h"
#include "winlib/registryvalue.h"

namespace {

// The number of lines of the file, as UTF-16 or as single bytes: a generous
// bound for the line of an error.
int LineBound(const std::string& bytes)
{
    return static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') +
                            std::count(bytes.begin(), bytes.end(), '\r')) +
           1;
}

const char* const kImportedValues[] = {"SVC_NAME", "CHANNEL_NUMBER", "FREQUENCY",  "DUMMY5",       "BANDWIDTH",
                                       "INPUT",    "SCRAMBLED",      "NETWORK_ID", "NETWORK_NAME", "AIR_MODE"};

// The Viewer's keys as text: channel key names and the values the import reads.
std::string KeysText(cMemoryKeySource& keys)
{
    std::string text;
    for (const char* viewerKey : {kViewerTvKey, kViewerRadioKey}) {
        std::vector<std::string> names;
        text += keys.OpenKeyReadOnly(viewerKey) ? "key\n" : "none\n";
        keys.GetKeyNames(names);
        for (const std::string& name : names) {
            text += name + "\n";
            for (const char* value : kImportedValues) {
                uint32_t type = 0;
                std::string bytes;
                if (keys.GetValue(std::string(viewerKey) + "\\" + name, value, type, bytes)) {
                    text += std::to_string(type) + ":" + bytes + "\n";
                }
            }
        }
    }
    return text;
}

// The file read through a source that hands it out in pieces of `pieceSize`.
bool ReadInPieces(const std::string& bytes, std::size_t pieceSize, cMemoryKeySource& keys, sRegFileError& error)
{
    cMemoryByteSource source(bytes, pieceSize);
    cRegFileKeys read;
    sRegFileReport report;
    if (!ReadRegFile(source, sRegFileOptions{}, read, report, error)) {
        return false;
    }
    read.CopyTo(keys);
    return true;
}

// Whether the file's last character is a line end (CR or LF; in UTF-16 when
// the file starts with its byte order mark).
bool EndsWithLineEnd(const std::string& bytes)
{
    const auto isLineEnd = [](char c) { return c == '\n' || c == '\r'; };
    if (bytes.size() >= 2 && bytes.compare(0, 2, "\xFF\xFE") == 0) {
        return bytes.size() >= 4 && bytes.size() % 2 == 0 && isLineEnd(bytes[bytes.size() - 2]) && bytes.back() == '\0';
    }
    return !bytes.empty() && isLineEnd(bytes.back());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    cMemoryKeySource keys;
    keys.SetString("before", "V", "kept");
    sRegFileError error;
    const bool read = ReadRegFile(bytes, sTextCodec{}, keys, error);

    // The same file in small pieces gives the same keys or the same refusal.
    cMemoryKeySource inPieces;
    sRegFileError piecesError;
    const std::size_t pieceSize = 1 + (size > 0 ? data[size - 1] % 5 : 0);
    const bool readInPieces = ReadInPieces(bytes, pieceSize, inPieces, piecesError);
    FUZZ_CHECK(read == readInPieces, "the pieces the input comes in do not change whether it is read");
    if (!read) {
        FUZZ_CHECK(piecesError.line == error.line && piecesError.text == error.text,
                   "the pieces the input comes in do not change the refusal");
        FUZZ_CHECK(error.text.find("cut off") == std::string::npos || !EndsWithLineEnd(bytes),
                   "a file refused as cut off does not end with a line end");
    } else {
        FUZZ_CHECK(KeysText(keys) == KeysText(inPieces), "the pieces the input comes in do not change the keys");
    }

    if (!read) {
        FUZZ_CHECK(error.line >= 0 && error.line <= LineBound(bytes), "a refusal names a line of the file");
        FUZZ_CHECK(!error.text.empty(), "a refusal says why");
        FUZZ_CHECK(!keys.OpenKeyReadOnly(kViewerTvKey) && !keys.OpenKeyReadOnly(kViewerRadioKey),
                   "a refused file adds no keys");
        FUZZ_CHECK(keys.OpenKeyReadOnly("before"), "a refused file leaves the keys alone");
        return 0;
    }

    // The reader hands on no more keys than the file names.
    std::size_t channelKeys = 0;
    for (const char* viewerKey : {kViewerTvKey, kViewerRadioKey}) {
        std::vector<std::string> names;
        keys.OpenKeyReadOnly(viewerKey);
        keys.GetKeyNames(names);
        channelKeys += names.size();
    }
    FUZZ_CHECK(channelKeys <= size / 4, "no more channel keys than the file has room for");

    cChannelList list;
    try {
        ImportViewerScan(list, keys);
    } catch (const winlib::RegistryError& e) {
        const std::string what = e.what();
        FUZZ_CHECK(what.rfind("Failed to get data for '", 0) == 0 || what.rfind("Invalid data type for '", 0) == 0,
                   "the import stops only with the registry's own errors");
    }
    FUZZ_CHECK(list.GetChannelCount() <= channelKeys, "at most one channel for each channel key");
    return 0;
}
