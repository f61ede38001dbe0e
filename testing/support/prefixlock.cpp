#include "testing/support/prefixlock.h"

namespace testsupport {
namespace {

// One name for every test program of every lane and build folder: they may
// share one prefix (the win32 and win64 builds have prefixes of their own,
// and then the name only costs a wait).
constexpr const char* kLockName = "Local\\KelvarroTestPrefix";
// Longer than any one test may run (ctest ends a test after 300 s).
constexpr DWORD kLongestWaitMs = 10 * 60 * 1000;

} // namespace

PrefixLock::PrefixLock() : mutex(CreateMutexA(nullptr, FALSE, kLockName))
{
    if (mutex) {
        const DWORD waited = WaitForSingleObject(mutex.Get(), kLongestWaitMs);
        held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
}

PrefixLock::~PrefixLock()
{
    if (held) {
        ReleaseMutex(mutex.Get());
    }
}

} // namespace testsupport
