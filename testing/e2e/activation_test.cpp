// The ".tpl" export over the list that CNO uses, with the CNO and shell
// window stand-ins: the overwrite question, its Yes and No roads, and the
// restart of a running CNO.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testing/e2e/e2e_fixture.h"
#include "testing/support/paths.h"
#include "testing/support/windowlookup.h"
#include "winlib/handles.h"

namespace e2e {
namespace {

using kdriver::Icon;
namespace ids = kdriver::ids;

const char* const kQuestion =
    "Overwrite the currently active transponderlist (KABEL.TPL)?\r\rChoose \"No\" to use a different filename.";
const std::string kOldList = "[TPTable]\r\n" + std::string(30000, ';') + "\r\n";

class Activation : public KelvarroE2E {
protected:
    // CNO 1.2.7.1 set to `system`, its DVB-C list KABEL.TPL present (long, old content).
    void SetUpCno(const std::string& system)
    {
        InstallCnoWith(CnoCopy::V1271, CnoConfigInCommonAppData(),
                       "[CNO]\nBroadcast-System=" + system +
                           "\nDVBC-TPList=.\\Lists\\KABEL.TPL\nDVBT-TPList=.\\Lists\\ANTENNE.TPL\n");
        listPath_ = CnoListPath("KABEL.TPL");
        WriteFileBytes(listPath_, kOldList);
    }

    // CNO 1.2.7.0 (its settings below Program Files) on DVB-C, its list and
    // the per-user VirtualStore copy of it both holding `old`; returns the copy's path.
    std::string SetUpCno1270WithVirtualStoreCopy(const std::string& old)
    {
        InstallCnoWith(
            CnoCopy::V1270, CnoConfigInProgramFiles(),
            "[CNO]\nBroadcast-System=DVBC\nDVBC-TPList=.\\Lists\\KABEL.TPL\nDVBT-TPList=.\\Lists\\ANTENNE.TPL\n");
        listPath_ = CnoListPath("KABEL.TPL");
        const std::string copy = LocalAppData() + "\\VirtualStore" + listPath_.substr(2);
        WriteFileBytes(listPath_, old);
        WriteFileBytes(copy, old);
        return copy;
    }

    // The same, with the shell window stand-in and CNO running.
    void SetUpRunningCno(const std::string& system)
    {
        SetUpCno(system);
        StartProgmanProcess();
        StartCnoProcess();
    }

    // Starts Kelvarro, imports the cable scan and presses ".tpl"; returns the question.
    kdriver::MessageBoxInfo AskToOverwrite()
    {
        auto& app = StartApp();
        ImportFixture("cable-two-networks.reg");
        app.Click(ids::Button3);
        const auto box = app.WaitForMessageBox();
        EXPECT_EQ(box.title, "Kelvarro");
        EXPECT_EQ(box.text, kQuestion);
        EXPECT_EQ(box.icon, Icon::Question) << box.Describe();
        EXPECT_EQ(box.buttons, (std::vector<int>{ids::IdYes, ids::IdNo}));
        EXPECT_EQ(box.buttonTexts, (std::vector<std::string>{"Yes", "No"}));
        EXPECT_EQ(box.owner, app.MainWindow());
        EXPECT_FALSE(app.IsEnabled(ids::Button3)) << ".tpl stays disabled during the question";
        return box;
    }

    void ExpectFinalMessage(const std::string& text, Icon icon)
    {
        const auto box = App().WaitForMessageBox();
        EXPECT_EQ(box.title, "Kelvarro");
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.icon, icon) << box.Describe();
        EXPECT_EQ(box.buttons, std::vector<int>{ids::IdOk});
        App().Answer(box, ids::IdOk);
        App().WaitForCommandEnd(ids::Button3);
        EXPECT_TRUE(App().NoDialogOpen());
        EXPECT_TRUE(App().IsEnabled(ids::Button3));
    }

    // Yes to the question: the list is written without the save dialog, and
    // the final message follows (waiting for it fails, naming the dialog, when
    // the dialog opens instead).
    void YesWritesTheListAndShows(const std::string& text, Icon icon)
    {
        App().Answer(AskToOverwrite(), ids::IdYes);
        ExpectFinalMessage(text, icon);
        EXPECT_TRUE(FileIsGolden(listPath_, "kabel-net.tpl"));
    }

    // CNO was asked to end, and started again at least half a second after it
    // answered, in its own folder.
    void ExpectRestarted()
    {
        const auto log = WaitForCnoLog(3);
        ASSERT_EQ(log.size(), 3u) << "CNO ended and started again";
        EXPECT_TRUE(IsStartLine(log[0])) << log[0];
        const auto answered = testsupport::CnoEndLineOf(log[1]);
        ASSERT_TRUE(answered) << log[1];
        const auto restart = testsupport::CnoStartLineOf(log[2]);
        ASSERT_TRUE(restart) << log[2];
        const std::string folder = CnoDriverFolder();
        EXPECT_EQ(restart->withoutTick.substr(restart->withoutTick.rfind('|') + 1), folder)
            << "CNO runs in its own folder, where its list values start: " << log[2];
        // The new CNO, told apart from the old one by its process: the old one
        // may still show its window while it exits.
        DWORD restartedId = 0;
        ASSERT_TRUE(kdriver::WaitUntil(
            [&] {
                for (const DWORD id : CnoProcesses()) {
                    if (id != cno_.Id()) {
                        restartedId = id;
                    }
                }
                return restartedId != 0;
            },
            5000))
            << "a CNO process was started again";
        EXPECT_TRUE(
            kdriver::WaitUntil([&] { return !testsupport::TopLevelWindows(restartedId, "", false).empty(); }, 5000))
            << "the new CNO shows its window";
        // The program waits half a second after CNO answered the request to
        // end before it starts CNO again; how long the old CNO then takes to
        // exit is its own affair. The new CNO notes when it started (its log's
        // last field), but only once Wine has loaded it, which alone takes
        // about as long: the tight check is on when its process was made.
        const winlib::KernelHandle restarted(OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, restartedId));
        ASSERT_TRUE(restarted) << "the CNO started again";
        const auto made = CreatedMsOf(restarted.Get());
        ASSERT_TRUE(made);
        EXPECT_GE(*made - answered->systemMs, 500) << "ms from CNO's answer to the making of the new CNO";
        EXPECT_GE(static_cast<int32_t>(restart->tick - answered->tick), 500) << "ms from CNO's answer to the new start";
        EXPECT_EQ(WaitForSingleObject(cno_.Handle(), 30000), WAIT_OBJECT_0) << "the CNO that ran before ends";
    }

    // CNO was not asked to end, and no other CNO was started: a CNO that the
    // program started would exist by the time its final message shows.
    void ExpectLeftAlone()
    {
        EXPECT_EQ(CnoProcesses(), std::vector<DWORD>{cno_.Id()}) << "CNO was neither ended nor started";
        EXPECT_EQ(CnoLogLines().size(), 1u) << "CNO was neither ended nor started";
        EXPECT_TRUE(cno_.IsRunning());
    }

    std::string listPath_;
};

TEST_F(Activation, YesWithCnoRunningReplacesTheListAndRestartsCno)
{
    SetUpRunningCno("DVBC");
    YesWritesTheListAndShows(kActivatedText, Icon::Information);
    ExpectRestarted();
    EXPECT_FALSE(cno_.IsRunning()) << "the CNO that ran before has ended";
}

TEST_F(Activation, TheVirtualStoreCopyOfTheListThatCno1270ReadsGetsTheNewListToo)
{
    // Kelvarro runs elevated under Wine, as it may on Windows, and writes the
    // real list below Program Files; CNO 1.2.7.0, started again not elevated,
    // reads the per-user VirtualStore copy of a file there first.
    const std::string copy = SetUpCno1270WithVirtualStoreCopy(kOldList);
    StartProgmanProcess();
    StartCnoProcess();
    YesWritesTheListAndShows(kActivatedText, Icon::Information);
    EXPECT_TRUE(FileIsGolden(copy, "kabel-net.tpl"));
    ExpectRestarted();
}

TEST_F(Activation, YesWithCnoNotRunningStartsNothing)
{
    SetUpCno("DVBC");
    StartProgmanProcess();
    YesWritesTheListAndShows(kActivatedText, Icon::Information);
    // A CNO that the program started would exist by the time its final message shows.
    EXPECT_TRUE(CnoProcesses().empty()) << "CNO was started although it did not run";
    EXPECT_TRUE(CnoLogLines().empty()) << "CNO was started although it did not run";
    EXPECT_FALSE(CnoWindowExists());
}

TEST_F(Activation, NoProposesTheListFileAndKeepingItActivates)
{
    SetUpRunningCno("DVBC");
    App().Answer(AskToOverwrite(), ids::IdNo);
    const auto dialog = App().WaitForSaveDialog();
    // The dialog opens in the list's folder with the list's name, or shows the whole path.
    EXPECT_TRUE(dialog.fileName == "KABEL.TPL" || dialog.fileName == listPath_) << dialog.fileName;
    EXPECT_EQ(dialog.fileType, "Anysee CNO Transponderlist (*.TPL)");
    EXPECT_EQ(dialog.owner, App().MainWindow());
    App().Save(dialog);
    ExpectFinalMessage(kActivatedText, Icon::Information);
    EXPECT_TRUE(FileIsGolden(listPath_, "kabel-net.tpl"));
    ExpectRestarted();
}

TEST_F(Activation, NoThenAnotherFileLeavesCnoAlone)
{
    SetUpRunningCno("DVBC");
    const std::string other = OnDesktop("other.tpl");
    App().Answer(AskToOverwrite(), ids::IdNo);
    App().Save(App().WaitForSaveDialog(), other);
    ExpectFinalMessage(kWrittenText, Icon::Information);
    EXPECT_TRUE(FileIsGolden(other, "kabel-net.tpl"));
    EXPECT_EQ(ReadFileBytes(listPath_), kOldList);
    ExpectLeftAlone();
}

TEST_F(Activation, NoThenCancelWritesNothing)
{
    SetUpRunningCno("DVBC");
    App().Answer(AskToOverwrite(), ids::IdNo);
    App().Cancel(App().WaitForSaveDialog());
    App().WaitForCommandEnd(ids::Button3);
    EXPECT_TRUE(App().NoDialogOpen());
    EXPECT_TRUE(App().IsEnabled(ids::Button3));
    EXPECT_EQ(ReadFileBytes(listPath_), kOldList);
    ExpectLeftAlone();
}

TEST_F(Activation, PathEqualButForLetterCaseCountsAsTheActiveList)
{
    SetUpRunningCno("DVBC");
    std::string lowered = listPath_;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ASSERT_NE(lowered, listPath_);
    App().Answer(AskToOverwrite(), ids::IdNo);
    App().Save(App().WaitForSaveDialog(), lowered);
    ExpectFinalMessage(kActivatedText, Icon::Information);
    EXPECT_TRUE(FileIsGolden(listPath_, "kabel-net.tpl"));
    ExpectRestarted();
}

TEST_F(Activation, DvbcListWhileCnoIsOnDvbtIsWrittenButNotActivated)
{
    SetUpRunningCno("DVBT");
    YesWritesTheListAndShows(kWrittenText, Icon::Information);
    ExpectLeftAlone();
}

TEST_F(Activation, CnoThatCannotBeStartedAgainIsReported)
{
    // Without the shell's window the not-elevated start has no token to borrow.
    SetUpCno("DVBC");
    StartCnoProcess();
    YesWritesTheListAndShows("Updated the transponderlist, but anysee CNO could not be started again.", Icon::Warning);
    const auto log = WaitForCnoLog(2);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(testsupport::CnoEndLineOf(log.size() > 1 ? log[1] : "")) << "CNO ended";
    EXPECT_FALSE(CnoWindowExists());
}

TEST_F(Activation, ListHeldOpenIsWrittenInPlaceReadBackAndActivated)
{
    // Another program reads the list and lets others write it but not delete
    // or rename it (as a viewer of the file would): the list cannot be swapped
    // for a new file, so it is overwritten in place and read back through the
    // same path before CNO is restarted.
    SetUpRunningCno("DVBC");
    const auto question = AskToOverwrite();
    winlib::KernelHandle holder(CreateFileA(listPath_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    App().Answer(question, ids::IdYes);
    ExpectFinalMessage(kActivatedText, Icon::Information);
    holder.Close();
    EXPECT_TRUE(FileIsGolden(listPath_, "kabel-net.tpl"));
    const std::string folder = listPath_.substr(0, listPath_.find_last_of('\\'));
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"KABEL.TPL"}) << "no temporary file is left";
    ExpectRestarted();
}

namespace {

// A list that CNO maps cannot be cut shorter: this one is shorter than the new list.
const std::string kShortOldList = "[TPTable]\r\n;the old list\r\n";

// The file's index on its volume: the same after an in-place write, another after a swap.
std::optional<unsigned long long> FileIndexOf(const std::string& path)
{
    const winlib::KernelHandle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                nullptr, OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file || !GetFileInformationByHandle(file.Get(), &information)) {
        return std::nullopt;
    }
    return (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
}

std::string FolderOf(const std::string& path)
{
    return path.substr(0, path.find_last_of('\\'));
}

} // namespace

TEST_F(Activation, ListMappedByCnoIsWrittenInPlaceAndActivatedWithNoCopyLeft)
{
    // CNO holds its list open and mapped: the list cannot be swapped for a new
    // file and is written over in place, a copy of the old list beside it until
    // the new one is whole; then the copy goes.
    SetUpCno("DVBC");
    WriteFileBytes(listPath_, kShortOldList);
    const auto identity = FileIndexOf(listPath_);
    ASSERT_TRUE(identity);
    StartProgmanProcess();
    StartCnoProcess("/map \"" + listPath_ + "\"");
    YesWritesTheListAndShows(kActivatedText, Icon::Information);
    EXPECT_EQ(FileIndexOf(listPath_), identity) << "written in place, not swapped";
    EXPECT_EQ(FilesIn(FolderOf(listPath_)), std::vector<std::string>{"KABEL.TPL"}) << "a copy or a scratch file stays";
    ExpectRestarted();
}

TEST_F(Activation, VirtualStoreCopyMappedByCnoIsWrittenInPlaceWithItsCopyBesideIt)
{
    // Kelvarro elevated writes the real list and CNO 1.2.7.0's VirtualStore
    // copy of it, which CNO maps: that one is written in place, its copy in
    // the VirtualStore folder beside it (never below Program Files), and both
    // folders hold their list alone afterwards.
    const std::string copy = SetUpCno1270WithVirtualStoreCopy(kShortOldList);
    const auto identity = FileIndexOf(copy);
    ASSERT_TRUE(identity);
    StartProgmanProcess();
    StartCnoProcess("/map \"" + copy + "\"");
    YesWritesTheListAndShows(kActivatedText, Icon::Information);
    EXPECT_TRUE(FileIsGolden(copy, "kabel-net.tpl"));
    EXPECT_EQ(FileIndexOf(copy), identity) << "the VirtualStore copy was written in place";
    EXPECT_EQ(FilesIn(FolderOf(listPath_)), std::vector<std::string>{"KABEL.TPL"});
    EXPECT_EQ(FilesIn(FolderOf(copy)), std::vector<std::string>{"KABEL.TPL"});
    ExpectRestarted();
}

TEST_F(Activation, ListThatCannotBeWrittenIsReportedAndNotActivated)
{
    SetUpRunningCno("DVBC");
    const auto question = AskToOverwrite();
    winlib::KernelHandle holder(CreateFileA(listPath_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    App().Answer(question, ids::IdYes);
    ExpectFinalMessage("The file could not be written:\r" + listPath_, Icon::Error);
    holder.Close();
    EXPECT_EQ(ReadFileBytes(listPath_), kOldList);
    ExpectLeftAlone();
}

// A list value with a part of full stops and blanks (". ") names no list,
// as one that climbs out of CNO's folder does: the status shows an unknown
// list, and ".tpl" opens the dialog without a question, though Windows reads
// the value as the list KABEL.TPL that is there, which stays as it was.
TEST_F(Activation, ListValueWithAPartOfFullStopsAndBlanksIsUnknown)
{
    InstallCnoWith(CnoCopy::V1271, CnoConfigInCommonAppData(),
                   "[CNO]\nBroadcast-System=DVBC\nDVBC-TPList=.\\Lists\\. \\..\\KABEL.TPL\n");
    const std::string list = CnoListPath("KABEL.TPL");
    WriteFileBytes(list, kOldList);
    auto& app = StartApp();
    ImportFixture("cable-two-networks.reg");
    EXPECT_EQ(app.Text(ids::StaticText1), "Unknown.TPL");
    app.Click(ids::Button3);
    const auto dialog = app.WaitForSaveDialog();
    EXPECT_EQ(dialog.fileName, "");
    app.Cancel(dialog);
    app.WaitForCommandEnd(ids::Button3);
    EXPECT_TRUE(app.NoDialogOpen());
    EXPECT_EQ(ReadFileBytes(list), kOldList);
}

// No list file at CNO's list path: no question, and the dialog proposes no name.
struct NoListCase : NamedCase {
    bool withConfig; // CNO.CNO names a list that is not there; else no CNO.CNO (the path is the driver folder)
};

using NoListFile = KelvarroE2ECases<NoListCase>;

TEST_P(NoListFile, OpensTheDialogWithoutAQuestion)
{
    if (GetParam().withConfig) {
        InstallCnoWith(CnoCopy::V1271, CnoConfigInCommonAppData(),
                       "[CNO]\nBroadcast-System=DVBC\nDVBC-TPList=.\\Lists\\KABEL.TPL\n");
    } else {
        InstallCno(CnoCopy::V1271);
    }
    auto& app = StartApp();
    ImportFixture("cable-two-networks.reg");
    app.Click(ids::Button3);
    const auto dialog = app.WaitForSaveDialog();
    EXPECT_EQ(dialog.fileName, "");
    EXPECT_EQ(dialog.fileType, "Anysee CNO Transponderlist (*.TPL)");
    app.Cancel(dialog);
    app.WaitForCommandEnd(ids::Button3);
    EXPECT_TRUE(app.NoDialogOpen());
    EXPECT_TRUE(app.IsEnabled(ids::Button3));
}

INSTANTIATE_TEST_SUITE_P(Cases, NoListFile,
                         ::testing::Values(NoListCase{{"ListNamedButMissing"}, true},
                                           NoListCase{{"NoConfigurationDriverFolderOnly"}, false}),
                         ByCaseName());

} // namespace
} // namespace e2e
