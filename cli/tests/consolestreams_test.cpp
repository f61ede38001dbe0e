// Which standard handles are consoles, and the pieces a long text is written
// to one in.
#include <gtest/gtest.h>

#include "cli/consolestreams.h"

namespace {

TEST(ConsoleStreams, OnlyACharacterDeviceWithAConsoleModeIsAConsole)
{
    struct sCase {
        const char* what;
        sStandardHandleFacts facts;
        bool console;
    };
    const sCase cases[] = {
        {"a console's screen buffer", {true, eHandleFileType::Character, true}, true},
        {"NUL, a serial port", {true, eHandleFileType::Character, false}, false},
        {"a file", {true, eHandleFileType::Disk, false}, false},
        {"a pipe (also a terminal emulator's)", {true, eHandleFileType::Pipe, false}, false},
        {"a pipe that answers a console mode", {true, eHandleFileType::Pipe, true}, false},
        {"a handle of no known type", {true, eHandleFileType::Unknown, true}, false},
        {"no handle (a program started without console)", {false, eHandleFileType::Unknown, false}, false},
        {"no handle, whatever else was read", {false, eHandleFileType::Character, true}, false},
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(IsConsole(c.facts), c.console) << c.what;
    }
}

TEST(ConsoleStreams, PiecesNeverSplitASurrogatePair)
{
    // "a" U+1F4FA (a pair) "b".
    const std::u16string text = u"a\U0001F4FAb";
    ASSERT_EQ(text.size(), 4u);
    struct sCase {
        std::size_t at;
        std::size_t maxUnits;
        std::size_t length;
    };
    const sCase cases[] = {
        {0, 100, 4}, // all that is left
        {0, 4, 4},   // exactly
        {0, 2, 1},   // the pair's first half would end the piece: it waits for the next
        {0, 3, 3},   // the pair whole
        {1, 2, 2},   // the pair alone
        {3, 2, 1},   // the last unit
        {4, 2, 0},   // nothing left
        {9, 2, 0},   //
        {1, 1, 1},   // a piece of one unit moves on even inside a pair
        {0, 0, 1},   //
    };
    for (const sCase& c : cases) {
        EXPECT_EQ(ConsolePieceLength(text, c.at, c.maxUnits), c.length) << c.at << " " << c.maxUnits;
    }
}

} // namespace
