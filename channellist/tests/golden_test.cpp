// The four files of the example network, byte for byte against the golden
// files in testdata/ (written by hand, credit line of the build put in).
#include <gtest/gtest.h>

#include "channellist/channellist.h"
#include "channellist/tests/testsupport.h"

namespace {

class GoldenFiles : public ::testing::Test {
protected:
    GoldenFiles() { AddExampleChannels(list); }

    cFixedDate date;
    cTempFolder folder;
    cChannelList list;
};

} // namespace

TEST_F(GoldenFiles, CnoTransponderList)
{
    const std::string path = folder.File("example.TPL");
    ASSERT_TRUE(list.GetNetwork(0)->WriteCnoTransponderList(path, "Anysee viewer", "1.00", "Example", 1234));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), ReadGolden("example.TPL"));
}

TEST_F(GoldenFiles, FireDtvRegistryFile)
{
    const std::string path = folder.File("example.reg");
    ASSERT_TRUE(list.GetNetwork(0)->WriteFireDtvRegFile(path, "Anysee viewer", "1.00", "Example", 1234));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), ReadGolden("example.reg"));
}

TEST_F(GoldenFiles, DvbLogicIni)
{
    const std::string path = folder.File("5999.ini");
    ASSERT_TRUE(list.GetNetwork(0)->WriteDvbLogicIni(path, "Anysee viewer", "1.00", "Example", 1234, sAnsiCodePage{}));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), ReadGolden("5999.ini"));
}

TEST_F(GoldenFiles, CsvOfEveryNetwork)
{
    // A second network, with a lower id and names that need quoting, added after the example.
    list.AddChannel(77, "Other", 3, 402000000, 4, 6900000, 8000000, "News, Weather", 5, true, true);
    list.AddChannel(77, "Other", 3, 402000000, 4, 6900000, 8000000, "Say \"Hi\"", 1, false, false);
    const std::string path = folder.File("example.csv");
    ASSERT_TRUE(list.WriteCsvFile(path));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), ReadGolden("example.csv"));
}

TEST_F(GoldenFiles, WritingAgainGivesTheSameBytes)
{
    // The first run sorts the model; a second run over the sorted model must not differ.
    const std::string path = folder.File("example.TPL");
    cNetwork& network = *list.GetNetwork(0);
    ASSERT_TRUE(
        network.WriteDvbLogicIni(folder.File("5999.ini"), "Anysee viewer", "1.00", "Example", 1234, sAnsiCodePage{}));
    ASSERT_TRUE(network.WriteCnoTransponderList(path, "Anysee viewer", "1.00", "Example", 1234));
    ASSERT_TRUE(network.WriteCnoTransponderList(path, "Anysee viewer", "1.00", "Example", 1234));
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), ReadGolden("example.TPL"));
}
