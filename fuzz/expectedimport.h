#pragma once
// What the Viewer import must make of a key script, worked out from the
// script alone: which channel keys the two keys list and in which order,
// what each of their ten values reads as, and where the first value that
// cannot be read stops the import, with the exact error text.

#include <string>
#include <vector>

#include "fuzz/channelscript.h"
#include "fuzz/keyscript.h"

struct sExpectedImport {
    std::vector<sScriptChannel> channels; // the channels added, in order
    std::string error;                    // the error that ends the import; empty when there is none
};

sExpectedImport ExpectedImport(const sKeyScript& script);
