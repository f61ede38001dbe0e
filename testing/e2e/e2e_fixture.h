// The fixture shared by the end-to-end scenarios: each test starts from a
// prefix without the Viewer's scan and without CNO, sets up what it needs,
// starts Kelvarro.exe, and leaves the prefix as it found it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "testing/driver/driver.h"
#include "testing/e2e/prefix.h"

namespace e2e {

class KelvarroE2E : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program; the prefix state must be in place before.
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
    std::string CnoListPath(const std::string& fileName) const;  // <Program Files>\anysee\Driver\Lists\<name>
    void StartCnoProcess() { cno_ = StartCno(); }
    void StartProgmanProcess() { progman_ = StartProgman(); }

    // Files on the desktop that were not there when the test began.
    std::vector<std::string> NewDesktopFiles() const;

    std::unique_ptr<kdriver::App> app_;
    Process cno_;
    Process progman_;

private:
    HANDLE lock_ = nullptr;
    std::set<std::string> desktopBefore_;
    std::vector<std::string> desktopFiles_;
};

// Compares a written file with the expected bytes; on a difference it names
// the first differing line of both.
::testing::AssertionResult FileHasBytes(const std::string& path, const std::string& expected);

// The lines of CNO's start log, waited for until there are at least `count` (or the time is up).
std::vector<std::string> WaitForCnoLog(size_t count, unsigned timeoutMs = 10000);

// The standard texts of the program.
extern const char* const kWrittenText;    // "Transponderlist successfully written."
extern const char* const kActivatedText;  // "Updated and activated transponderlist."

// Matches a CNO start-log line: "start|..." or "end".
bool IsStartLine(const std::string& line);

}  // namespace e2e
