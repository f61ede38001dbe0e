// The Windows parts of the test support under Wine: registry fixtures in the
// 32-bit view, processes by name, windows by class.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "testing/support/processes.h"
#include "testing/support/registryfixture.h"
#include "testing/support/windowlookup.h"
#include "winlib/handles.h"

namespace {

namespace registry = testsupport::registry;

// A key of this test's own, so that it needs no lock.
const char* const kScratch = "SOFTWARE\\KelvarroTestSupportScratch";

TEST(RegistryFixture, ImportsIntoThe32BitViewAndDeletesWholeTrees)
{
    // An earlier run that broke off may have left the key behind, and its contents would blur the
    // checks below.
    ASSERT_TRUE(registry::DeleteTree(kScratch));
    // FC and DF are the Latin-1 bytes of two letters. The literal is split after them because a
    // hex escape takes in as many hex digits as follow, and the e would count as one.
    ASSERT_EQ(registry::ImportText("[HKEY_LOCAL_MACHINE\\SOFTWARE\\KelvarroTestSupportScratch\\a\\b]\n"
                                   "\"Name\"=\"Gr\xFC\xDF"
                                   "e\"\n"),
              0);
    EXPECT_TRUE(registry::KeyExists(std::string(kScratch) + "\\a\\b"));
    // With a single view the key would be found under the 64-bit flag too, so the check makes
    // sense only where the views differ.
    if (registry::ViewsAreSeparate()) {
        EXPECT_FALSE(registry::KeyExists(std::string(kScratch) + "\\a\\b", KEY_WOW64_64KEY));
    }
    winlib::RegistryKeyHandle key;
    // The view is named so that a 64-bit test program also looks where the import wrote.
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, (std::string(kScratch) + "\\a\\b").c_str(), 0,
                            KEY_READ | registry::kView32, key.Receive()),
              ERROR_SUCCESS);
    char value[32] = {};
    // The size goes in as the room in the buffer and comes back as the bytes stored. The
    // zero-filled buffer is far longer than the name, so the text ends in a zero in any case.
    DWORD size = sizeof value;
    ASSERT_EQ(RegQueryValueExA(key.Get(), "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(value, "Gr\xFC\xDF"
                        "e")
        << "Latin-1 text arrives in the ANSI code page";
    key.Close();

    // A file that starts by deleting the key replaces what was there.
    ASSERT_EQ(registry::ImportUtf8File("Windows Registry Editor Version 5.00\n\n"
                                       "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\KelvarroTestSupportScratch]\n\n"
                                       "[HKEY_LOCAL_MACHINE\\SOFTWARE\\KelvarroTestSupportScratch\\c]\n"),
              0);
    // The second import does not name this key; it is gone because deleting a key in a registry
    // file takes its subkeys along.
    EXPECT_FALSE(registry::KeyExists(std::string(kScratch) + "\\a"));
    EXPECT_TRUE(registry::KeyExists(std::string(kScratch) + "\\c"));

    EXPECT_TRUE(registry::DeleteTree(kScratch));
    EXPECT_FALSE(registry::KeyExists(kScratch));
    EXPECT_TRUE(registry::DeleteTree(kScratch)) << "a key that is not there counts as deleted";
}

TEST(Processes, ThisProgramIsFoundByItsFileName)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    // Without a backslash the search gives npos, and npos + 1 wraps to 0, which keeps the whole
    // text.
    name = name.substr(name.find_last_of('\\') + 1);
    // Upper case shows that the search ignores case. The cast to unsigned char is needed because
    // toupper is undefined for negative values, which letters beyond ASCII can have as plain char.
    for (char& c : name) {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    const auto ids = testsupport::ProcessesNamed(name);
    // Other processes may run under the same file name, so the own id is looked for among the
    // results.
    EXPECT_NE(std::find(ids.begin(), ids.end(), GetCurrentProcessId()), ids.end()) << name;
    EXPECT_TRUE(testsupport::ProcessesNamed("no-such-program.exe").empty());
}

TEST(Processes, RunAndWaitGivesTheExitCode)
{
    EXPECT_EQ(testsupport::RunAndWait("cmd /c exit 3"), 3);
    // A program that cannot be started gives -1 and no exception.
    EXPECT_EQ(testsupport::RunAndWait("Z:\\no\\such\\program.exe"), -1);
}

} // namespace
