/*
 * Puts each end-to-end test on a clean prefix and afterwards takes away what the test left there.
 * SetUp records the desktop's file names, StartApp records the day and launches the program, and
 * TearDown stops it and deletes what was added. The dated checks fill in the day StartApp
 * recorded; once the date has moved on they succeed without comparing, and TearDown reports a
 * skip. StartApp therefore has to run before App() and before anything dated. The free functions
 * at the end compare files, read CNO's start log and convert process times.
 */
#include "testing/e2e/e2e_fixture.h"
#include "testing/support/paths.h"

#include <algorithm>
#include <sstream>

#include "testing/support/dialogs.h"

namespace e2e {

// A const at namespace scope is local to its file unless it was declared extern first; the
// header's declarations let the test files link to these two.
const char* const kWrittenText = "Transponderlist successfully written.";
const char* const kActivatedText = "Updated and activated transponderlist.";

void KelvarroE2E::SetUp()
{
    // One test at a time per prefix, also when the test runner runs several at once.
    ASSERT_TRUE(lock_.IsHeld()) << "another test holds the prefix";
    // Repeated from TearDown, because a run that was killed never got that far.
    EndCnoWindows();
    DeleteViewerScan();
    RemoveCno();
    for (const auto& name : FilesIn(Desktop())) {
        desktopBefore_.insert(name);
    }
}

void KelvarroE2E::TearDown()
{
    if (app_) {
        // An exception is turned into a test failure here, so the cleaning below still runs.
        try {
            app_->Stop();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "stopping Kelvarro: " << error.what();
        }
        app_.reset();
    }
    cno_.Terminate();
    progman_.Terminate();
    EndCnoWindows();
    try {
        DeleteViewerScan();
        RemoveCno();
        for (const auto& name : NewDesktopFiles()) {
            RemoveFile(Desktop() + "\\" + name);
        }
        // NewDesktopFiles passes over names that were there at the start, even if the test rewrote
        // them, so paths from OnDesktop are removed separately. Many are already gone by now,
        // hence the check.
        for (const auto& path : desktopFiles_) {
            if (FileExists(path)) {
                RemoveFile(path);
            }
        }
    } catch (const std::exception& error) {
        ADD_FAILURE() << "cleaning up the prefix: " << error.what();
    }
    if (dayChanged_ && !HasFailure()) {
        GTEST_SKIP() << "the date changed while the program ran; its dated names and files were not checked";
    }
}

kdriver::App& KelvarroE2E::StartApp()
{
    // Taken before the launch: if midnight falls in between, DayChanged notices it. Taken
    // afterwards, the new day could be compared with a name made on the old one.
    day_ = Today();
    app_ = std::make_unique<kdriver::App>(KelvarroExe());
    return *app_;
}

bool KelvarroE2E::DayChanged()
{
    if (Today() != day_) {
        // Never cleared again, so TearDown still sees it.
        dayChanged_ = true;
    }
    return dayChanged_;
}

::testing::AssertionResult KelvarroE2E::FileIsGolden(const std::string& path, const std::string& goldenName)
{
    if (DayChanged()) {
        return ::testing::AssertionSuccess() << "not compared: the day changed";
    }
    return FileHasBytes(path, ExpectedOutput(goldenName, day_));
}

::testing::AssertionResult KelvarroE2E::FileIsExpected(const std::string& path, const std::string& expected)
{
    if (DayChanged()) {
        return ::testing::AssertionSuccess() << "not compared: the day changed";
    }
    return FileHasBytes(path, FillPlaceholders(expected, day_));
}

::testing::AssertionResult KelvarroE2E::IsDated(const std::string& actual, const std::string& expected)
{
    if (DayChanged()) {
        return ::testing::AssertionSuccess() << "not compared: the day changed";
    }
    const std::string dated = Dated(expected);
    if (actual == dated) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << actual << "\", expected \"" << dated << "\"";
}

std::string KelvarroE2E::Dated(std::string text) const
{
    const std::string marker = "{DATE}";
    // In "Kabel Net_1234_{DATE}" the marker is at 15; eight digits replace its six characters and
    // the search resumes at 15. Digits cannot form a new marker, so the loop ends.
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
        text.replace(at, marker.size(), day_.Compact());
    }
    return text;
}

kdriver::MessageBoxInfo KelvarroE2E::ClickImport()
{
    App().Click(kdriver::ids::Button1);
    // The box is still open on return; the caller has to answer it.
    return App().WaitForMessageBox();
}

kdriver::MessageBoxInfo KelvarroE2E::ImportFixture(const std::string& fixture)
{
    ImportRegistryFixture(fixture);
    const auto box = ClickImport();
    App().Answer(box, kdriver::ids::IdOk);
    App().WaitIdle();
    return box;
}

std::string KelvarroE2E::OnDesktop(const std::string& name)
{
    const std::string path = Desktop() + "\\" + name;
    // A leftover must not pass for the program's output. A test that wants an existing file there
    // has to write it after this call.
    if (FileExists(path)) {
        RemoveFile(path);
    }
    desktopFiles_.push_back(path);
    return path;
}

void KelvarroE2E::InstallCnoWith(CnoCopy version, const std::string& configPath, const std::string& configText)
{
    InstallCno(version);
    WriteFileBytes(configPath, CrLf(configText));
}

std::string KelvarroE2E::CnoListPath(const std::string& fileName) const
{
    return ProgramFiles() + "\\anysee\\Driver\\Lists\\" + fileName;
}

std::vector<std::string> KelvarroE2E::NewDesktopFiles() const
{
    std::vector<std::string> added;
    for (const auto& name : FilesIn(Desktop())) {
        if (!desktopBefore_.count(name)) {
            added.push_back(name);
        }
    }
    return added;
}

namespace {
// Lines keep their "\n", so a difference in line ends counts. The rest after the last one is
// always added, even if empty: "a\r\n" gives "a\r\n" and "".
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
}

std::string Shown(const std::string& line)
{
    return "\"" + testsupport::Escaped(line) + "\"";
}
} // namespace

std::ostream& operator<<(std::ostream& out, const NamedCase& testCase)
{
    return out << testCase.name;
}

::testing::AssertionResult FileHasBytes(const std::string& path, const std::string& expected)
{
    if (!FileExists(path)) {
        return ::testing::AssertionFailure() << path << " was not written";
    }
    const std::string actual = ReadFileBytes(path);
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    const auto actualLines = SplitLines(actual);
    const auto expectedLines = SplitLines(expected);
    size_t line = 0;
    while (line < actualLines.size() && line < expectedLines.size() && actualLines[line] == expectedLines[line]) {
        ++line;
    }
    auto failure = ::testing::AssertionFailure();
    failure << path << " differs from the expected bytes (" << actual.size() << " bytes, expected " << expected.size()
            << ") first at line " << line + 1
            << ":\n  written:  " << (line < actualLines.size() ? Shown(actualLines[line]) : "(end of file)")
            << "\n  expected: " << (line < expectedLines.size() ? Shown(expectedLines[line]) : "(end of file)");
    return failure;
}

std::vector<std::string> WaitForCnoLog(size_t count, unsigned timeoutMs)
{
    std::vector<std::string> lines;
    kdriver::WaitUntil(
        [&] {
            // Each poll reads the whole log anew. The time may run out first, so callers must
            // check the size.
            lines = CnoLogLines();
            return lines.size() >= count;
        },
        timeoutMs, 50);
    return lines;
}

bool IsStartLine(const std::string& line)
{
    return testsupport::CnoStartLineOf(line).has_value();
}

} // namespace e2e

namespace e2e {

std::optional<DWORD> StartTickOf(const std::string& startLine)
{
    const auto start = testsupport::CnoStartLineOf(startLine);
    // The tick is 32 bits wide and wraps after about 49.7 days; subtract two of them as DWORD.
    return start ? std::optional<DWORD>(start->tick) : std::nullopt;
}

namespace {

long long Milliseconds(const FILETIME& time)
{
    // FILETIME counts 100 ns steps, 10000 to a millisecond. The high half is widened before the
    // shift, which 32 bits could not hold: high 1, low 0 is 4294967296 steps, or 429496 ms.
    const unsigned long long hundredNs =
        (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return static_cast<long long>(hundredNs / 10000);
}

} // namespace

std::optional<long long> CreatedMsOf(HANDLE process)
{
    FILETIME creation{};
    FILETIME exit{};
    FILETIME kernel{};
    FILETIME user{};
    // GetProcessTimes needs all four pointers, though only the creation time is used.
    if (!GetProcessTimes(process, &creation, &exit, &kernel, &user)) {
        return std::nullopt;
    }
    return Milliseconds(creation);
}

} // namespace e2e
