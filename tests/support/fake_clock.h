// SPDX-License-Identifier: MIT
#pragma once

#include "system_clock.h"

namespace testing_support {

// A clock of the test's own, which it gives its application, that counts
// its reads.
class FakeClock final : public platform::SystemClock {
public:
    FakeClock() = default;
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint32_t milliseconds_since_start() override
    {
        ++reads;
        return milliseconds;
    }

    std::uint32_t milliseconds = 4242;
    int reads = 0;
};

}
