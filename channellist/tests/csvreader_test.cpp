// The tests' strict RFC 4180 reader: what it accepts and what it refuses.
#include <gtest/gtest.h>

#include "channellist/tests/csvreader.h"

TEST(CsvReader, RecordsAndRefusals)
{
    using Records = std::vector<CsvRecord>;
    const struct {
        std::string text;
        std::optional<Records> records;
    } cases[] = {
        {"", Records{}},
        {"a,b\r\n1,\r\n", Records{{"a", "b"}, {"1", ""}}},
        {"\"x,\"\"y\"\"\r\nz\",2\r\n", Records{{"x,\"y\"\r\nz", "2"}}},
        {std::string("\"\0\",\"\"\r\n", 8), Records{{std::string(1, '\0'), ""}}},
        {"a,b", std::nullopt},        // no CR LF after the last record
        {"a,b\n", std::nullopt},      // bare line feed
        {"a\rb\r\n", std::nullopt},   // bare carriage return
        {"a\"b\r\n", std::nullopt},   // quote in a plain field
        {"\"a\"b\r\n", std::nullopt}, // text after the closing quote
        {"\"a\r\n", std::nullopt},    // unclosed quote
        {"a,\r\nb,", std::nullopt},   // record cut after a comma
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadCsv(c.text), c.records) << c.text;
    }
}
