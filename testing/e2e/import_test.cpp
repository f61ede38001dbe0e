// Start state of the main window and the import command, worked from outside.
#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h> // after windows.h, which it needs

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ostream>

#include "testing/e2e/e2e_fixture.h"
#include "testing/support/processes.h"
#include "winlib/handles.h"

namespace e2e {
namespace {

using kdriver::Icon;
namespace ids = kdriver::ids;

// The re-import scenario clicks through these ids in this order while no network is chosen. The
// enabled states are checked one by one in ExpectExports instead, because .csv follows its own
// rule.
const std::vector<int> kExportButtons = {ids::Button3, ids::Button4, ids::Button5, ids::Button6};

// Lines are separated by bare carriage returns, with a double one after the headline. The id
// stands before the name here, while the network box shows the same networks the other way round,
// as "Kabel Net (1234)".
const char* const kCableSummary = "2 Network(s) found (DVB-C)\r\r"
                                  "1234: Kabel Net, 25 channel(s) on 6 transponder(s)\r"
                                  "1235: Regio, 3 channel(s) on 1 transponder(s)";
// Both failed imports expect this one text: the scan key missing altogether, and the key present
// but without channels.
const char* const kNotInstalledText = "The Anysee viewer is not installed or no channel scan was made yet.";

// Enabled state of ".tpl", ".reg", ".csv", ".ini" (Button3..6) and of the network box.
void ExpectExports(const kdriver::App& app, bool transponderLists, bool csv)
{
    // The three transponder list formats share one flag and are enabled or disabled together,
    // while .csv has its own. A cable scan gives true/true, a scan of another kind false/true, and
    // an empty list false/false.
    EXPECT_EQ(app.IsEnabled(ids::Button3), transponderLists) << ".tpl";
    EXPECT_EQ(app.IsEnabled(ids::Button4), transponderLists) << ".reg";
    EXPECT_EQ(app.IsEnabled(ids::Button6), transponderLists) << ".ini";
    EXPECT_EQ(app.IsEnabled(ids::Button5), csv) << ".csv";
}

// The state with nothing imported. It is expected on a fresh start and again after a failed import
// or a registry error, so a changed start state has to hold for all of these scenarios. A
// selection of -1 means that no entry is chosen.
void ExpectEmptyList(const kdriver::App& app)
{
    ExpectExports(app, false, false);
    EXPECT_FALSE(app.IsEnabled(ids::ComboBox1));
    EXPECT_FALSE(app.IsEnabled(ids::Label1));
    EXPECT_TRUE(app.NetworkItems().empty());
    EXPECT_EQ(app.NetworkSelection(), -1);
}

// Only looks at the box and leaves it open. The caller still has to answer it, and can check
// before that what the main window shows behind it.
void ExpectSuccessBox(const kdriver::MessageBoxInfo& box, const std::string& text, HWND owner)
{
    EXPECT_EQ(box.title, "Import successful");
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.icon, Icon::Information) << box.Describe();
    EXPECT_EQ(box.buttons, std::vector<int>{ids::IdOk});
    EXPECT_EQ(box.buttonTexts, std::vector<std::string>{"OK"});
    EXPECT_EQ(box.owner, owner);
}

// Works on its own copy, byte by byte. The lambda takes unsigned char because std::tolower is
// undefined for negative values, which a plain char above 0x7F could be.
std::string LowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

using StartAndImport = KelvarroE2E;

// The program the scenarios drive is the one the test command named (in the
// WoW64 lane the release zip's) and runs as the test world says: a 32-bit
// process under WOW64 in a 64-bit prefix, none in a 32-bit prefix.
TEST_F(StartAndImport, TheProgramUnderTestIsTheNamedExeAndRunsAsTheTestWorldSays)
{
    // The variable has three meanings: unset or empty skips the test, "1" expects a WOW64 process,
    // and any other text expects a process that does not run under WOW64.
    const char* const expected = std::getenv("KELVARRO_EXPECTED_WOW64");
    if (expected == nullptr || *expected == '\0') {
        GTEST_SKIP() << "KELVARRO_EXPECTED_WOW64 is not set: not run by the test command";
    }
    auto& app = StartApp();
    // GetModuleFileNameExA below needs both rights, the query right and the right to read the
    // process's memory.
    const winlib::KernelHandle process(
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, app.ProcessId()));
    ASSERT_TRUE(process) << GetLastError();
    EXPECT_EQ(testsupport::RunsUnderWow64(process.Get()), std::string(expected) == "1");
    // The buffer has one byte more than the size passed on, so a zero remains at its end even when
    // the path fills all MAX_PATH characters. The string is then built from the returned length,
    // where 0 means failure.
    char image[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameExA(process.Get(), nullptr, image, MAX_PATH);
    ASSERT_GT(length, 0u) << GetLastError();
    // Windows paths ignore case, and the two paths come from different sources, so both are
    // lowered before they are compared.
    EXPECT_EQ(LowerCase(std::string(image, length)), LowerCase(KelvarroExe()));
}

TEST_F(StartAndImport, StartsNarrowWithExportsAndNetworkBoxDisabled)
{
    auto& app = StartApp();
    EXPECT_EQ(app.Width(), 239);
    EXPECT_EQ(app.Caption(), "Kelvarro V1.00");
    ExpectEmptyList(app);
    for (int id : {ids::Button1, ids::Button2, ids::Button7}) {
        EXPECT_TRUE(app.IsEnabled(id)) << "button " << id;
    }
    EXPECT_EQ(app.Text(ids::Button1), "Import from Anysee Viewer");
    EXPECT_EQ(app.Text(ids::Button3), "Create Anysee .tpl");
    EXPECT_EQ(app.Text(ids::Button4), "Create Digital Everywhere .reg");
    EXPECT_EQ(app.Text(ids::Button5), ".csv");
    EXPECT_EQ(app.Text(ids::Button6), "Create DVBLogic .ini");
    EXPECT_EQ(app.Text(ids::Label1), "Network:");
    // Only the left column lies in the narrow window: the ".csv" button starts beyond its right edge.
    EXPECT_GE(kdriver::WindowRect(app.Control(ids::Button5)).left, kdriver::WindowRect(app.MainWindow()).right);
}

TEST_F(StartAndImport, ExitEndsTheProgram)
{
    auto& app = StartApp();
    app.Click(ids::Button7);
    // An ASSERT, because the exit code read next means something only once the process has ended.
    // The limit is 10 seconds.
    ASSERT_TRUE(kdriver::WaitUntil([&] { return !app.IsRunning(); }, 10000)) << "still running after Exit";
    EXPECT_EQ(app.ExitCode(), 0u);
}

TEST_F(StartAndImport, CableScanWithTwoNetworks)
{
    auto& app = StartApp();
    // The scan is written while the program is already running, so the summary can only be right
    // if the registry is read when the button is clicked and not at the start.
    ImportRegistryFixture("cable-two-networks.reg");
    const auto box = ClickImport();
    ExpectSuccessBox(box, kCableSummary, app.MainWindow());
    // The window is refreshed only after the box is closed.
    EXPECT_TRUE(app.NetworkItems().empty());
    app.Answer(box, ids::IdOk);
    app.WaitIdle();
    // The parentheses around the vector keep the preprocessor from splitting the macro's arguments
    // at the comma inside the braces.
    EXPECT_EQ(app.NetworkItems(), (std::vector<std::string>{"Kabel Net (1234)", "Regio (1235)"}));
    EXPECT_EQ(app.NetworkSelection(), 0);
    EXPECT_TRUE(app.IsEnabled(ids::ComboBox1));
    EXPECT_TRUE(app.IsEnabled(ids::Label1));
    ExpectExports(app, true, true);
    EXPECT_EQ(app.Width(), 239) << "the import does not widen the window";
}

// The program remembers a position, not a network. Position 1 survives a second import of two
// networks, but a scan with one network has only position 0, so the selection becomes -1 and does
// not fall back to the first entry.
TEST_F(StartAndImport, ReimportKeepsTheSelectedPositionOrLosesIt)
{
    auto& app = StartApp();
    ImportFixture("cable-two-networks.reg");
    app.SelectNetwork(1);
    ASSERT_EQ(app.NetworkSelection(), 1);

    ImportFixture("cable-two-networks.reg");
    EXPECT_EQ(app.NetworkSelection(), 1) << "a new import of two networks keeps the second position";

    const auto box = ImportFixture("cable-one-network.reg");
    EXPECT_EQ(box.text, "1 Network(s) found (DVB-C)\r\r4321: Solo, 2 channel(s) on 1 transponder(s)");
    EXPECT_EQ(app.NetworkItems(), std::vector<std::string>{"Solo (4321)"});
    EXPECT_EQ(app.NetworkSelection(), -1) << "the remembered position is beyond the one network";
    // The buttons follow the kind of scan and not the selection, so all four stay enabled although
    // no network is chosen. That is why the clicks below can reach the exports at all.
    ExpectExports(app, true, true);

    // With no network chosen the exports do nothing: no dialog, no message,
    // and the buttons are usable again.
    for (int id : kExportButtons) {
        EXPECT_TRUE(app.ClickAndWaitForCommand(id)) << "button " << id << " shows something";
        EXPECT_TRUE(app.NoDialogOpen()) << "button " << id;
        EXPECT_TRUE(app.IsEnabled(id)) << "button " << id;
    }
    // Catches an export that wrote a file silently, which the dialog checks in the loop would not
    // notice.
    EXPECT_TRUE(NewDesktopFiles().empty());
}

// A failed import shows the error box and, after a good one, empties the list again.
struct FailedImportCase : NamedCase {
    const char* fixture; // nullptr: no Viewer keys at all
};

using FailedImport = KelvarroE2ECases<FailedImportCase>;

// A good import comes first so that there is a list to empty. On a fresh start the final check
// would pass even if the failed import left the window untouched.
TEST_P(FailedImport, ShowsErrorAndEmptiesTheList)
{
    auto& app = StartApp();
    ImportFixture("cable-two-networks.reg");
    // Stops here if the first import did not fill the list, since finding it empty later would
    // then prove nothing.
    ASSERT_EQ(app.NetworkItems().size(), 2u);

    // A null fixture deletes the whole scan key; otherwise the named file sets up keys that hold
    // no channels.
    if (GetParam().fixture) {
        ImportRegistryFixture(GetParam().fixture);
    } else {
        DeleteViewerScan();
    }
    const auto box = ClickImport();
    EXPECT_EQ(box.title, "Import failed");
    EXPECT_EQ(box.text, kNotInstalledText);
    EXPECT_EQ(box.icon, Icon::Error) << box.Describe();
    EXPECT_EQ(box.buttons, std::vector<int>{ids::IdOk});
    EXPECT_EQ(box.owner, app.MainWindow());
    app.Answer(box, ids::IdOk);
    app.WaitIdle();
    ExpectEmptyList(app);

    // A good import afterwards works as on a fresh start.
    ImportFixture("cable-two-networks.reg");
    EXPECT_EQ(app.NetworkItems(), (std::vector<std::string>{"Kabel Net (1234)", "Regio (1235)"}));
    ExpectExports(app, true, true);
}

// The inner braces fill the NamedCase base, and the values after them fill the struct's own fields
// in order.
INSTANTIATE_TEST_SUITE_P(Cases, FailedImport,
                         ::testing::Values(FailedImportCase{{"NoViewerKeys"}, nullptr},
                                           FailedImportCase{{"KeysWithoutChannels"}, "no-channels.reg"}),
                         ByCaseName());

// Scans that are not cable: only ".csv" is offered.
struct SourceCase : NamedCase {
    const char* fixture;
    // The complete text of the success box, compared as a whole.
    const char* text;
    // The single entry expected in the network box, as name and id; each of these scans holds one
    // network.
    const char* item;
};

using NonCableScan = KelvarroE2ECases<SourceCase>;

// A scan that is not cable still counts as a successful import: the success box appears, the
// network box is enabled and its only entry is selected. Only the transponder list exports stay
// disabled.
TEST_P(NonCableScan, ShowsItsTextAndOffersOnlyCsv)
{
    auto& app = StartApp();
    ImportRegistryFixture(GetParam().fixture);
    const auto box = ClickImport();
    ExpectSuccessBox(box, GetParam().text, app.MainWindow());
    app.Answer(box, ids::IdOk);
    app.WaitIdle();
    EXPECT_EQ(app.NetworkItems(), std::vector<std::string>{GetParam().item});
    EXPECT_EQ(app.NetworkSelection(), 0);
    EXPECT_TRUE(app.IsEnabled(ids::ComboBox1));
    ExpectExports(app, false, true);
}

// Antenna has a message of its own without a network summary, yet its network still appears in the
// box. The other two use the summary layout of the cable scan, with their mode named in the
// headline.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonCableScan,
    ::testing::Values(SourceCase{{"Antenna"},
                                 "antenna.reg",
                                 "Currently The Anysee Viewer is configured for antenna (DVB-T) use.\r"
                                 "This type of transponderlist is not suported by this tool.",
                                 "Antenne Nord (8468)"},
                      SourceCase{{"UndefinedAirMode"},
                                 "undefined.reg",
                                 "1 Network(s) found (Undefined)\r\r77: Mixed, 2 channel(s) on 1 transponder(s)",
                                 "Mixed (77)"},
                      SourceCase{{"UnknownAirMode"},
                                 "unknown.reg",
                                 "1 Network(s) found (Unknown)\r\r88: Nobody, 2 channel(s) on 1 transponder(s)",
                                 "Nobody (88)"}),
    ByCaseName());

// A registry error in the middle of the import: the standard error display
// shows it, no summary follows, and the list is emptied (the box must not
// keep items of networks that the import has thrown away).
struct RegistryErrorCase : NamedCase {
    // Appended directly to kGoodChannels, whose last line opens the CH03 key, so these lines
    // become the values of that key.
    const char* brokenValues; // the values of the third channel key
    const char* message;
};

// Deletes the old scan first, so that no channels of an earlier import remain beside these. CH01
// and CH02 are complete and belong to network 0x4d2, which is 1234, so the import has already read
// good channels when it reaches CH03. The text must end with the CH03 header, because the broken
// values are added right behind it.
const char* const kGoodChannels =
    "Windows Registry Editor Version 5.00\n\n"
    "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee]\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\CH01]\n"
    "\"SVC_NAME\"=\"Eins\"\n\"CHANNEL_NUMBER\"=dword:00000001\n\"FREQUENCY\"=dword:14ae6f00\n"
    "\"DUMMY5\"=dword:00694920\n\"BANDWIDTH\"=dword:007a1200\n\"INPUT\"=dword:00000004\n"
    "\"SCRAMBLED\"=dword:00000000\n\"NETWORK_ID\"=dword:000004d2\n\"NETWORK_NAME\"=\"Kabel Net\"\n"
    "\"AIR_MODE\"=dword:00000003\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\CH02]\n"
    "\"SVC_NAME\"=\"Zwei\"\n\"CHANNEL_NUMBER\"=dword:00000002\n\"FREQUENCY\"=dword:14ae6f00\n"
    "\"DUMMY5\"=dword:00694920\n\"BANDWIDTH\"=dword:007a1200\n\"INPUT\"=dword:00000004\n"
    "\"SCRAMBLED\"=dword:00000000\n\"NETWORK_ID\"=dword:000004d2\n\"NETWORK_NAME\"=\"Kabel Net\"\n"
    "\"AIR_MODE\"=dword:00000003\n\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\anysee\\anysee-T\\CHANNEL_TV\\CH03]\n";

using RegistryError = KelvarroE2ECases<RegistryErrorCase>;

// Starts from two networks with the second one selected, so both leftover entries and a leftover
// selection would show. The box carries the program's name as its title, unlike the "Import
// failed" box of a missing scan.
TEST_P(RegistryError, IsShownAndLeavesAnEmptyList)
{
    auto& app = StartApp();
    ImportFixture("cable-two-networks.reg");
    app.SelectNetwork(1);

    ImportRegistryText(std::string(kGoodChannels) + GetParam().brokenValues + "\n");
    const auto box = ClickImport();
    EXPECT_EQ(box.title, "Kelvarro");
    EXPECT_EQ(box.text, GetParam().message);
    EXPECT_EQ(box.icon, Icon::Error) << box.Describe();
    EXPECT_EQ(box.buttons, std::vector<int>{ids::IdOk});
    app.Answer(box, ids::IdOk);
    EXPECT_TRUE(app.NoDialogOpen()) << "no summary follows the error";
    ExpectEmptyList(app);
    EXPECT_TRUE(app.IsEnabled(ids::Button1)) << "the window stays usable";

    // And the program goes on: the next good import works.
    ImportFixture("cable-two-networks.reg");
    EXPECT_EQ(app.NetworkItems().size(), 2u);
}

// The values that follow FREQUENCY in a complete channel. Three of the broken channels end with
// them, so that their one wrong value is the only cause of the error.
const char* const kRestOfValues =
    "\"DUMMY5\"=dword:00694920\n\"BANDWIDTH\"=dword:007a1200\n\"INPUT\"=dword:00000004\n"
    "\"SCRAMBLED\"=dword:00000000\n\"NETWORK_ID\"=dword:000004d2\n\"NETWORK_NAME\"=\"Kabel Net\"\n"
    "\"AIR_MODE\"=dword:00000003\n";

// Spelled out in full because kRestOfValues contains the very value that has to be absent here.
const std::string kMissingDummy5 =
    "\"SVC_NAME\"=\"Drei\"\n\"CHANNEL_NUMBER\"=dword:00000003\n\"FREQUENCY\"=dword:14ae6f00\n"
    "\"BANDWIDTH\"=dword:007a1200\n\"INPUT\"=dword:00000004\n\"SCRAMBLED\"=dword:00000000\n"
    "\"NETWORK_ID\"=dword:000004d2\n\"NETWORK_NAME\"=\"Kabel Net\"\n\"AIR_MODE\"=dword:00000003\n";
// The bytes 00 6f ae 14 are the little-endian form of 0x14ae6f00, the frequency of the good
// channels. Size and number are right, and only the registry type is wrong.
const std::string kBinaryFrequency = std::string("\"SVC_NAME\"=\"Drei\"\n\"CHANNEL_NUMBER\"=dword:00000003\n") +
                                     "\"FREQUENCY\"=hex:00,6f,ae,14\n" + kRestOfValues;
// The same value name holding a string, longer than the four bytes of a number.
const std::string kTextFrequency = std::string("\"SVC_NAME\"=\"Drei\"\n\"CHANNEL_NUMBER\"=dword:00000003\n") +
                                   "\"FREQUENCY\"=\"3460000000\"\n" + kRestOfValues;
// The frequency is valid here, so the error must come from the name, which is stored as a number.
const std::string kNumberName = std::string("\"SVC_NAME\"=dword:00000007\n\"CHANNEL_NUMBER\"=dword:00000003\n") +
                                "\"FREQUENCY\"=dword:14ae6f00\n" + kRestOfValues;

// A wrong type does not always give the same message: four raw bytes are reported as an invalid
// type, the longer text as a failure to get the data. The cases keep bare pointers from c_str(),
// so the strings must outlive them, which the constants above do and temporaries would not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryError,
    ::testing::Values(
        RegistryErrorCase{{"MissingSymbolRate"}, kMissingDummy5.c_str(), "Failed to get data for 'DUMMY5'"},
        RegistryErrorCase{{"FrequencyAsRawBytes"}, kBinaryFrequency.c_str(), "Invalid data type for 'FREQUENCY'"},
        RegistryErrorCase{{"FrequencyAsText"}, kTextFrequency.c_str(), "Failed to get data for 'FREQUENCY'"},
        RegistryErrorCase{{"ServiceNameAsNumber"}, kNumberName.c_str(), "Invalid data type for 'SVC_NAME'"}),
    ByCaseName());

} // namespace
} // namespace e2e
