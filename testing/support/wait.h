// Polling with a time limit, the one way the tests wait for something that
// another thread or process does.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Calls `done` every `pollMs` until it returns true or `timeoutMs` have
// passed; returns its last result (so a condition met at the last moment counts).
inline bool WaitUntil(const std::function<bool()>& done, unsigned timeoutMs = 10000, unsigned pollMs = 20)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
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
