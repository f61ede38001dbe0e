// The Wine world the test command set up is the one the tests run in: a 32-bit
// process on 64-bit Windows (WOW64) exactly where KELVARRO_EXPECTED_WOW64 is 1.
// A 64-bit prefix that silently ran the i686 programs some other way, or a
// 32-bit prefix taken for a 64-bit one, would make every test run there prove
// nothing about the road it is meant to walk.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "testing/support/placedfiles.h"
#include "testing/support/prefixlock.h"
#include "testing/support/processes.h"
#include "testing/support/registryfixture.h"
#include "winlib/handles.h"

namespace {

namespace registry = testsupport::registry;

// -1 when the test command did not say.
int ExpectedWow64()
{
    const char* const expected = std::getenv("KELVARRO_EXPECTED_WOW64");
    if (expected == nullptr || *expected == '\0') {
        return -1;
    }
    return std::string(expected) == "1" ? 1 : 0;
}

std::string Environment(const char* name)
{
    char value[256] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(TestWorld, IsA32BitProcessOn64BitWindowsExactlyWhereTheTestCommandSaidSo)
{
    const int expected = ExpectedWow64();
    if (expected < 0) {
        GTEST_SKIP() << "KELVARRO_EXPECTED_WOW64 is not set: not run by the test command";
    }
    const std::string programFiles = testsupport::ShellFolder(CSIDL_PROGRAM_FILES);
    ASSERT_EQ(testsupport::RunsUnderWow64(GetCurrentProcess()) ? 1 : 0, expected) << "program files: " << programFiles;
    if (expected == 0) {
        EXPECT_TRUE(EndsWith(programFiles, "\\Program Files")) << programFiles;
        EXPECT_EQ(Environment("PROCESSOR_ARCHITEW6432"), "");
        return;
    }

    // What a 32-bit program meets on 64-bit Windows.
    EXPECT_EQ(sizeof(void*), 4u);
    EXPECT_EQ(programFiles, "C:\\Program Files (x86)");
    EXPECT_EQ(Environment("PROCESSOR_ARCHITECTURE"), "x86");
    EXPECT_EQ(Environment("PROCESSOR_ARCHITEW6432"), "AMD64");
    char wow64System[MAX_PATH] = {};
    const UINT length = GetSystemWow64DirectoryA(wow64System, MAX_PATH);
    std::string folder(wow64System, length < MAX_PATH ? length : 0);
    for (char& c : folder) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(EndsWith(folder, "\\syswow64")) << folder; // "SysWOW64" on Windows
    EXPECT_TRUE(registry::ViewsAreSeparate());
}

// A key the 32-bit program writes lies below Wow6432Node in the 64-bit view,
// and a .reg file imported with /reg:32 (as the tests load their scans) lands
// there too.
TEST(TestWorld, The32BitViewOfHklmSoftwareIsWow6432NodeWhereTheWorldIsWow64)
{
    if (ExpectedWow64() != 1) {
        GTEST_SKIP() << "not a WOW64 world (KELVARRO_EXPECTED_WOW64 is not 1)";
    }
    testsupport::PrefixLock lock;
    ASSERT_TRUE(lock.IsHeld());
    const std::string key = "SOFTWARE\\KelvarroTestWorldCheck";
    const std::string redirected = "SOFTWARE\\Wow6432Node\\KelvarroTestWorldCheck";
    ASSERT_TRUE(registry::DeleteTree(key));
    ASSERT_TRUE(registry::DeleteTree(key, KEY_WOW64_64KEY));

    ASSERT_TRUE(registry::CreateKey(key + "\\made"));
    EXPECT_TRUE(registry::KeyExists(redirected + "\\made", KEY_WOW64_64KEY));
    EXPECT_FALSE(registry::KeyExists(key + "\\made", KEY_WOW64_64KEY));

    ASSERT_EQ(registry::ImportText("[HKEY_LOCAL_MACHINE\\SOFTWARE\\KelvarroTestWorldCheck\\imported]\n"), 0);
    EXPECT_TRUE(registry::KeyExists(redirected + "\\imported", KEY_WOW64_64KEY));
    EXPECT_FALSE(registry::KeyExists(key + "\\imported", KEY_WOW64_64KEY));

    EXPECT_TRUE(registry::DeleteTree(key));
    EXPECT_FALSE(registry::KeyExists(redirected, KEY_WOW64_64KEY));
}

} // namespace
