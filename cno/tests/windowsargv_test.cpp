// The test's own reading of Windows command lines, on the examples that
// Windows documents for its argument rules.
#include <gtest/gtest.h>

#include "cno/tests/windowsargv.h"

using Arguments = std::vector<std::string>;

TEST(WindowsArgv, DocumentedExamples)
{
    const struct {
        const char* commandLine;
        Arguments arguments;
    } cases[] = {
        {R"(p "a b c" d e)", {"p", "a b c", "d", "e"}},
        {R"(p "ab\"c" "\\" d)", {"p", "ab\"c", "\\", "d"}},
        {R"(p a\\\b d"e f"g h)", {"p", "a\\\\\\b", "de fg", "h"}},
        {R"(p a\\\"b c d)", {"p", "a\\\"b", "c", "d"}},
        {R"(p a\\\\"b c" d e)", {"p", "a\\\\b c", "d", "e"}},
        {R"(p a"b"" c d)", {"p", "ab\" c d"}},
        // Argument 0: to the closing quote, or to the first blank; no backslash rule.
        {R"("C:\Program Files\x.exe" -a)", {"C:\\Program Files\\x.exe", "-a"}},
        {R"("a\"b c)", {"a\\", "b", "c"}},
        {"placeholder \t x  ", {"placeholder", "x"}},
        {"placeholder ", {"placeholder"}},
        {R"(p "")", {"p", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitWindowsCommandLine(c.commandLine).arguments, c.arguments) << c.commandLine;
    }
}

TEST(WindowsArgv, OpenQuoteAtTheEnd)
{
    EXPECT_TRUE(SplitWindowsArguments("a \"b c").endsInsideQuotes);
    EXPECT_EQ(SplitWindowsArguments("a \"b c").arguments, (Arguments{"a", "b c"}));
    EXPECT_FALSE(SplitWindowsArguments("a \"b\" c").endsInsideQuotes);
    EXPECT_TRUE(SplitWindowsArguments("").arguments.empty());
}
