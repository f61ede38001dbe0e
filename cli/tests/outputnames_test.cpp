// The names --output-dir gives its files and Kaffeine's sections.
#include <gtest/gtest.h>

#include "cli/outputnames.h"

namespace {

// Checks how network names, given as raw code page bytes, turn into parts of file names and into
// whole collection and file names. A table runs names through FileNamePart, then single calls
// cover the folder prefix, the network ID and the case rule.
TEST(OutputNames, NetworkNamesAsPartsOfFileNames)
{
    // Without lead byte ranges every byte stands alone, so 0x5C is a backslash wherever it occurs.
    const sAnsiCodePage singleByte;
    // 0x83 lies in the first lead byte range, so the 0x5C after it is kept as half of a character.
    const sAnsiCodePage japanese{{{0x81, 0x9F}, {0xE0, 0xFC}}}; // 932
    struct sCase {
        const char* name;
        const sAnsiCodePage& codePage;
        const char* part;
    };
    const sCase cases[] = {
        {"Kabel Net", singleByte, "Kabel_Net"},
        {"Kabel/Net", singleByte, "KabelNet"},
        {"a\\b:c*d?e\"f<g>h|i[j]k", singleByte, "abcdefghijk"},
        {"Tab\tand\x1B[2J\x7F", singleByte, "Taband2J"},
        {"Mux 1...", singleByte, "Mux_1"},
        {"v1.2 Net", singleByte, "v1.2_Net"},
        {"///", singleByte, ""},
        {"B\xF6rse", singleByte, "B\xF6rse"},
        // "ソ" and "ポ" end in 0x5C and 0x7C: characters of their own in 932.
        {"\x83\x5C\x83\x7C/", japanese, "\x83\x5C\x83\x7C"},
        {"\x83\x5C", singleByte, "\x83"},
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(FileNamePart(c.name, c.codePage), c.part) << c.name;
    }
}

TEST(OutputNames, CollectionAndNetworkFileNames)
{
    const sAnsiCodePage codePage;
    EXPECT_EQ(CollectionName(true, "de", "Kabel Net", 1234, false, codePage), "dvb-c/de-Kabel_Net");
    EXPECT_EQ(CollectionName(false, "xx", "Kabel Net", 1234, true, codePage), "dvb-t/xx-Kabel_Net-1234");
    // Nothing is left of "...", so the ID takes its place: "xx-" and "-5" give two hyphens.
    EXPECT_EQ(CollectionName(true, "xx", "...", -5, false, codePage), "dvb-c/xx--5");
    EXPECT_EQ(NetworkFileName("Kabel Net", 1234, "TPL", codePage), "Kabel_Net-1234.TPL");
    EXPECT_EQ(NetworkFileName("?", 77, "conf", codePage), "77.conf");
    EXPECT_TRUE(SameNameIgnoringCase("Kabel_NET", "kabel_net"));
    EXPECT_FALSE(SameNameIgnoringCase("B\xD6rse", "B\xF6rse")); // ASCII letters only
}

} // namespace
