// The texts of a run: the scan's code page and how its names, the paths and
// the command line's words meet the terminal and the files.
#pragma once

#include <string>

#include "channellist/viewer/textcodec.h"
#include "cli/cliargs.h"
#include "cli/clienvironment.h"
#include "cli/terminaltext.h"

struct sRunTexts {
    sTextCodec codec;
    // The terminal, the paths and the command line are UTF-8 (not Windows).
    bool utf8System = false;

    // A text of the scan (a name, or a message holding one) for the terminal.
    std::string ForTerminal(const std::string& text) const { return utf8System ? NarrowToUtf8(codec, text) : text; }
    // A text from outside (a name converted ForTerminal, a path, a word of
    // the command line) with its control characters shown as \xNN.
    std::string Shown(const std::string& text) const { return ShownText(text, utf8System); }
    // A name of the scan as the terminal shows it.
    std::string ShownName(const std::string& name) const { return Shown(ForTerminal(name)); }
    // A name of the scan in a file name: UTF-8 where the paths are.
    std::string ForPath(const std::string& text) const { return ForTerminal(text); }
    // A text of the command line (a path, a version) in the scan's code page.
    std::string FromCommandLine(const std::string& text) const { return utf8System ? Utf8ToNarrow(codec, text) : text; }
};

// The run's code page: the system's on Windows (--codepage can only name
// it), else --codepage's or 1252. Returns an exit code other than success on
// a fault.
int ChooseCodePage(const sCliArgs& args, const sCliEnvironment& environment, sRunTexts& texts);
