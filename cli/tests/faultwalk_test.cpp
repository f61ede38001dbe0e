// The fault walk: a four-file run of kelvarro-cli (a replaced .TPL, a .csv that
// is a symbolic link, a dvbv5 file with a second hard link, a new .ini) stopped
// at every step of its file output in turn, in a child process of its own: a
// kill, SIGINT, SIGTERM, SIGHUP, or the step failing with EIO or ENOSPC. After
// each, and after the next run into that folder has taken what was left:
// every target whole, old or new (after a signal or a failure all old or all
// new), the link and the hard link kept, no file of the run left. The steps
// are the calls of the file output's seam (sPosixFileCalls).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>

#include "channellist/fileoutput/filebatch.h"
#include "channellist/fileoutput/filebatch_posix.h"
#include "cli/clirun.h"
#include "cli/exitcodes.h"
#include "cli/stopsignals.h"
#include "cli/systemenvironment.h"
#include "testing/support/files.h"
#include "testing/support/tempfolder.h"

namespace {

enum class eFault { kill, interrupt, terminate, hangup, eio, enospc };
const eFault kFaults[] = {eFault::kill,   eFault::interrupt, eFault::terminate,
                          eFault::hangup, eFault::eio,       eFault::enospc};

const char* NameOf(eFault fault)
{
    switch (fault) {
    case eFault::kill: return "KILL";
    case eFault::interrupt: return "INT";
    case eFault::terminate: return "TERM";
    case eFault::hangup: return "HUP";
    case eFault::eio: return "EIO";
    case eFault::enospc: return "ENOSPC";
    }
    return "?";
}

int SignalOf(eFault fault)
{
    switch (fault) {
    case eFault::kill: return SIGKILL;
    case eFault::interrupt: return SIGINT;
    case eFault::terminate: return SIGTERM;
    case eFault::hangup: return SIGHUP;
    default: return 0;
    }
}

// The targets: the paths the run is given and what they hold before.
const char* const kTargets[] = {"a.TPL", "b.csv", "c.conf", "d.ini"};
// The old c.conf is longer than the new one: an in-place write cut before the
// file is ended leaves the new bytes with the old tail.
const std::map<std::string, std::string> kOld = {
    {"a.TPL", "old a\n"}, {"b.csv", "old b, through the link\n"}, {"c.conf", std::string(4000, 'c') + "\n"}};

std::vector<std::string> ExportArgs(const std::string& folder)
{
    return {"--reg",
            std::string(TESTDATA_DIR) + "/cable-two-networks.reg",
            "export",
            "--network",
            "1235",
            "-O",
            "tpl",
            "-o",
            folder + "/a.TPL",
            "-O",
            "csv",
            "-o",
            folder + "/b.csv",
            "-O",
            "dvbv5",
            "-o",
            folder + "/c.conf",
            "-O",
            "ini",
            "-o",
            folder + "/d.ini"};
}

void MakeTargets(const std::string& folder)
{
    testsupport::WriteWholeFile(folder + "/a.TPL", kOld.at("a.TPL"));
    testsupport::WriteWholeFile(folder + "/b.real", kOld.at("b.csv"));
    ASSERT_EQ(::symlink("b.real", (folder + "/b.csv").c_str()), 0);
    testsupport::WriteWholeFile(folder + "/c.conf", kOld.at("c.conf"));
    ASSERT_EQ(::link((folder + "/c.conf").c_str(), (folder + "/c.link").c_str()), 0);
}

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    while (dir != nullptr) {
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            break;
        }
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.insert(name);
        }
    }
    if (dir != nullptr) {
        ::closedir(dir);
    }
    return names;
}

// Every call of the seam counted, the n-th one faulted. In the child only.
sPosixFileCalls WalkingCalls(int nth, eFault fault, const std::string& stepLog)
{
    static int count = 0;
    static int faultAt = 0;
    static eFault faultKind = eFault::kill;
    static std::string log;
    count = 0;
    faultAt = nth;
    faultKind = fault;
    log = stepLog;
    // True when the call is to fail; a signal is raised before the call is made.
    static const auto step = [](const char* name) {
        ++count;
        if (!log.empty()) {
            FILE* file = std::fopen(log.c_str(), "a");
            std::fprintf(file, "%s\n", name);
            std::fclose(file);
        }
        if (count != faultAt) {
            return false;
        }
        if (const int signal = SignalOf(faultKind)) {
            ::raise(signal);
            return false;
        }
        errno = faultKind == eFault::eio ? EIO : ENOSPC;
        return true;
    };
    const sPosixFileCalls real = DefaultPosixFileCalls();
    sPosixFileCalls calls;
    calls.createTemporary = [real](const std::string& path) {
        return step("create") ? -1 : real.createTemporary(path);
    };
    calls.createUnnamed = [real](const std::string& folder) {
        return step("create-unnamed") ? -1 : real.createUnnamed(folder);
    };
    calls.linkUnnamed = [real](int fd, const std::string& to) {
        return step("link-unnamed") ? -1 : real.linkUnnamed(fd, to);
    };
    calls.openExisting = [real](const std::string& path, int flags) {
        return step("open") ? -1 : real.openExisting(path, flags);
    };
    calls.write = [real](int fd, const char* data, std::size_t size) -> ssize_t {
        return step("write") ? -1 : real.write(fd, data, size);
    };
    calls.sync = [real](int fd) { return step("fsync") ? -1 : real.sync(fd); };
    calls.truncate = [real](int fd, off_t size) { return step("ftruncate") ? -1 : real.truncate(fd, size); };
    calls.remove = [real](const std::string& path) { return step("unlink") ? -1 : real.remove(path); };
    calls.rename = [real](const std::string& from, const std::string& to) {
        return step("rename") ? -1 : real.rename(from, to);
    };
    calls.link = [real](const std::string& from, const std::string& to) {
        return step("link") ? -1 : real.link(from, to);
    };
    return calls;
}

struct sChildEnd {
    int exitCode = -1; // -1 when a signal ended it
    int signal = 0;
    std::string messages;
};

// The export in a child process, its seam walking; standard error caught.
sChildEnd RunChild(const std::string& folder, int nth, eFault fault, const std::string& stepLog,
                   const std::string& errorLog)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int error = ::open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(error, 2);
        InstallStopHandlers();
        SetPosixFileCallsForTest(WalkingCalls(nth, fault, stepLog));
        const int code = RunCli(ExportArgs(folder), SystemEnvironment());
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    sChildEnd end;
    if (WIFEXITED(status)) {
        end.exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.signal = WTERMSIG(status);
    }
    end.messages = testsupport::ReadWholeFile(errorLog).value_or("");
    return end;
}

// What each target holds: "old", "new" or "broken".
std::map<std::string, std::string> StateOf(const std::string& folder, const std::map<std::string, std::string>& fresh)
{
    std::map<std::string, std::string> state;
    for (const char* name : kTargets) {
        const std::optional<std::string> content = testsupport::ReadWholeFile(folder + "/" + name);
        const auto old = kOld.find(name);
        if (content == fresh.at(name)) {
            state[name] = "new";
        } else if ((old == kOld.end() && !content) || (old != kOld.end() && content == old->second)) {
            state[name] = "old";
        } else {
            state[name] = "broken";
        }
    }
    return state;
}

// "old", "new", or "mixed" where the targets differ.
std::string Overall(const std::map<std::string, std::string>& state)
{
    std::set<std::string> kinds;
    for (const auto& [name, kind] : state) {
        kinds.insert(kind);
    }
    if (kinds.count("broken") != 0) {
        return "broken";
    }
    return kinds.size() == 1 ? *kinds.begin() : "mixed";
}

// The link and the hard link as they were made.
std::string LinksKept(const std::string& folder)
{
    struct stat link, c, other;
    char text[64] = {};
    if (::lstat((folder + "/b.csv").c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
        ::readlink((folder + "/b.csv").c_str(), text, sizeof text - 1) != 6 || std::string(text) != "b.real") {
        return "the link b.csv is gone";
    }
    if (::stat((folder + "/c.conf").c_str(), &c) != 0 || ::stat((folder + "/c.link").c_str(), &other) != 0 ||
        c.st_ino != other.st_ino || c.st_nlink != 2) {
        return "c.conf and c.link are no longer one file";
    }
    return "";
}

} // namespace

TEST(FaultWalk, EveryStepOfAFourFileRunUnderEveryFault)
{
    testsupport::TempFolder logs;
    // The run without a fault: its steps and the new contents.
    std::vector<std::string> steps;
    std::map<std::string, std::string> fresh;
    {
        testsupport::TempFolder folder;
        MakeTargets(folder.Path());
        const sChildEnd end = RunChild(folder.Path(), 0, eFault::eio, logs.File("steps"), logs.File("errors"));
        ASSERT_EQ(end.exitCode, kExitSuccess) << end.messages;
        std::istringstream lines(testsupport::ReadWholeFile(logs.File("steps")).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            steps.push_back(line);
        }
        for (const char* name : kTargets) {
            fresh[name] = testsupport::ReadWholeFile(folder.File(name)).value_or("");
            ASSERT_NE(fresh[name], kOld.count(name) != 0 ? kOld.at(name) : "") << name;
            ASSERT_LT(fresh[name].size(), 4000u) << name;
        }
        EXPECT_EQ(Entries(folder.Path()),
                  (std::set<std::string>{"a.TPL", "b.csv", "b.real", "c.conf", "c.link", "d.ini"}));
    }
    ASSERT_GE(steps.size(), 20u);

    const std::set<std::string> expectedOld = {"a.TPL", "b.csv", "b.real", "c.conf", "c.link"};
    const std::set<std::string> expectedNew = {"a.TPL", "b.csv", "b.real", "c.conf", "c.link", "d.ini"};
    std::map<std::string, std::map<std::string, int>> counts; // fault, outcome
    std::ostringstream table;
    table << "step  call            ";
    for (const eFault fault : kFaults) {
        table << "  " << std::left << std::setw(12) << NameOf(fault);
    }
    table << "\n";
    for (std::size_t n = 1; n <= steps.size(); ++n) {
        table << std::right << std::setw(4) << n << "  " << std::left << std::setw(16) << steps[n - 1];
        for (const eFault fault : kFaults) {
            const std::string where =
                std::string(NameOf(fault)) + " at step " + std::to_string(n) + " (" + steps[n - 1] + ")";
            testsupport::TempFolder folder;
            MakeTargets(folder.Path());
            const sChildEnd end = RunChild(folder.Path(), static_cast<int>(n), fault, "", logs.File("errors"));
            const std::string before = Overall(StateOf(folder.Path(), fresh));
            bool journalBefore = false;
            for (const std::string& name : Entries(folder.Path())) {
                const std::string ending = ".journal";
                journalBefore =
                    journalBefore || (name.size() > ending.size() &&
                                      name.compare(name.size() - ending.size(), ending.size(), ending) == 0 &&
                                      !testsupport::ReadWholeFile(folder.File(name)).value_or("").empty());
            }

            // What the next run into the folder finds and takes.
            sCliEnvironment next = SystemEnvironment();
            std::string nextMessages;
            next.writeMessage = [&nextMessages](const std::string& line) { nextMessages += line + "\n"; };
            ASSERT_EQ(RunCli({"--reg", std::string(TESTDATA_DIR) + "/cable-two-networks.reg", "export", "--network",
                              "1235", "-O", "csv", "-o", folder.File("probe.csv")},
                             next),
                      kExitSuccess)
                << where << nextMessages;
            ASSERT_EQ(::unlink(folder.File("probe.csv").c_str()), 0);
            const std::map<std::string, std::string> state = StateOf(folder.Path(), fresh);
            const std::string after = Overall(state);

            EXPECT_NE(after, "broken") << where << ": " << end.messages;
            EXPECT_EQ(LinksKept(folder.Path()), "") << where;
            const std::set<std::string> entries = Entries(folder.Path());
            EXPECT_TRUE(entries == expectedOld || entries == expectedNew) << where << ": a file is left over";
            if (fault == eFault::kill) {
                EXPECT_EQ(end.signal, SIGKILL) << where;
                // The next run puts back what a journal holds, and says so.
                EXPECT_EQ(journalBefore, nextMessages.find("old content was put back") != std::string::npos)
                    << where << ": " << nextMessages;
            } else {
                // Nothing for the next run to do, and the targets one set.
                EXPECT_EQ(before, after) << where;
                EXPECT_NE(after, "mixed") << where << ": " << end.messages;
                if (const int signal = SignalOf(fault)) {
                    EXPECT_EQ(end.exitCode, 128 + signal) << where << ": " << end.messages;
                    const std::string said =
                        after == "old" ? "interrupted: no file was changed" : "interrupted: every file was written";
                    EXPECT_NE(end.messages.find(said), std::string::npos) << where << ": " << end.messages;
                } else {
                    EXPECT_EQ(end.exitCode, after == "new" ? kExitSuccess : kExitFailure) << where << end.messages;
                }
                // A file of the run that could not be removed is named; the next run removes it.
                const bool strayTold = end.messages.find("cannot be removed") != std::string::npos;
                const bool strayTaken = nextMessages.find("removed: a run of process") != std::string::npos;
                EXPECT_EQ(strayTold, strayTaken) << where << ": " << end.messages << nextMessages;
                counts[NameOf(fault)]["told a stray file"] += strayTold ? 1 : 0;
            }
            std::string cell = after;
            if (before != after) {
                cell = before + ">" + after;
            }
            ++counts[NameOf(fault)][cell];
            table << "  " << std::left << std::setw(12) << cell;
        }
        table << "\n";
    }
    table << "\ncounts (after the next run; \"x>y\": x before it, y after):\n";
    for (const eFault fault : kFaults) {
        table << "  " << std::left << std::setw(7) << NameOf(fault);
        for (const auto& [outcome, count] : counts[NameOf(fault)]) {
            table << "  " << outcome << " " << count;
        }
        table << "\n";
    }
    std::cout << table.str();
}
