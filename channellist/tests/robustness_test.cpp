// Extreme values, very long names and large lists: defined output, no crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "channellist/channellist.h"
#include "channellist/tests/testsupport.h"

namespace {

// Counts matches that do not overlap, as the search goes on behind each one. The text looked for
// must not be empty, since the position would then never advance.
std::size_t CountOf(const std::string& text, const std::string& what)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) {
        ++count;
    }
    return count;
}

} // namespace

TEST(Robustness, ExtremeValuesGiveDefinedNumbers)
{
    // The formats read the same 32 bits differently. For -1, the ".TPL" and ".ini" texts show the
    // frequency as 4294967, which is 4294967295 divided by 1000, while the ".reg" entry divides
    // the signed value and gets 0. The CSV row shows the value undivided and signed.
    struct Case {
        int32_t value;
        const char* tplData; // after "SymbolrateUnit: 1000"
        // The network id is written unsigned here, so -1 reads 4294967295.
        const char* tplNetworkId;
        const char* regValue;
        const char* iniLines;
        const char* csvRow;
    } cases[] = {
        {INT_MIN,
         "\r\nSymbolrate: 2147483\r\n\r\nBandWidth: -2147\r\n\r\n2147483\r\n// -2147483648 - n [TV,FTA]\r\n\r\n",
         "// Network ID               : 2147483648\r\n", "\r\n\"473833\"=\"-2147483,-2147483\"\r\n",
         "\r\n2=n (2147483648)\r\n\r\n[DVB]\r\n0=1\r\n\r\n1=2147483,V,2147483,,\r\n",
         "\r\n-2147483648,-2147483648,n,-2147483648,no,TV\r\n"},
        {-1,
         "\r\nModulation: \r\n\r\nSymbolrate: 4294967\r\n\r\nBandWidth: 0\r\n\r\n4294967\r\n// -1 - n [TV,FTA]\r\n\r\n",
         "// Network ID               : 4294967295\r\n", "\r\n\"473833\"=\"0,0\"\r\n",
         "\r\n2=n (4294967295)\r\n\r\n[DVB]\r\n0=1\r\n\r\n1=4294967,V,4294967,,\r\n", "\r\n-1,-1,n,-1,no,TV\r\n"},
        {0, "0\r\n// 0 - n [TV,FTA]\r\n\r\n", "// Network ID               : 0\r\n", "\r\n\"473833\"=\"0,0\"\r\n",
         "\r\n2=n (0)\r\n\r\n[DVB]\r\n0=1\r\n\r\n1=0,V,0,,\r\n", "\r\n0,0,n,0,no,TV\r\n"},
        {INT_MAX,
         "\r\nModulation: \r\n\r\nSymbolrate: 2147483\r\n\r\nBandWidth: 2147\r\n\r\n2147483\r\n"
         "// 2147483647 - n [TV,FTA]\r\n\r\n",
         "// Network ID               : 2147483647\r\n", "\r\n\"473833\"=\"2147483,2147483\"\r\n",
         "\r\n2=n (2147483647)\r\n\r\n[DVB]\r\n0=1\r\n\r\n1=2147483,V,2147483,,\r\n",
         "\r\n2147483647,2147483647,n,2147483647,no,TV\r\n"},
    };
    cFixedDate date;
    cTempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Air mode and modulation have only 8 bits: INT_MIN and 0 give 0, -1 and INT_MAX give 255.
        // The step through uint32_t makes the bit operation well defined for negative values.
        const auto low8 = static_cast<uint8_t>(static_cast<uint32_t>(c.value) & 0xFFu);
        cChannelList list;
        // One value serves as network id, frequency, symbol rate, bandwidth and channel number, so
        // a single call takes every numeric field to its limit.
        list.AddChannel(c.value, "n", low8, c.value, low8, c.value, c.value, "n", c.value, false, false);
        cNetwork& network = *list.GetNetwork(0);

        // The writers report failure by their result. The test stops there, as reading the file
        // afterwards would only add misleading differences.
        ASSERT_TRUE(network.WriteCnoTransponderList(folder.File("x.TPL"), "s", "v", "n", c.value));
        // A file that cannot be read counts as empty text, so the comparison fails with a readable
        // message.
        const std::string tpl = ReadWholeFile(folder.File("x.TPL")).value_or("");
        EXPECT_EQ(After(tpl, "SymbolrateUnit: 1000"), c.tplData);
        EXPECT_NE(tpl.find(c.tplNetworkId), std::string::npos);

        // Everything after the lines before the value, the entry and the rows.
        const std::string comment = "; " + std::to_string(c.value) + " - n [TV,FTA]\r\n\r\n";
        ASSERT_TRUE(network.WriteFireDtvRegFile(folder.File("x.reg"), "s", "v", "n", c.value));
        EXPECT_EQ(After(ReadWholeFile(folder.File("x.reg")).value_or(""),
                        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\DigitalEverywhere\\FireDTV\\Transponder\\Cable]"),
                  c.regValue + comment);

        // The expected text is built from the lines of the case without their leading CR LF,
        // followed by the comment line of the channel, which the ".reg" file ends with too.
        ASSERT_TRUE(network.WriteDvbLogicIni(folder.File("x.ini"), "s", "v", "n", c.value, sAnsiCodePage{}));
        EXPECT_EQ(After(ReadWholeFile(folder.File("x.ini")).value_or(""), "1=x"),
                  std::string(c.iniLines).substr(2) + comment);

        ASSERT_TRUE(list.WriteCsvFile(folder.File("x.csv")));
        EXPECT_EQ(After(ReadWholeFile(folder.File("x.csv")).value_or(""), "Network,ID,Name,Frequency,Encrypted,Type"),
                  std::string(c.csvRow).substr(2));
    }
}

TEST(Robustness, LongNamesAreKeptWhole)
{
    // The last character of each name differs from the rest, so a name that lost its end cannot
    // pass for a whole one.
    std::string networkName(10000, 'N');
    std::string channelName;
    for (int i = 0; i < 10000; ++i) {
        // The running alphabet makes a gap or a shift inside the name visible, which a single
        // repeated letter would hide.
        channelName += static_cast<char>('a' + i % 26);
    }
    networkName.back() = 'Z';
    channelName.back() = '!';

    cFixedDate date;
    cTempFolder folder;
    cChannelList list;
    list.AddChannel(1, networkName, 3, 362000000, 4, 6900000, 8000000, channelName, 1, false, false);
    cNetwork& network = *list.GetNetwork(0);
    EXPECT_EQ(network.GetName(), networkName);
    EXPECT_EQ(list.GetChannels()[0]->GetName(), channelName);

    ASSERT_TRUE(network.WriteCnoTransponderList(folder.File("x.TPL"), "s", "v", network.GetName(), 1));
    const std::string tpl = ReadWholeFile(folder.File("x.TPL")).value_or("");
    // The name is searched together with the text before it and the line end after it. Finding the
    // name alone would not show that nothing was cut or added around it.
    EXPECT_NE(tpl.find("// Network                  : " + networkName + "\r\n"), std::string::npos);
    EXPECT_NE(tpl.find("// 1 - " + channelName + " [TV,FTA]\r\n"), std::string::npos);

    ASSERT_TRUE(network.WriteDvbLogicIni(folder.File("x.ini"), "s", "v", network.GetName(), 1, sAnsiCodePage{}));
    EXPECT_NE(ReadWholeFile(folder.File("x.ini")).value_or("").find("\r\n2=" + networkName + " (1)\r\n"),
              std::string::npos);

    ASSERT_TRUE(network.WriteFireDtvRegFile(folder.File("x.reg"), "s", "v", network.GetName(), 1));
    EXPECT_NE(ReadWholeFile(folder.File("x.reg")).value_or("").find("; 1 - " + channelName + " [TV,FTA]\r\n"),
              std::string::npos);

    ASSERT_TRUE(list.WriteCsvFile(folder.File("x.csv")));
    // The name holds no comma or quote, so the CSV row carries it as it is.
    EXPECT_NE(ReadWholeFile(folder.File("x.csv")).value_or("").find("\r\n1,1," + channelName + ",362000000,no,TV\r\n"),
              std::string::npos);
}

TEST(Robustness, HundredThousandChannels)
{
    // Four networks of 50 transport streams with 500 channels each, numbers in no order.
    cFixedDate date;
    cTempFolder folder;
    cChannelList list;
    for (int32_t i = 0; i < 100000; ++i) {
        const int32_t network = i % 4;
        // The division by 4 makes the stream independent of the network. With i % 50 the two would
        // be tied together through their common factor 2, and only half of the 200 pairs would
        // occur.
        const int32_t stream = (i / 4) % 50;
        // 7919 shares no factor with 100000, so each number from 0 to 99999 occurs exactly once.
        // The largest product, 99999 * 7919, is about 792 million and fits in 32 bits.
        const int32_t number = (i * 7919) % 100000;
        list.AddChannel(network + 1, "Net", 3, 306000000 + stream * 8000000, 4, 6900000, 8000000,
                        "Channel " + std::to_string(number), number, i % 3 == 0, i % 10 == 0);
    }
    ASSERT_EQ(list.GetChannelCount(), 100000u);
    ASSERT_EQ(list.GetNetworkCount(), 4u);
    cNetwork& network = *list.GetNetwork(0);
    EXPECT_EQ(network.GetTransportStreamCount(), 50u);
    // 50 streams with 500 channels each.
    EXPECT_EQ(network.GetChannelCount(), 25000);

    ASSERT_TRUE(network.WriteCnoTransponderList(folder.File("x.TPL"), "s", "v", "Net", 1));
    // One comment line for each of the 25,000 channels, and nine more for the rest of the file. A
    // comment on the very first line would not be counted, as no line end precedes it.
    EXPECT_EQ(CountOf(ReadWholeFile(folder.File("x.TPL")).value_or(""), "\r\n// "), 25000u + 9u);
    ASSERT_TRUE(network.WriteFireDtvRegFile(folder.File("x.reg"), "s", "v", "Net", 1));
    // The ".reg" and ".ini" files have one entry per transport stream, not per channel, hence 50
    // in both.
    EXPECT_EQ(CountOf(ReadWholeFile(folder.File("x.reg")).value_or(""), "\"=\""), 50u);
    ASSERT_TRUE(network.WriteDvbLogicIni(folder.File("x.ini"), "s", "v", "Net", 1, sAnsiCodePage{}));
    EXPECT_EQ(CountOf(ReadWholeFile(folder.File("x.ini")).value_or(""), ",V,"), 50u);
    ASSERT_TRUE(list.WriteCsvFile(folder.File("x.csv")));
    // 100,000 rows and the heading, each with its line end.
    EXPECT_EQ(CountOf(ReadWholeFile(folder.File("x.csv")).value_or(""), "\r\n"), 100001u);
    // The import was in no order and nothing here calls SortChannels(), so the order found comes
    // from writing the CSV file. That call changes the list itself and not just its output.
    EXPECT_TRUE(std::is_sorted(list.GetChannels().begin(), list.GetChannels().end(), [](const auto& a, const auto& b) {
        return a->GetNetworkId() != b->GetNetworkId() ? a->GetNetworkId() < b->GetNetworkId()
                                                      : a->GetChannelNumber() < b->GetChannelNumber();
    }));
}

TEST(Robustness, EveryChannelOnItsOwnFrequencyOrAllOnOne)
{
    cFixedDate date;
    cTempFolder folder;
    cChannelList list;
    for (int32_t i = 0; i < 100000; ++i) {
        // Frequencies fall in steps of 1 kHz from 1000 MHz to 900.001 MHz and the numbers from
        // 100000 to 1. Each channel opens a stream, and they arrive in exactly the reverse of
        // either sorted order.
        list.AddChannel(1, "", 3, 1000000000 - i * 1000, 4, 6900000, 8000000, "x", 100000 - i, false, false);
    }
    cNetwork& network = *list.GetNetwork(0);
    EXPECT_EQ(network.GetTransportStreamCount(), 100000u);
    ASSERT_TRUE(network.WriteCnoTransponderList(folder.File("x.TPL"), "s", "v", "", 1));
    // The stream with number 1 was added last. It stands in front now because writing the ".TPL"
    // file sorts the network's own streams by their lowest channel number.
    EXPECT_EQ(network.GetTransportStreams().front()->GetLowestChannelNumber(), 1);
    // This writer refuses so many transponders. A refusal must not leave a file behind, not even
    // an empty one.
    EXPECT_FALSE(network.WriteFireDtvRegFile(folder.File("x.reg"), "s", "v", "", 1));
    EXPECT_FALSE(PathExists(folder.File("x.reg")));

    // 20,000 channels arriving in falling order on one transponder.
    list.Clear();
    // Each channel has a lower number than all before it and has to go to the very front, the
    // longest way for keeping the channels in order.
    for (int32_t i = 20000; i > 0; --i) {
        AddCableChannel(list, 1, 362000000, i);
    }
    // Fetched from the list again, because the earlier network was removed by Clear() and the
    // reference to it must not be used any more.
    const cTransportStream& stream = *list.GetNetwork(0)->GetTransportStream(0);
    ASSERT_EQ(stream.GetChannelCount(), 20000u);
    EXPECT_EQ(stream.GetChannel(0)->GetChannelNumber(), 1);
    EXPECT_EQ(stream.GetChannel(19999)->GetChannelNumber(), 20000);
}

TEST(Robustness, LineBreaksInNamesStayInsideTheirLine)
{
    // Found by fuzzing: a name from the Viewer's keys may hold CR and LF. In a
    // ".reg" file the text after such a line break would be imported as a key.
    const std::string injected = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Injected]";
    // The line break stands in the network name, in the channel name or in both. The last two
    // cases add lone CR and LF characters and runs of them, which a search for CR LF pairs alone
    // would not catch.
    const struct {
        std::string networkName;
        std::string channelName;
    } cases[] = {
        {"Net\r\n" + injected, "Chan"},
        {"Net", "Chan\r\n" + injected + "\r\n\"x\"=\"y\""},
        {"\n", "\r"},
        {"a\n\nb", "\r\r\n\n"},
    };
    cFixedDate date;
    cTempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.networkName + "|" + c.channelName);
        cChannelList list;
        list.AddChannel(1, c.networkName, 3, 362000000, 4, 6900000, 8000000, c.channelName, 1, false, false);
        cNetwork& network = *list.GetNetwork(0);
        ASSERT_TRUE(network.WriteCnoTransponderList(folder.File("x.TPL"), "s", "v", network.GetName(), 1));
        ASSERT_TRUE(network.WriteFireDtvRegFile(folder.File("x.reg"), "s", "v", network.GetName(), 1));
        ASSERT_TRUE(network.WriteDvbLogicIni(folder.File("x.ini"), "s", "v", network.GetName(), 1, sAnsiCodePage{}));
        for (const char* file : {"x.TPL", "x.reg", "x.ini"}) {
            const std::string content = ReadWholeFile(folder.File(file)).value_or("");
            // Only the line end characters are collected, in their order. In a well-formed file
            // they are nothing but CR LF pairs.
            std::string lineEnds;
            for (char ch : content) {
                if (ch == '\r' || ch == '\n') {
                    lineEnds += ch;
                }
            }
            std::string expected;
            // Builds as many pairs as the collected characters could form. A stray LF after a pair
            // gives three characters and one expected pair, and a lone CR and LF in the wrong
            // order differ in content.
            for (std::size_t i = 0; i < lineEnds.size() / 2; ++i) {
                expected += "\r\n";
            }
            EXPECT_EQ(lineEnds, expected) << file;
            // The text itself may appear in a comment or a value. What must not happen is that it
            // begins a line, where a ".reg" import reads it as a heading.
            EXPECT_EQ(content.find("\n" + injected), std::string::npos) << file;
        }
        const std::string tpl = ReadWholeFile(folder.File("x.TPL")).value_or("");
        // Each CR and each LF becomes one space of its own, so "\r\r\n\n" turns into four spaces
        // and the length of the name is kept.
        std::string flat = c.channelName;
        std::replace(flat.begin(), flat.end(), '\r', ' ');
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        EXPECT_NE(tpl.find("\r\n// 1 - " + flat + " [TV,FTA]\r\n"), std::string::npos);
    }
}
