// The one lock of the Windows tests. Test programs may run side by side
// (ctest -j), and they share one Wine prefix: the Viewer's keys in the
// registry, CNO's program, configuration and list folders, the desktop, and
// the top-level windows titled "anysee CNO" or of class "Progman" that tests
// start and look for. Every test that touches any of these holds this lock
// for its whole run, in-process and end-to-end tests alike.
#pragma once

#include "winlib/handles.h"

namespace testsupport {

class PrefixLock {
public:
    // Waits until no other test holds the lock. A holder that ended without
    // releasing it (a crashed test) does not block the others.
    PrefixLock();
    ~PrefixLock();
    PrefixLock(const PrefixLock&) = delete;
    PrefixLock& operator=(const PrefixLock&) = delete;

    // False when the lock could not be made or taken; the test should then stop.
    bool IsHeld() const { return held; }

private:
    winlib::KernelHandle mutex;
    bool held = false;
};

} // namespace testsupport
