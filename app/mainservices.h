// What the main window takes from the machine it runs on: where anysee CNO
// is looked for and today's date. By default the real ones; tests hand in
// folders of their own and a fixed date, so that the window does not depend
// on the CNO installation or the clock of the machine.
#pragma once

#include <functional>
#include <optional>

#include "channellist/localdate.h"
#include "cno/cnolocations.h"

struct sMainServices {
    // The shell folders CNO's files are found in; none: the system's.
    std::optional<sCnoFolders> cnoFolders;
    // Today's local date, for the dated file names the exports propose.
    std::function<sLocalDate()> today = GetLocalDate;
};
