#include "channellist/tests/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "buildsettings.h"
#include "channellist/localdate.h"

namespace fs = std::filesystem;

namespace {

unsigned long ProcessId()
{
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(getpid());
#endif
}

// The folder of the golden files; under Wine a Unix path is reached through Z:.
std::string TestDataFolder()
{
    std::string folder = TESTDATA_DIR;
#ifdef _WIN32
    if (!folder.empty() && folder[0] == '/')
        folder = "Z:" + folder;
#endif
    return folder;
}

}  // namespace

cTempFolder::cTempFolder()
{
    static unsigned counter = 0;
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        const fs::path candidate =
            base / ("kelvarro-test-" + std::to_string(ProcessId()) + "-" + std::to_string(++counter));
        if (fs::create_directory(candidate)) {
            path = candidate.string();
            return;
        }
    }
}

cTempFolder::~cTempFolder()
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(path, error))
        SetReadOnly(entry.path().string(), false);
    fs::remove_all(path, error);
}

std::string cTempFolder::File(const std::string& name) const
{
    return (fs::path(path) / name).string();
}

unsigned cTempFolder::EntryCount() const
{
    unsigned count = 0;
    for (auto it = fs::directory_iterator(path); it != fs::directory_iterator(); ++it)
        ++count;
    return count;
}

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    ASSERT_TRUE(file.good()) << path;
}

bool PathExists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

void SetReadOnly(const std::string& path, bool readOnly)
{
#ifdef _WIN32
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    SetFileAttributesA(path.c_str(), readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                                              : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)));
#else
    chmod(path.c_str(), readOnly ? 0444 : 0644);
#endif
}

std::string ReadGolden(const std::string& name)
{
    const auto content = ReadWholeFile(TestDataFolder() + "/" + name);
    EXPECT_TRUE(content.has_value()) << name;
    std::string text = content.value_or("");
    const std::string placeholder = "@KELVARRO_CREDIT_LINE@";
    const std::size_t at = text.find(placeholder);
    if (at != std::string::npos)
        text.replace(at, placeholder.size(), KELVARRO_CREDIT_LINE);
    return text;
}

cFixedDate::cFixedDate()
{
    SetLocalDateForTests(sLocalDate{4, 10, 2010});
}

cFixedDate::~cFixedDate()
{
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
    const std::string marker = line + "\r\n";
    const std::size_t at = content.find(marker);
    if (at == std::string::npos)
        return "<no line \"" + line + "\">";
    return content.substr(at + marker.size());
}
