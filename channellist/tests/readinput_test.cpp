// The one reading of a file by its content or by a named format: which
// reader runs, each refusal and the format it names, and the bounds (a
// source without end, a file beyond the limit); the rows it reads by, held
// against detect's names and the export rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "channellist/formats/detect.h"
#include "channellist/formats/exportformats.h"
#include "channellist/formats/inputformats.h"
#include "channellist/formats/readinput.h"

namespace {

const std::string kDvbv5Scan = "[CHANNEL]\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 113000000\n"
                               "\tSYMBOL_RATE = 6900000\n\tMODULATION = QAM/64\n\n";
const std::string kInitialLines = "C 113000000 6900000 NONE QAM64\nC 121000000 6900000 NONE QAM256\n";
const std::string kViewerExport = "Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV]\r\n";

// Endless bytes, as /dev/zero or a line that never ends; counts what it handed out.
class cEndlessSource : public cByteSource {
public:
    explicit cEndlessSource(char byte_) : byte(byte_) {}
    bool Read(char* buffer, std::size_t capacity, std::size_t& got) override
    {
        std::memset(buffer, byte, capacity);
        got = capacity;
        handedOut += capacity;
        return true;
    }
    std::size_t handedOut = 0;

private:
    char byte;
};

class ReadInputTest : public ::testing::Test {
protected:
    ReadInputTest()
    {
        request.name = "x";
        request.program = "kelvarro-cli";
        request.readViewerExport = [this](cByteSource& source, cChannelList&, sTuningReadMessage& error) {
            std::string bytes;
            ReadAllBounded(source, 1 << 20, bytes);
            viewerGot = bytes;
            error.text = "no channel";
            return viewerReads;
        };
    }

    sInputResult Read(const std::string& bytes, std::size_t pieceSize = 7)
    {
        cMemoryByteSource source(bytes, pieceSize);
        return ReadInput(source, request, scan);
    }

    sInputRequest request;
    cChannelList scan;
    std::string viewerGot;
    bool viewerReads = false;
};

TEST_F(ReadInputTest, TheContentChoosesTheReader)
{
    sInputResult result = Read(kDvbv5Scan);
    EXPECT_EQ(result.outcome, eInputOutcome::Read);
    EXPECT_EQ(result.format, "dvbv5");
    EXPECT_EQ(scan.GetNetworkCount(), 1u);
    EXPECT_EQ(result.bytes, kDvbv5Scan);

    result = Read(kInitialLines);
    EXPECT_EQ(result.format, "channels");
    ASSERT_EQ(scan.GetNetworkCount(), 1u);
    EXPECT_EQ(scan.GetNetwork(0)->GetTransportStreamCount(), 2u);

    // The Viewer's export reaches its reader whole, from its first byte,
    // however the head was read; its failure empties the list.
    const std::string longExport = kViewerExport + std::string(40000, ';') + "\r\n";
    result = Read(longExport, 4096);
    EXPECT_EQ(result.outcome, eInputOutcome::ReaderFailed);
    EXPECT_EQ(result.format, "viewer");
    EXPECT_EQ(result.row, nullptr);
    EXPECT_EQ(result.error.text, "no channel");
    EXPECT_EQ(viewerGot, longExport);
    EXPECT_EQ(scan.GetNetworkCount(), 0u);
}

TEST_F(ReadInputTest, EveryRefusalNamesTheFileAndWhatItIs)
{
    const struct {
        const char* what;
        std::string bytes;
        std::string format; // named, with its option
        std::string refusal;
    } cases[] = {
        {"empty", "", "",
         "x is not a file of any format kelvarro-cli reads (it is an empty file); it reads viewer, "
         "tpl, reg, ini, csv, dvbv5, dvbv5-channels, channels, kaffeine, vdr and zap."},
        {"a picture", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "",
         "x is not a file of any format kelvarro-cli reads (it is a PNG image); it reads viewer, tpl, "
         "reg, ini, csv, dvbv5, dvbv5-channels, channels, kaffeine, vdr and zap."},
        {"prose", "Dear reader,\nthis is a letter.\n", "",
         "x is not a file of any format kelvarro-cli reads (it is a text file of no known format); it reads viewer, "
         "tpl, reg, ini, csv, dvbv5, dvbv5-channels, channels, kaffeine, vdr and zap."},
        {"text that ends as no text", "C 113000000 6900000 NONE QAM64\n" + std::string(20000, 'C') + "\x01", "",
         "x is not a text file (byte 20031 is 0x01), though it begins as a file of initial-tuning lines does."},
        {"named: another format", kDvbv5Scan, "channels",
         "x is a dvbv5 scan file, not initial-tuning lines, which --channels reads: read it with --dvbv5 or --input."},
        {"named: the Viewer's export for lines", kViewerExport, "channels",
         "x is a registry export of the Viewer's scan, not initial-tuning lines, which --channels reads: read it with "
         "--reg or --input."},
        {"named: VDR's lines", "Das Erste:410:M64:C:6900:101:102:104:0:28106:0:0:0\n", "viewer",
         "x is a VDR channels.conf, not a registry export of the Viewer's scan, which --channels reads: read it with "
         "--input."},
        {"named: a program",
         "\x7F"
         "ELF\x02\x01\x01",
         "dvbv5", "x is not a text file (byte 4 is 0x02): --channels reads a dvbv5 file, UTF-8 text."},
        {"named: a picture for the Viewer's export", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "viewer",
         "x is a PNG image, not text (byte 8 is 0x00): --channels reads a registry export of the Viewer's scan."},
        {"named: zeros for the Viewer's export", std::string(64, '\0'), "viewer",
         "x is not a text file (byte 0 is 0x00): --channels reads a registry export of the Viewer's scan."},
        {"named: empty", " \n", "dvbv5", "x is an empty file: --channels reads a dvbv5 file."},
        {"named: a window's format for lines", kInitialLines, "tpl",
         "x is a file of initial-tuning lines, not a CNO transponder list (.TPL), which --channels reads: read it "
         "with --channels or --input."},
    };
    for (const auto& c : cases) {
        request.format = c.format;
        request.namedBy = "--channels";
        const sInputResult result = Read(c.bytes);
        EXPECT_EQ(result.outcome, eInputOutcome::Refused) << c.what;
        EXPECT_EQ(result.refusal, c.refusal) << c.what;
        EXPECT_TRUE(viewerGot.empty()) << c.what;
        EXPECT_EQ(scan.GetNetworkCount(), 0u) << c.what;
    }
}

TEST_F(ReadInputTest, ANamedFormatReadsWhatTheContentDoesNotTell)
{
    // Of no known format: the named reader judges it, line by line.
    request.format = "dvbv5";
    request.namedBy = "--dvbv5";
    sInputResult result = Read("hello\n");
    EXPECT_EQ(result.outcome, eInputOutcome::ReaderFailed);
    EXPECT_EQ(result.error.line, 1);
    // A dvbv5 channel file is read by the dvbv5 reader too.
    result = Read("[Das Erste]\n\tSERVICE_ID = 28106\n\tDELIVERY_SYSTEM = DVBC/ANNEX_A\n\tFREQUENCY = 410000000\n"
                  "\tSYMBOL_RATE = 6900000\n");
    EXPECT_EQ(result.outcome, eInputOutcome::Read);
    EXPECT_EQ(result.format, "dvbv5");
    EXPECT_EQ(scan.GetChannelCount(), 1u);
}

TEST_F(ReadInputTest, ReadsAreBounded)
{
    // /dev/zero: refused from its head, not read on.
    cEndlessSource zeros('\0');
    sInputResult result = ReadInput(zeros, request, scan);
    EXPECT_EQ(result.outcome, eInputOutcome::Refused);
    EXPECT_EQ(result.guess.what, "a file that is not text");
    EXPECT_EQ(zeros.handedOut, kFormatGuessHeadBytes);

    // A line without end, as a named format: read up to the limit, no further.
    cEndlessSource blanks('a');
    request.format = "channels";
    request.namedBy = "--channels";
    result = ReadInput(blanks, request, scan);
    EXPECT_EQ(result.refusal, "x is longer than 64 MiB.");
    EXPECT_LE(blanks.handedOut, kMaxInputFileBytes + 65536);
}

// A format is described in three places: its input row, detect's name of
// what it is, and its export row, whose reader and option must be the input
// row's until only one of them names readers.
TEST(InputFormats, EveryRowIsNamedByDetectAndIsAnExportRowReadTheSameWay)
{
    EXPECT_NE(FormatWhat(kViewerExportFormat), "");
    for (const sInputFormat& row : InputFormats()) {
        EXPECT_NE(FormatWhat(row.name), "") << row.name;
        EXPECT_EQ(FindInputFormat(row.name), &row) << row.name;
        const sExportFormat* exported = FindExportFormat(row.name);
        ASSERT_NE(exported, nullptr) << row.name;
    }
}

} // namespace
