// Where CNO's files are looked for, how list paths are composed and what the
// broadcast-system codes select.
#include <gtest/gtest.h>

#include <set>

#include "cno/cnolocations.h"
#include "testing/support/tempfolder.h"

using cTempFolder = testsupport::TempFolder;

namespace {

const sCnoFolders folders{std::string("C:\\Program Files"), std::string("C:\\users\\u\\AppData\\Local"),
                          std::string("C:\\ProgramData")};

const char* const virtualStore = "C:\\users\\u\\AppData\\Local\\VirtualStore\\Program Files\\Anysee\\Driver\\CNO.CNO";
const char* const programFilesCno = "C:\\Program Files\\Anysee\\Driver\\CNO.CNO";
const char* const commonCno = "C:\\ProgramData\\CNO\\CNO.CNO";

// The lead bytes Windows gives for the ANSI code pages 1252, 932 and 936.
const sAnsiCodePage singleByte{};
const sAnsiCodePage japanese{{{0x81, 0x9F}, {0xE0, 0xFC}}};
const sAnsiCodePage simplifiedChinese{{{0x81, 0xFE}}};

} // namespace

TEST(CnoLocations, ConfigFileCandidatesInOrder)
{
    EXPECT_EQ(ConfigFileCandidates(folders, false),
              (std::vector<std::string>{virtualStore, programFilesCno, commonCno}));
    EXPECT_EQ(ConfigFileCandidates(folders, true), (std::vector<std::string>{commonCno}));

    sCnoFolders someUnknown = folders;
    someUnknown.localAppData.reset();
    EXPECT_EQ(ConfigFileCandidates(someUnknown, false), (std::vector<std::string>{programFilesCno, commonCno}));
    someUnknown.commonAppData.reset();
    EXPECT_EQ(ConfigFileCandidates(someUnknown, true), (std::vector<std::string>{}));

    // A candidate longer than a path can be does not count; it is never cut.
    sCnoFolders longLocal = folders;
    longLocal.localAppData = "C:\\" + std::string(210, 'l');
    EXPECT_EQ(ConfigFileCandidates(longLocal, false), (std::vector<std::string>{programFilesCno, commonCno}));
    // 259 characters fit exactly, 260 do not.
    const std::string tail = "\\CNO\\CNO.CNO";
    sCnoFolders edge = folders;
    edge.commonAppData = "C:\\" + std::string(MaxPathLength - tail.size() - 3, 'c');
    EXPECT_EQ(ConfigFileCandidates(edge, true), (std::vector<std::string>{*edge.commonAppData + tail}));
    edge.commonAppData = *edge.commonAppData + "c";
    EXPECT_TRUE(ConfigFileCandidates(edge, true).empty());
}

TEST(CnoLocations, VirtualStoreCopyFollowsTheProgramFilesFolderOfThisProcess)
{
    const std::string local = "C:\\Users\\u\\AppData\\Local";
    const std::string tail = "\\Anysee\\Driver\\CNO.CNO";
    // The longest folder whose copy still fits: local + "\VirtualStore" + "\" + folder name + tail.
    const std::string longest = "C:\\" + std::string(MaxPathLength - local.size() - 13 - 1 - tail.size(), 'p');
    const struct {
        std::string programFiles;
        std::optional<std::string> copy;
    } cases[] = {
        // What a 64-bit process, and any process on 32-bit Windows, is given.
        {"C:\\Program Files", local + "\\VirtualStore\\Program Files" + tail},
        // What the 32-bit program is given on 64-bit Windows.
        {"C:\\Program Files (x86)", local + "\\VirtualStore\\Program Files (x86)" + tail},
        // Another drive and a localised name: the drive is dropped, the name kept.
        {"D:\\Programme (x86)", local + "\\VirtualStore\\Programme (x86)" + tail},
        {"e:\\Apps", local + "\\VirtualStore\\Apps" + tail},
        // A share's root is dropped as a drive is.
        {"\\\\server\\share\\Program Files", local + "\\VirtualStore\\Program Files" + tail},
        // No drive or share to stand for: no copy.
        {"\\Program Files", std::nullopt},
        {"Program Files", std::nullopt},
        {"C:Program Files", std::nullopt},
        {"\\\\server\\\\Program Files", std::nullopt},
        // Too long for a path once below VirtualStore: no copy, never a cut one.
        {longest, local + "\\VirtualStore" + longest.substr(2) + tail},
        {longest + "p", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VirtualStorePath(local, c.programFiles + tail), c.copy) << c.programFiles;
    }
    // The candidates of a 32-bit CNO's configuration on 64-bit Windows.
    const sCnoFolders wow64{std::string("C:\\Program Files (x86)"), local, std::string("C:\\ProgramData")};
    EXPECT_EQ(ConfigFileCandidates(wow64, false),
              (std::vector<std::string>{local + "\\VirtualStore\\Program Files (x86)" + tail,
                                        "C:\\Program Files (x86)" + tail, commonCno}));
    // Without the Program Files folder there is no copy to look for either.
    const sCnoFolders noProgramFiles{std::nullopt, local, std::string("C:\\ProgramData")};
    EXPECT_EQ(ConfigFileCandidates(noProgramFiles, false), (std::vector<std::string>{commonCno}));
}

TEST(CnoLocations, ListFilesCnoReadsAfterItsRestart)
{
    // The 32-bit program on 64-bit Windows: its list below "Program Files (x86)",
    // whose VirtualStore copy keeps that folder's name.
    const std::string local = "C:\\Users\\Joe Bloggs\\AppData\\Local";
    const std::string list = "C:\\Program Files (x86)\\anysee\\Driver\\Lists\\KABEL.TPL";
    const std::string copy = local + "\\VirtualStore\\Program Files (x86)\\anysee\\Driver\\Lists\\KABEL.TPL";
    const std::vector<std::string> listOnly{list};
    const std::vector<std::string> listAndCopy{list, copy};
    // Integrity levels and TokenVirtualizationEnabled as Windows gives them.
    const std::optional<uint32_t> noUac;
    const std::optional<uint32_t> medium = 0x2000;
    const std::optional<uint32_t> high = 0x3000;
    const std::optional<uint32_t> on = 1;
    const std::optional<uint32_t> off = 0;
    const struct {
        const char* what;
        sFileVirtualisation thisProcess;
        bool cnoNewer;
        bool copyExists;
        std::vector<std::string> files;
    } cases[] = {
        {"elevated: the real file; CNO 1.2.7.0 reads the copy", {high, off}, false, true, listAndCopy},
        {"elevated, no copy: CNO 1.2.7.0 reads the real file", {high, off}, false, false, listOnly},
        {"elevated, CNO 1.2.7.1 reads the real file", {high, off}, true, true, listOnly},
        {"elevated and said virtualised: Windows does not virtualise it", {high, on}, false, true, listAndCopy},
        {"virtualised standard user: sees the copy as CNO does", {medium, on}, false, true, listOnly},
        {"virtualised, CNO 1.2.7.1", {medium, on}, true, true, listOnly},
        {"low integrity, virtualised", {std::optional<uint32_t>(0x1000), on}, false, true, listOnly},
        {"not virtualised, not elevated: the real file and the copy", {medium, off}, false, true, listAndCopy},
        {"not elevated, virtualisation unknown: taken as not virtualised", {medium, noUac}, false, true, listAndCopy},
        {"medium-plus counts as elevated", {std::optional<uint32_t>(0x2100), on}, false, true, listAndCopy},
        {"Windows XP: no UAC, CNO reads the real file", {noUac, noUac}, false, true, listOnly},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        const auto exists = [&](const std::string& path) {
            asked.push_back(path);
            return c.copyExists && path == copy;
        };
        EXPECT_EQ(ListFilesCnoReads(list, c.thisProcess, c.cnoNewer, local, exists), c.files) << c.what;
        for (const std::string& path : asked) {
            EXPECT_EQ(path, copy) << c.what << ": only the copy is looked for";
        }
    }

    const sFileVirtualisation elevated{high, off};
    const auto all = [](const std::string&) { return true; };
    EXPECT_EQ(ListFilesCnoReads(list, elevated, false, std::nullopt, all), listOnly) << "no local folder";
    EXPECT_EQ(
        ListFilesCnoReads("C:\\Program Files\\anysee\\Driver\\KABEL.TPL", elevated, false,
                          std::string("D:\\Profiles\\u\\Local"), all),
        (std::vector<std::string>{"C:\\Program Files\\anysee\\Driver\\KABEL.TPL",
                                  "D:\\Profiles\\u\\Local\\VirtualStore\\Program Files\\anysee\\Driver\\KABEL.TPL"}));
    EXPECT_EQ(ListFilesCnoReads("C:Unknown.TPL", elevated, false, local, all),
              std::vector<std::string>{"C:Unknown.TPL"})
        << "no copy of a path without its root";
    // A copy too long for a path is not looked for, and never cut.
    const std::string longLocal = "C:\\" + std::string(200, 'l');
    EXPECT_EQ(ListFilesCnoReads(list, elevated, false, longLocal, all), listOnly);
}

TEST(CnoLocations, FindConfigFileTakesTheFirstThatExists)
{
    const struct {
        std::set<std::string> existing;
        bool newer;
        std::string found;
    } cases[] = {
        {{virtualStore, programFilesCno, commonCno}, false, virtualStore},
        {{programFilesCno, commonCno}, false, programFilesCno},
        {{commonCno}, false, commonCno},
        {{virtualStore, programFilesCno, commonCno}, true, commonCno},
        {{virtualStore, programFilesCno}, true, ""},
        {{}, false, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> asked;
        const std::string found = FindConfigFile(folders, c.newer, [&](const std::string& path) {
            asked.push_back(path);
            return c.existing.count(path) != 0;
        });
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(asked.back(), found.empty() ? std::string(commonCno) : found) << "stops at the first found";
    }
}

TEST(CnoLocations, ExecutablePaths)
{
    EXPECT_EQ(CnoExeVersionPath(folders), std::optional<std::string>("C:\\Program Files\\Anysee\\Driver\\CNO.EXE"));
    EXPECT_EQ(CnoStartPath(folders), std::optional<std::string>("C:\\Program Files\\Anysee\\Driver\\CNO.exe"));
    const sCnoFolders none{};
    EXPECT_EQ(CnoExeVersionPath(none), std::nullopt);
    EXPECT_EQ(CnoStartPath(none), std::optional<std::string>("C:\\Program Files\\Anysee\\Driver\\CNO.exe"));
    const sCnoFolders longFolders{"C:\\" + std::string(250, 'p'), std::nullopt, std::nullopt};
    EXPECT_EQ(CnoExeVersionPath(longFolders), std::nullopt);
    EXPECT_EQ(CnoStartPath(longFolders), std::nullopt);

    // CNO is started in its own folder, that of the program started.
    EXPECT_EQ(CnoStartFolder(folders), std::optional<std::string>("C:\\Program Files\\Anysee\\Driver"));
    EXPECT_EQ(CnoStartFolder(none), std::optional<std::string>("C:\\Program Files\\Anysee\\Driver"));
    EXPECT_EQ(CnoStartFolder(longFolders), std::nullopt);
    const sCnoFolders x86{"D:\\Programme (x86)", std::nullopt, std::nullopt};
    EXPECT_EQ(CnoStartFolder(x86), std::optional<std::string>("D:\\Programme (x86)\\Anysee\\Driver"));
    EXPECT_EQ(CnoStartPath(x86), std::optional<std::string>("D:\\Programme (x86)\\Anysee\\Driver\\CNO.exe"));
}

TEST(CnoLocations, ListFileFromTheValue)
{
    const std::string pf = "C:\\Program Files";
    const struct {
        const char* value;
        const char* path;
        const char* name;
    } cases[] = {
        {".\\TPL\\KABEL.TPL", "C:\\Program Files\\anysee\\Driver\\TPL\\KABEL.TPL", "KABEL.TPL"},
        {"..\\KABEL.TPL", "C:\\Program Files\\anysee\\Driver.\\KABEL.TPL", "KABEL.TPL"},
        {"KABEL", "C:\\Program Files\\anysee\\Driver", "Driver"},
        {"", "C:\\Program Files\\anysee\\Driver", "Driver"},
        {".\\TPL\\", "C:\\Program Files\\anysee\\Driver\\TPL\\", ""},
    };
    for (const auto& c : cases) {
        const auto list = ComposeListFile(pf, c.value, singleByte);
        ASSERT_TRUE(list.has_value()) << c.value;
        EXPECT_EQ(list->path, c.path) << c.value;
        EXPECT_EQ(list->name, c.name) << c.value;
    }
    // A value that leads out of CNO's folder names no list: the program would
    // write over a file elsewhere. Windows separates parts by "/" as by "\\"
    // and drops trailing full stops and blanks from a part.
    for (const char* climbing : {".\\..\\..\\..\\Windows\\win.ini", "x.\\..\\KABEL.TPL", "./../KABEL.TPL",
                                 ".\\TPL\\..\\..\\K.TPL", ".\\TPL/..\\..", ".\\...\\K.TPL", ".\\.. \\K.TPL",
                                 ".\\. .\\K.TPL", ".\\..", "x./..", ".\\TPL\\..\\..\\Driver\\K.TPL",
                                 // Text that continues the folder's name names a neighbour of
                                 // CNO's folder ("DriverTPL", "Drivers.dll"), an absolute path too.
                                 "D:\\Lists\\KABEL.TPL", "x.s.dll", "KABEL.TPL", ".x\\K.TPL", ". x/K.TPL",
                                 // Of a part a separator follows Windows drops a single full
                                 // stop: "Driver .\\" and "Driver..\\" are "Driver \\" and
                                 // "Driver.\\", beside CNO's folder.
                                 "x. ./K.TPL", "...\\K.TPL", "x. \\K.TPL"}) {
        EXPECT_EQ(ComposeListFile(pf, climbing, singleByte), std::nullopt) << climbing;
    }
    // Full stops inside a name, and a part that stays in the folder, are fine.
    for (const char* inside : {"x..\\K.TPL", "x.", "x. .", ".\\TPL\\..K.TPL", ".\\TPL\\K...TPL", ".\\.\\K.TPL",
                               ".\\a..b\\K.TPL", ".\\TPL\\..\\K.TPL", ".\\TPL\\\\K.TPL"}) {
        EXPECT_NE(ComposeListFile(pf, inside, singleByte), std::nullopt) << inside;
    }

    // A value holding a NUL is read up to it, as Windows reads the path.
    const auto cut = ComposeListFile(pf, std::string(".\\K.TPL\0\\..\\..\\..\\x", 19), singleByte);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->path, "C:\\Program Files\\anysee\\Driver\\K.TPL");
    EXPECT_EQ(ComposeListFile(pf, std::string(".\\..\0\\K.TPL", 11), singleByte), std::nullopt);

    // A value that makes the path too long names no list; it is never cut.
    const std::string base = pf + "\\anysee\\Driver";
    const std::string fitting = ".\\" + std::string(MaxPathLength - base.size() - 1, 'f');
    ASSERT_TRUE(ComposeListFile(pf, fitting, singleByte).has_value());
    EXPECT_EQ(ComposeListFile(pf, fitting, singleByte)->path.size(), MaxPathLength);
    EXPECT_EQ(ComposeListFile(pf, fitting + "f", singleByte), std::nullopt);
    EXPECT_EQ(ComposeListFile(pf, ".\\TPL\\" + std::string(1000, 'k') + ".TPL", singleByte), std::nullopt);
}

TEST(CnoLocations, BroadcastSystemValue)
{
    const struct {
        const char* value;
        uint8_t code;
    } cases[] = {
        {"DVBT", 0},    {"dvbt", 0},  {"DvBt", 0},    {"DVBC", 3}, {"dvbc", 3},   {"DVBC ", 255},
        {" DVBC", 255}, {"DVB", 255}, {"DVBCX", 255}, {"", 255},   {"DVBS", 255}, {"DVBC\t", 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseBroadcastSystem(c.value), c.code) << "[" << c.value << "]";
    }
}

namespace {

cCnoSettings SettingsFrom(const cTempFolder& folder, const std::string& content,
                          const std::optional<std::string>& programFiles = std::string("C:\\PF"),
                          const sAnsiCodePage& codePage = singleByte)
{
    cAnyseeConfigFile file(folder.Write("CNO.CNO", content));
    file.Read();
    return cCnoSettings(file, programFiles, codePage);
}

} // namespace

TEST(CnoSettings, CodesSelectTheLists)
{
    const cTempFolder folder;
    const cCnoSettings cable =
        SettingsFrom(folder, "[CNO]\r\nBroadcast-System=dvbc\r\nDVBC-TPList=.\\TPL\\KABEL.TPL\r\n"
                             "DVBT-TPList=.\\TPL\\ANTENNE.TPL\r\n");
    EXPECT_EQ(cable.GetBroadcastSystem(), 3);
    const struct {
        uint8_t code;
        const char* path;
        const char* name;
    } cases[] = {
        {255, "C:\\PF\\anysee\\Driver\\TPL\\KABEL.TPL", "KABEL.TPL"},
        {3, "C:\\PF\\anysee\\Driver\\TPL\\KABEL.TPL", "KABEL.TPL"},
        {0, "C:\\PF\\anysee\\Driver\\TPL\\ANTENNE.TPL", "ANTENNE.TPL"},
        {7, "C:Unknown.TPL", "Unknown.TPL"},
        {1, "C:Unknown.TPL", "Unknown.TPL"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cable.GetListPath(c.code), c.path) << int{c.code};
        EXPECT_EQ(cable.GetListName(c.code), c.name) << int{c.code};
    }
    const cCnoSettings antenna = SettingsFrom(folder, "Broadcast-System=DVBT\nDVBT-TPList=.\\A.TPL\n");
    EXPECT_EQ(antenna.GetListPath(255), "C:\\PF\\anysee\\Driver\\A.TPL");
    EXPECT_EQ(antenna.GetListName(255), "A.TPL");
    EXPECT_EQ(antenna.GetListPath(3), "C:\\PF\\anysee\\Driver") << "no DVB-C value: the driver folder";
    EXPECT_EQ(antenna.GetListName(3), "Driver");
}

TEST(CnoSettings, NothingKnown)
{
    const cTempFolder folder;
    for (const cCnoSettings& settings : {cCnoSettings(), SettingsFrom(folder, "Broadcast-System=DVBC \nunrelated\n"),
                                         SettingsFrom(folder, "", std::nullopt)}) {
        EXPECT_EQ(settings.GetBroadcastSystem(), 255);
        EXPECT_EQ(settings.GetListPath(255), "C:Unknown.TPL");
        EXPECT_EQ(settings.GetListName(255), "Unknown.TPL");
    }
    // Without the Program Files folder the lists lie below "C:\Program Files".
    const cCnoSettings noFolder = SettingsFrom(folder, "DVBC-TPList=.\\K.TPL\n", std::nullopt);
    EXPECT_EQ(noFolder.GetListPath(3), "C:\\Program Files\\anysee\\Driver\\K.TPL");
    EXPECT_EQ(noFolder.GetListPath(0), "C:\\Program Files\\anysee\\Driver");
    EXPECT_EQ(noFolder.GetListName(0), "Driver");
}

TEST(CnoSettings, AListTooLongForAPathIsUnknown)
{
    const cTempFolder folder;
    const cCnoSettings settings = SettingsFrom(folder, "Broadcast-System=DVBC\nDVBC-TPList=.\\" +
                                                           std::string(300, 'L') + ".TPL\n" + "DVBT-TPList=.\\T.TPL\n");
    EXPECT_EQ(settings.GetListPath(255), "C:Unknown.TPL");
    EXPECT_EQ(settings.GetListName(255), "Unknown.TPL");
    EXPECT_EQ(settings.GetListPath(0), "C:\\PF\\anysee\\Driver\\T.TPL");
}

TEST(CnoSettings, AListOutsideCnosFolderIsUnknown)
{
    const cTempFolder folder;
    const cCnoSettings settings = SettingsFrom(
        folder, "Broadcast-System=DVBC\nDVBC-TPList=.\\..\\..\\..\\Windows\\KABEL.TPL\nDVBT-TPList=./T.TPL\n");
    EXPECT_EQ(settings.GetListPath(255), "C:Unknown.TPL");
    EXPECT_EQ(settings.GetListName(255), "Unknown.TPL");
    EXPECT_EQ(settings.GetListPath(0), "C:\\PF\\anysee\\Driver/T.TPL");
}

// Readers of paths disagree on a part of full stops and blanks alone other
// than "." and "..": one drops its trailing full stops and blanks (". " is
// "."), Wine's GetFullPathNameA drops a single full stop ("..." becomes "..",
// "..  ." becomes "..  "), and to another "..." is a folder's name. Where the
// path leads is not certain, so the list is unknown however deep the part is.
TEST(CnoLocations, ListValuesWithPartsOfFullStopsAndBlanksAreUnknown)
{
    const std::string pf = "C:\\Program Files";
    for (const char* uncertain :
         {// Found by the fuzzer: ". " was taken for a folder below, so that the
          // parents after it seemed to stay inside; read as "." they climb out.
          ".\\List\xB1=CON./..  . .x.TP|...=.\\../. / . ../.>  . .x.TP|...=.\\../..  .", ".\\TPL\\. \\..\\..\\K.TPL",
          ".\\TPL\\ \\..\\..\\K.TPL", ".\\TPL\\...\\K.TPL", ".\\a\\b\\.. \\K.TPL", ".\\a\\b/ ..\\K.TPL",
          ".\\a\\b\\..  .\\K.TPL", ".\\TPL\\. .", ".\\TPL\\...", ".\\TPL\\ ", ".\\TPL\\.\\ . ..\\x"}) {
        EXPECT_EQ(ComposeListFile(pf, uncertain, singleByte), std::nullopt) << uncertain;
    }
    // "." and an empty part stay, ".." climbs one folder by every reading, and
    // full stops and blanks beside other characters are part of a name.
    for (const char* certain : {".\\TPL\\.\\K.TPL", ".\\TPL\\\\K.TPL", ".\\TPL\\..\\K.TPL", ".\\a\\b\\..\\..\\K.TPL",
                                ".\\TPL\\x. \\K.TPL", ".\\TPL\\ x\\K.TPL", ".\\TPL\\K. .TPL", ".\\TPL\\K.TPL. "}) {
        EXPECT_NE(ComposeListFile(pf, certain, singleByte), std::nullopt) << certain;
    }
    // Through the configuration file, as the program reads it.
    const cTempFolder folder;
    const cCnoSettings settings = SettingsFrom(
        folder, "Broadcast-System=DVBC\nDVBC-TPList=.\\TPL\\. \\..\\..\\K.TPL\nDVBT-TPList=.\\TPL\\..\\T.TPL\n");
    EXPECT_EQ(settings.GetListPath(255), "C:Unknown.TPL");
    EXPECT_EQ(settings.GetListName(255), "Unknown.TPL");
    EXPECT_EQ(settings.GetListPath(0), "C:\\PF\\anysee\\Driver\\TPL\\..\\T.TPL");
}

TEST(CnoLocations, ListValuesAreReadByCharacterOfTheCodePage)
{
    // Characters whose second byte is the backslash 0x5C: "ソ" in 932, "乗" in
    // 936. 0xB1 is one character ("ｱ") in 932 and a lead byte in 936.
    const std::string so = "\x83\x5C";
    const std::string jou = "\x81\x5C";
    const std::string pf = "C:\\Program Files";
    const std::string driver = pf + "\\anysee\\Driver";
    const struct {
        std::string value;
        const sAnsiCodePage& codePage;
        std::optional<std::string> path; // none: the list is unknown
        std::string name;
    } cases[] = {
        // Four parents after one folder: C:\Windows\x.TPL. Split at every
        // 0x5C byte the folder counted as four.
        {".\\" + so + "a" + so + "a" + so + "a\\..\\..\\..\\..\\Windows\\x.TPL", japanese, std::nullopt, ""},
        {".\\" + so + "\\..\\..\\x.TPL", japanese, std::nullopt, ""},
        {".\\" + jou + jou + jou + "\\..\\..\\..\\Windows\\x.TPL", simplifiedChinese, std::nullopt, ""},
        // The same bytes in a single-byte code page are four folders ("\x83" is
        // a letter there), and the path stays inside.
        {".\\" + so + "a" + so + "a" + so + "a\\..\\..\\..\\..\\x.TPL", singleByte,
         driver + "\\" + so + "a" + so + "a" + so + "a\\..\\..\\..\\..\\x.TPL", "x.TPL"},
        {".\\\xB1\\..\\..\\x.TPL", japanese, std::nullopt, ""},
        {".\\\xB1\\..\\..\\x.TPL", simplifiedChinese, driver + "\\\xB1\\..\\..\\x.TPL", "x.TPL"},
        // The list's name is cut at the last backslash character.
        {".\\TPL\\" + so + ".TPL", japanese, driver + "\\TPL\\" + so + ".TPL", so + ".TPL"},
        {".\\" + so + so + "\\K" + so + ".TPL", japanese, driver + "\\" + so + so + "\\K" + so + ".TPL",
         "K" + so + ".TPL"},
        {".\\TPL\\" + jou + ".TPL", simplifiedChinese, driver + "\\TPL\\" + jou + ".TPL", jou + ".TPL"},
        {".\\TPL\\" + jou + ".TPL", singleByte, driver + "\\TPL\\" + jou + ".TPL", ".TPL"},
        {".\\" + so + "\\..\\K.TPL", japanese, driver + "\\" + so + "\\..\\K.TPL", "K.TPL"},
        // "ソ ." is a name in 932; split at its 0x5C byte it leaves the part " .".
        {".\\TPL\\" + so + " .\\K.TPL", japanese, driver + "\\TPL\\" + so + " .\\K.TPL", "K.TPL"},
        {".\\TPL\\" + so + " .\\K.TPL", singleByte, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto list = ComposeListFile(pf, c.value, c.codePage);
        EXPECT_EQ(list.has_value(), c.path.has_value()) << c.value;
        if (list && c.path) {
            EXPECT_EQ(list->path, *c.path) << c.value;
            EXPECT_EQ(list->name, c.name) << c.value;
        }
    }

    // Through the configuration file, as the program reads it.
    const cTempFolder folder;
    const cCnoSettings settings =
        SettingsFrom(folder,
                     "Broadcast-System=DVBC\r\nDVBC-TPList=.\\" + so + "a" + so + "a" + so +
                         "a\\..\\..\\..\\..\\Windows\\x.TPL\r\nDVBT-TPList=.\\TPL\\" + so + ".TPL\r\n",
                     std::string("C:\\PF"), japanese);
    EXPECT_EQ(settings.GetListPath(255), "C:Unknown.TPL");
    EXPECT_EQ(settings.GetListName(255), "Unknown.TPL");
    EXPECT_EQ(settings.GetListPath(0), "C:\\PF\\anysee\\Driver\\TPL\\" + so + ".TPL");
    EXPECT_EQ(settings.GetListName(0), so + ".TPL");
}

TEST(CnoLocations, ListValuesNamingADeviceAreUnknown)
{
    // Windows opens the device for such a last part, whatever folder it is in;
    // reading a serial port can block for good.
    const std::string pf = "C:\\Program Files";
    for (const char* device : {".\\CON",          ".\\con.tpl",
                               ".\\TPL\\Nul.TPL", ".\\PRN",
                               ".\\aux.x.y",      ".\\AUX",
                               ".\\NUL",          ".\\COM1",
                               ".\\com9.TPL",     ".\\Com5",
                               ".\\LPT1",         ".\\lpt9.tpl",
                               ".\\CON .TPL",     ".\\CON...",
                               ".\\NUL  ",        ".\\nul. .",
                               ".\\TPL/AUX",      ".\\TPL\\..\\COM3.TPL",
                               ".\\COM1:x",       ".\\prn:",
                               "x.\\CON",         ".\\\x83\x5C\\LPT2.TPL",
                               ".\\COM\xB9.TPL",  ".\\lpt\xB3"}) {
        EXPECT_EQ(ComposeListFile(pf, device, japanese), std::nullopt) << device;
        EXPECT_EQ(ComposeListFile(pf, device, singleByte), std::nullopt) << device;
    }
    // Names that only look alike, and a device name as a folder or in the
    // extension.
    for (const char* file : {".\\CONX.TPL", ".\\CO.TPL", ".\\COM0.TPL", ".\\COM10.TPL", ".\\LPT.TPL", ".\\ CON.TPL",
                             ".\\CON\\K.TPL", ".\\KABEL.CON", ".\\NULL.TPL", ".\\XCOM1"}) {
        EXPECT_NE(ComposeListFile(pf, file, singleByte), std::nullopt) << file;
    }
    // Windows ends a path at a zero byte: the device before it counts.
    EXPECT_EQ(ComposeListFile(pf, std::string(".\\CON\0.TPL", 10), singleByte), std::nullopt);

    const cTempFolder folder;
    const cCnoSettings settings =
        SettingsFrom(folder, "Broadcast-System=DVBC\nDVBC-TPList=.\\TPL\\COM1.TPL\nDVBT-TPList=.\\T.TPL\n");
    EXPECT_EQ(settings.GetListPath(255), "C:Unknown.TPL");
    EXPECT_EQ(settings.GetListName(255), "Unknown.TPL");
    EXPECT_EQ(settings.GetListPath(0), "C:\\PF\\anysee\\Driver\\T.TPL");
}
