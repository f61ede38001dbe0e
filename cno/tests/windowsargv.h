#pragma once
// How a Windows program splits its command line into arguments, by the rules
// of CommandLineToArgvW, as pure functions for the tests of the launcher's
// command lines (which are built on every platform).
//
// Argument 0 (the program name) is read by its own rule: it runs to the next
// quote when the line begins with a quote, else to the first blank or tab;
// backslashes mean nothing in it. Every later argument follows the general
// rules: blanks and tabs separate arguments outside quotes; a quote starts or
// ends a quoted part; backslashes are literal except before a quote, where 2n
// backslashes give n and the quote keeps its meaning, and 2n+1 give n and a
// literal quote; inside a quoted part two quotes give one literal quote.

#include <string>
#include <vector>

struct sSplitArguments {
    std::vector<std::string> arguments;
    bool endsInsideQuotes = false; // the text ended inside an open quoted part
};

// The whole command line, argument 0 included.
sSplitArguments SplitWindowsCommandLine(const std::string& commandLine);
// A text of arguments only: every argument follows the general rules.
sSplitArguments SplitWindowsArguments(const std::string& arguments);
