// Input read piece by piece: the bytes in memory as a source, and the
// bounded reading of a whole input.
#include "channellist/bytesource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A source that fails after handing out its bytes.
class cFailingSource : public cByteSource {
public:
    // The first call hands out a single 'x' and later ones fail, so a reader meets the failure
    // only after it has already received data.
    bool Read(char* buffer, std::size_t capacity, std::size_t& got) override
    {
        got = 0;
        if (handedOut || capacity == 0) {
            return false;
        }
        buffer[0] = 'x';
        got = 1;
        handedOut = true;
        return true;
    }
    std::string FailureText() const override { return "broken"; }

private:
    bool handedOut = false;
};

TEST(ByteSource, MemoryHandsOutItsBytesInPiecesAndCountsThem)
{
    cMemoryByteSource source("abcdefg", 3);
    std::string read;
    char buffer[8];
    std::size_t got = 0;
    // A successful read of zero bytes marks the end, so the loop needs both conditions.
    while (source.Read(buffer, sizeof buffer, got) && got > 0) {
        EXPECT_LE(got, 3u);
        read.append(buffer, got);
    }
    EXPECT_EQ(read, "abcdefg");
    EXPECT_EQ(source.BytesHandedOut(), 7u);
}

TEST(ByteSource, ReadAllBoundedTakesNoMoreThanOneBytePastItsLimit)
{
    // The last column proves the bound: with limit 4, "abcd" is handed out whole, while a megabyte
    // of input still gives up only 5 bytes, the fifth showing that there is more.
    const struct {
        const char* what;
        std::string input;
        std::size_t limit;
        eReadAllResult result;
        std::string bytes;
        std::size_t handedOut;
    } kCases[] = {
        {"an empty input", "", 4, eReadAllResult::kDone, "", 0},
        {"an input of the limit's size", "abcd", 4, eReadAllResult::kDone, "abcd", 4},
        {"one byte too many", "abcde", 4, eReadAllResult::kTooLong, "abcd", 5},
        {"far too many", std::string(1 << 20, 'z'), 4, eReadAllResult::kTooLong, "zzzz", 5},
        {"a large input within its limit", std::string(200000, 'y'), 200000, eReadAllResult::kDone,
         std::string(200000, 'y'), 200000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // Pieces of 2 bytes make even the short inputs take several reads.
        cMemoryByteSource source(c.input, 2);
        // The leftover text shows that the result replaces what the string held, also for an empty
        // input.
        std::string bytes = "old";
        EXPECT_EQ(ReadAllBounded(source, c.limit, bytes), c.result);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(source.BytesHandedOut(), c.handedOut);
    }
    cFailingSource failing;
    std::string bytes;
    // The byte received before the failure must not pass for a complete short input.
    EXPECT_EQ(ReadAllBounded(failing, 100, bytes), eReadAllResult::kFailed);
    EXPECT_EQ(failing.FailureText(), "broken");
}

} // namespace
