// The calls of the Windows file output replaced for the life of an object.
#pragma once

#include <utility>

#include "channellist/fileoutput/filewriter_win32.h"

class cReplacedCalls {
public:
    explicit cReplacedCalls(sFileOutputCalls calls) : saved(SetFileOutputCallsForTest(std::move(calls))) {}
    ~cReplacedCalls() { SetFileOutputCallsForTest(saved); }
    cReplacedCalls(const cReplacedCalls&) = delete;
    cReplacedCalls& operator=(const cReplacedCalls&) = delete;

private:
    sFileOutputCalls saved;
};
