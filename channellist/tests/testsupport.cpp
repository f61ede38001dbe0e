/*
 * Builds what the channel list tests share: golden texts, a pinned local date, small cable scans
 * and a cut into written file content. A golden file that cannot be read is recorded as a test
 * failure and yields an empty text, so the caller has a string to compare either way. The example
 * network is built through AddCableChannel, so its channels share one set of tuning values.
 */
#include "channellist/tests/testsupport.h"

#include <gtest/gtest.h>

#include "buildsettings.h"
#include "channellist/localdate.h"
#include "testing/support/paths.h"

namespace {

// The folder of the golden files; under Wine a Unix path is reached through Z:.
std::string TestDataFolder()
{
#ifdef _WIN32
    return testsupport::WindowsPathOf(TESTDATA_DIR);
#else
    return TESTDATA_DIR;
#endif
}

} // namespace

std::string ReadGolden(const std::string& name)
{
    const auto content = ReadWholeFile(TestDataFolder() + "/" + name);
    EXPECT_TRUE(content.has_value()) << name;
    std::string text = content.value_or("");
    const std::string placeholder = "@KELVARRO_CREDIT_LINE@";
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos) {
        text.replace(at, placeholder.size(), KELVARRO_CREDIT_LINE);
    }
    return text;
}

cFixedDate::cFixedDate()
{
    SetLocalDateForTests(sLocalDate{4, 10, 2010});
}

cFixedDate::~cFixedDate()
{
    // Returns to no fixed date, not to an earlier one, so the lives of two such objects must not
    // overlap.
    SetLocalDateForTests(std::nullopt);
}

void AddCableChannel(cChannelList& list, int32_t networkId, int32_t frequency, int32_t channelNumber,
                     const std::string& name, bool scrambled, bool radio)
{
    list.AddChannel(networkId, "Example", 3, frequency, 4, 6900000, 8000000, name, channelNumber, scrambled, radio);
}

void AddExampleChannels(cChannelList& list)
{
    AddCableChannel(list, 1234, 362000000, 1, "Alpha", false, false);
    AddCableChannel(list, 1234, 362000000, 2, "Beta", true, false);
    AddCableChannel(list, 1234, 370000000, 3, "Gamma", false, true);
}

std::string After(const std::string& content, const std::string& line)
{
    // With the line break in the marker, "0=3" does not match a line "0=30".
    const std::string marker = line + "\r\n";
    const std::size_t at = content.find(marker);
    if (at == std::string::npos) {
        return "<no line \"" + line + "\">";
    }
    return content.substr(at + marker.size());
}
