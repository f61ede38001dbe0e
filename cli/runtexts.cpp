/*
 * Settles which code page the scan's texts are in and whether they need converting for the
 * terminal, by filling the codec and the flag that the methods of sRunTexts work from.
 */
#include "cli/runtexts.h"

#include "cli/exitcodes.h"
#include "cli/runmessages.h"

int ChooseCodePage(const sCliArgs& args, const sCliEnvironment& environment, sRunTexts& texts)
{
    if (environment.systemCodePage != 0) {
        if (args.codePage && *args.codePage != environment.systemCodePage) {
            return UsageError(environment, "--codepage " + std::to_string(*args.codePage) +
                                               ": the scan's texts are in the system's ANSI code page, " +
                                               std::to_string(environment.systemCodePage));
        }
        texts.codec.ansiCodePage = environment.systemCodePage;
        texts.utf8System = false;
        return kExitSuccess;
    }
    texts.codec.ansiCodePage = args.codePage.value_or(kDefaultAnsiCodePage);
    texts.utf8System = true;
    // Checked after the choice, so the default is tested as well. On a fault texts has already
    // been changed, so a caller has to stop on any result but success.
    if (!CodePageAvailable(texts.codec)) {
        return UsageError(environment,
                          "--codepage " + std::to_string(texts.codec.ansiCodePage) + ": no such code page here");
    }
    return kExitSuccess;
}
