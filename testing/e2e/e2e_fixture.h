// The fixture shared by the end-to-end scenarios: each test starts from a
// prefix without the Viewer's scan and without CNO, sets up what it needs,
// starts Kelvarro.exe, and leaves the prefix as it found it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "testing/driver/driver.h"
#include "testing/e2e/prefix.h"
#include "testing/support/prefixlock.h"

namespace e2e {

class KelvarroE2E : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program; the prefix state must be in place before. Notes the
    // day first: the program's dated names and file headers are expected to
    // hold that day (see SKIP_IF_THE_DAY_CHANGED).
    kdriver::App& StartApp();
    kdriver::App& App() { return *app_; }

    // Clicks "Import from Anysee Viewer" and returns the box it shows.
    kdriver::MessageBoxInfo ClickImport();
    // Puts a registry fixture in place, imports it and closes the summary box
    // with OK; returns the box as it was shown.
    kdriver::MessageBoxInfo ImportFixture(const std::string& fixture);

    // A path on the desktop; the file is removed before the test uses it and after.
    std::string OnDesktop(const std::string& name);

    // CNO set-up: the stand-in executable, CNO.CNO at `configPath` with the
    // given lines (CR LF), and the list files.
    void InstallCnoWith(CnoCopy version, const std::string& configPath, const std::string& configText);
    std::string CnoListPath(const std::string& fileName) const; // <Program Files>\anysee\Driver\Lists\<name>
    void StartCnoProcess(const std::string& arguments = std::string()) { cno_ = StartCno(arguments); }
    void StartProgmanProcess() { progman_ = StartProgman(); }

    // Files on the desktop that were not there when the test began.
    std::vector<std::string> NewDesktopFiles() const;

    // Checks of what holds the program's date, against the day the program was
    // started on. A run across midnight may have used either day: then nothing
    // is compared, and the test ends as skipped (unless something else failed).
    // The date only goes forward, so the same day now means the same day throughout.
    //
    // A written file against a golden file (ExpectedOutput).
    ::testing::AssertionResult FileIsGolden(const std::string& path, const std::string& goldenName);
    // A written file against bytes with {DATE}, {VERSION} and {CREDIT} (FillPlaceholders).
    ::testing::AssertionResult FileIsExpected(const std::string& path, const std::string& expected);
    // A text against `expected` with {DATE} as "yyyymmdd".
    ::testing::AssertionResult IsDated(const std::string& actual, const std::string& expected);
    // A text with {DATE} as "yyyymmdd" of the day the program was started on.
    std::string Dated(std::string text) const;

    std::unique_ptr<kdriver::App> app_;
    Process cno_;
    Process progman_;

private:
    // True (and noted) when the local date is no longer the one the program was started on.
    bool DayChanged();

    testsupport::PrefixLock lock_;
    Day day_;
    bool dayChanged_ = false;
    std::set<std::string> desktopBefore_;
    std::vector<std::string> desktopFiles_;
};

// Tables of scenarios: each case is a struct derived from NamedCase, whose
// name gtest shows in its output and uses as the test's name:
//     struct SourceCase : NamedCase { const char* fixture; ... };
//     using NonCableScan = KelvarroE2ECases<SourceCase>;
//     INSTANTIATE_TEST_SUITE_P(Cases, NonCableScan, ::testing::Values(SourceCase{{"Antenna"}, ...}), ByCaseName());
struct NamedCase {
    const char* name;
};
// gtest finds it for every derived case (the base's namespace is searched too).
std::ostream& operator<<(std::ostream& out, const NamedCase& testCase);

template <typename Case>
class KelvarroE2ECases : public KelvarroE2E, public ::testing::WithParamInterface<Case> {};

struct ByCaseName {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        return info.param.name;
    }
};

// Compares a written file with the expected bytes; on a difference it names
// the first differing line of both.
::testing::AssertionResult FileHasBytes(const std::string& path, const std::string& expected);

// The lines of CNO's start log, waited for until there are at least `count` (or the time is up).
std::vector<std::string> WaitForCnoLog(size_t count, unsigned timeoutMs = 10000);

// The standard texts of the program.
extern const char* const kWrittenText;   // "Transponderlist successfully written."
extern const char* const kActivatedText; // "Updated and activated transponderlist."

// Matches a CNO start-log line: "start|..." or "end".
bool IsStartLine(const std::string& line);
// The moment a CNO started, from its start line (whose last field is
// GetTickCount when it started); none when the line has no such field.
std::optional<DWORD> StartTickOf(const std::string& startLine);
// When a process was made, in milliseconds of the system clock
// (GetProcessTimes); none when it cannot be told.
std::optional<long long> CreatedMsOf(HANDLE process);

} // namespace e2e
