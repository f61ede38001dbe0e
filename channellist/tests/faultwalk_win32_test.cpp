// The fault walk of the Windows batch: four files (a.txt and c.txt swapped in,
// b.txt new, d.txt with a second hard link written in place, its old content
// longer than the new) stopped at every call of the file output's seam
// (sFileOutputCalls) in turn: the process ended there (TerminateProcess, in a
// child process: this test program run again), a request to stop as Ctrl-C
// makes it, or the call failing with ERROR_DISK_FULL or ERROR_WRITE_FAULT.
// After each, and after the next batch into that folder has taken what was
// left: every target whole, old or new (after a stop or a failure all old or
// all new), the hard link kept, no file of the run left.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "channellist/fileoutput/filebatch.h"
#include "channellist/fileoutput/filewriter_win32.h"
#include "channellist/tests/testsupport.h"
#include "testing/support/processes.h"

namespace {

// A faulted call is replaced only by the last two, which set an error and do nothing else. With
// `stop` the real call still goes through, and with `kill` the process is gone before it.
enum class eFault { kill, stop, diskFull, writeFault };
const eFault kFaults[] = {eFault::kill, eFault::stop, eFault::diskFull, eFault::writeFault};

const char* NameOf(eFault fault)
{
    switch (fault) {
    case eFault::kill: return "KILL";
    case eFault::stop: return "CTRL-C";
    case eFault::diskFull: return "DISK_FULL";
    case eFault::writeFault: return "WRITE_FAULT";
    }
    return "?";
}

const char* const kAt = "KELVARRO_WALK_AT";
const char* const kFolder = "KELVARRO_WALK_FOLDER";
// Differs from 0, the child's exit code when it outlives its step, so the parent can tell a kill
// from a step that was never reached.
constexpr UINT kKilled = 9;

// b.txt has no entry, and StateOf takes a name without old content as old when no file is there.
// d.txt shrinks from 3000 bytes to 26, so a write in place that is not cut would leave 2974 old
// bytes behind the new ones.
const std::map<std::string, std::string> kOld = {
    {"a.txt", "old a"}, {"c.txt", "old c"}, {"d.txt", std::string(3000, 'd')}};
// A map is gone through in the order of its names, so each batch gets a, b, c, d. The walk needs
// this: step n has to be the same call in the dry run, in this process and in the child.
const std::map<std::string, std::string> kNew = {
    {"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}, {"d.txt", "new d, shorter than before"}};

std::vector<sFileToWrite> Files(const std::string& folder)
{
    std::vector<sFileToWrite> files;
    for (const auto& [name, content] : kNew) {
        files.push_back({folder + "\\" + name, content});
    }
    return files;
}

void MakeTargets(const std::string& folder)
{
    for (const auto& [name, content] : kOld) {
        testsupport::WriteWholeFile(folder + "\\" + name, content);
    }
    ASSERT_TRUE(CreateHardLinkA((folder + "\\link.txt").c_str(), (folder + "\\d.txt").c_str(), nullptr));
}

std::set<std::string> Entries(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    // A listing that fails gives an empty set. That equals neither of the two sets the walk
    // accepts, so it cannot pass for a tidy folder.
    const HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") {
            names.insert(name);
        }
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

// Every call counted, the n-th faulted; `log` gets the calls' names.
sFileOutputCalls WalkingCalls(int nth, eFault fault, std::vector<std::string>* log)
{
    // Static because `step` captures nothing and the wrappers run after this function has
    // returned. A new call of WalkingCalls starts the state afresh, so one walk can be under way
    // at a time.
    static int count = 0;
    static int faultAt = 0;
    static eFault kind = eFault::kill;
    static std::vector<std::string>* names = nullptr;
    count = 0;
    faultAt = nth;
    kind = fault;
    names = log;
    // True when the call is to fail, its error set.
    static const auto step = [](const char* name) {
        if (names != nullptr) {
            names->push_back(name);
        }
        // Calls of all kinds share one count that starts at 1. With `faultAt` 3 the first two go
        // through, the third is faulted and the fourth goes through again, so undoing the batch
        // meets no second fault. With 0 nothing is faulted.
        if (++count != faultAt) {
            return false;
        }
        switch (kind) {
        // No destructor runs after this, so the batch gets no chance to tidy up: what it had begun
        // is left for the next batch.
        case eFault::kill: TerminateProcess(GetCurrentProcess(), kKilled); return false;
        case eFault::stop: RequestFileBatchStop(130); return false;
        case eFault::diskFull: SetLastError(ERROR_DISK_FULL); return true;
        case eFault::writeFault: SetLastError(ERROR_WRITE_FAULT); return true;
        }
        return false;
    };
    const sFileOutputCalls real = DefaultFileOutputCalls();
    // Each wrapper captures its own copy of the real calls, because the local table is gone by the
    // time the batch uses them.
    sFileOutputCalls calls = real;
    calls.createTemporary = [real](const std::string& path) {
        return step("create") ? winlib::KernelHandle() : real.createTemporary(path);
    };
    calls.openForSwap = [real](const std::string& path) {
        return step("openForSwap") ? winlib::KernelHandle() : real.openForSwap(path);
    };
    calls.swap = [real](const std::string& target, const std::string& replacement, const std::string& backup) {
        return step("swap") ? false : real.swap(target, replacement, backup);
    };
    calls.move = [real](const std::string& from, const std::string& to) {
        return step("move") ? false : real.move(from, to);
    };
    calls.readBack = [real](const std::string& path) {
        return step("readBack") ? std::optional<std::string>() : real.readBack(path);
    };
    calls.openInPlace = [real](const std::string& path) {
        return step("openInPlace") ? winlib::KernelHandle() : real.openInPlace(path);
    };
    calls.writeInPlace = [real](HANDLE file, const char* data, DWORD size, DWORD& written) {
        return step("writeInPlace") ? false : real.writeInPlace(file, data, size, written);
    };
    calls.cutInPlace = [real](HANDLE file) { return step("cutInPlace") ? false : real.cutInPlace(file); };
    calls.flushInPlace = [real](HANDLE file) { return step("flushInPlace") ? false : real.flushInPlace(file); };
    return calls;
}

std::string ThisProgram()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// "old", "new", "mixed" or "broken".
std::string StateOf(const std::string& folder)
{
    // The set gathers what kinds of target were met. With a.txt new and the other three old it
    // holds "new" and "old", two entries, which makes "mixed".
    std::set<std::string> kinds;
    for (const auto& [name, fresh] : kNew) {
        const std::optional<std::string> content = ReadWholeFile(folder + "\\" + name);
        const auto old = kOld.find(name);
        // A missing file is an empty optional and equals no text. So a missing b.txt falls through
        // to "old", while an empty or half-written b.txt is "broken".
        if (content == fresh) {
            kinds.insert("new");
        } else if (old == kOld.end() ? !content : content == old->second) {
            kinds.insert("old");
        } else {
            kinds.insert("broken");
        }
    }
    if (ReadWholeFile(folder + "\\link.txt") != ReadWholeFile(folder + "\\d.txt")) {
        kinds.insert("broken");
    }
    return kinds.count("broken") != 0 ? "broken" : kinds.size() == 1 ? *kinds.begin() : "mixed";
}

} // namespace

// The child of the walk's kills: the batch in the folder it is given, ended at
// the step it is given. Nothing to do in a run of its own.
TEST(FaultWalkChild, EndsItsBatchAtAStep)
{
    const char* at = std::getenv(kAt);
    const char* folder = std::getenv(kFolder);
    if (at == nullptr || folder == nullptr) {
        GTEST_SKIP() << "run by FaultWalk.EveryCallOfTheWindowsBatchUnderEveryFault";
    }
    SetFileOutputCallsForTest(WalkingCalls(std::atoi(at), eFault::kill, nullptr));
    // The result is of no use: a batch that reaches its step never returns from here.
    WriteFilesAllOrNothing(Files(folder));
    ExitProcess(0); // the step was never reached
}

TEST(FaultWalk, EveryCallOfTheWindowsBatchUnderEveryFault)
{
    std::vector<std::string> steps;
    {
        cTempFolder folder;
        MakeTargets(folder.Path());
        // Step 0 is never met, so this run is a plain batch that writes down the name of each
        // call. Its list sets how far the walk below goes.
        SetFileOutputCallsForTest(WalkingCalls(0, eFault::stop, &steps));
        ASSERT_FALSE(WriteFilesAllOrNothing(Files(folder.Path())));
        SetFileOutputCallsForTest(DefaultFileOutputCalls());
        ASSERT_EQ(StateOf(folder.Path()), "new");
    }
    // Without this an empty list would let the loop below pass with nothing tried.
    ASSERT_GE(steps.size(), 10u);
    const std::set<std::string> asBefore = {"a.txt", "c.txt", "d.txt", "link.txt"};
    const std::set<std::string> asAfter = {"a.txt", "b.txt", "c.txt", "d.txt", "link.txt"};

    std::map<std::string, std::map<std::string, int>> counts;
    std::ostringstream table;
    table << "step  call          ";
    for (const eFault fault : kFaults) {
        table << "  " << std::left << std::setw(12) << NameOf(fault);
    }
    table << "\n";
    for (std::size_t n = 1; n <= steps.size(); ++n) {
        table << std::right << std::setw(4) << n << "  " << std::left << std::setw(12) << steps[n - 1];
        for (const eFault fault : kFaults) {
            const std::string where =
                std::string(NameOf(fault)) + " at step " + std::to_string(n) + " (" + steps[n - 1] + ")";
            cTempFolder folder;
            MakeTargets(folder.Path());
            std::optional<sFileWriteFailure> failure;
            if (fault == eFault::kill) {
                // The child reads both from the environment it inherits; they have to be set
                // before it starts.
                SetEnvironmentVariableA(kAt, std::to_string(n).c_str());
                SetEnvironmentVariableA(kFolder, folder.Path().c_str());
                const long code = testsupport::RunAndWait("\"" + ThisProgram() +
                                                          "\" --gtest_filter=FaultWalkChild.EndsItsBatchAtAStep");
                SetEnvironmentVariableA(kAt, nullptr);
                SetEnvironmentVariableA(kFolder, nullptr);
                EXPECT_EQ(code, static_cast<long>(kKilled)) << where;
            } else {
                // `failure` is filled on this road only. What a killed child's batch would have
                // returned is never known, so the checks on it are left out for kills.
                SetFileOutputCallsForTest(WalkingCalls(static_cast<int>(n), fault, nullptr));
                failure = WriteFilesAllOrNothing(Files(folder.Path()));
                SetFileOutputCallsForTest(DefaultFileOutputCalls());
                // The request outlives the batch it was made in. Left standing, it would reach the
                // probe batch below.
                ClearFileBatchStopForTest();
            }
            // Taken before the probe batch, which may change the targets by putting back old
            // content a killed run had kept.
            const std::string before = StateOf(folder.Path());
            // The next batch into the folder.
            EXPECT_FALSE(WriteFilesAllOrNothing({{folder.File("probe.txt"), "x"}})) << where;
            // The probe is no target; it has to go before the folder is listed.
            DeleteFileA(folder.File("probe.txt").c_str());
            const std::string after = StateOf(folder.Path());
            const std::set<std::string> entries = Entries(folder.Path());

            EXPECT_NE(after, "broken") << where;
            std::string listing;
            for (const std::string& name : entries) {
                listing += " " + name;
            }
            EXPECT_TRUE(entries == asBefore || entries == asAfter) << where << ": a file is left over:" << listing;
            // A killed batch may leave some targets new and others old, each of them whole, so
            // "mixed" is a fault of the other three kinds only.
            if (fault != eFault::kill) {
                EXPECT_NE(after, "mixed") << where;
                // The report must agree with the folder: all new exactly when no failure was
                // returned. A stop asked for too late to be heeded therefore has to end as a plain
                // success.
                EXPECT_EQ(after == "new", !failure) << where;
                EXPECT_EQ(fault == eFault::stop && after == "old", failure && failure->interrupted) << where;
            }
            // A batch killed between two targets and then cleared up may show as "mixed>old";
            // where the next batch changed nothing, one word stands.
            const std::string cell = before == after ? after : before + ">" + after;
            ++counts[NameOf(fault)][cell];
            table << "  " << std::left << std::setw(12) << cell;
        }
        table << "\n";
    }
    table << "\ncounts (after the next batch; \"x>y\": x before it, y after):\n";
    for (const eFault fault : kFaults) {
        table << "  " << std::left << std::setw(12) << NameOf(fault);
        for (const auto& [outcome, count] : counts[NameOf(fault)]) {
            table << "  " << outcome << " " << count;
        }
        table << "\n";
    }
    std::cout << table.str();
}
