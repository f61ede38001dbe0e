// Polling with a time limit, the one way the tests wait for something that
// another thread or process does.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace testsupport {

// How many times longer the waits may take: KELVARRO_TEST_WAIT_SCALE (1 to
// 100), set where everything runs several times slower than on the machine the
// limits were chosen on (the WoW64 lane's emulated guest). A limit only ends a
// wait for something that did not happen; what is expected stays the same.
inline unsigned WaitScale()
{
    const char* text = std::getenv("KELVARRO_TEST_WAIT_SCALE");
    const long scale = text ? std::strtol(text, nullptr, 10) : 1;
    return scale >= 1 && scale <= 100 ? static_cast<unsigned>(scale) : 1u;
}

// Calls `done` every `pollMs` until it returns true or `timeoutMs` (times
// WaitScale) have passed; returns its last result (so a condition met at the
// last moment counts).
inline bool WaitUntil(const std::function<bool()>& done, unsigned timeoutMs = 10000, unsigned pollMs = 20)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs) * WaitScale();
    for (;;) {
        if (done()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= end) {
            return done();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

} // namespace testsupport
