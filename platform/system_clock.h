// SPDX-License-Identifier: MIT
// The clock that Randomize seeds from. The system's own, unless a test has
// put its own in force.
#pragma once

#include <cstdint>

namespace platform {

class SystemClock {
public:
    virtual ~SystemClock() = default;
    // Milliseconds since the system started.
    virtual std::uint32_t milliseconds_since_start();
};

// The one in force.
SystemClock& system_clock();
// Puts another in force (a test's, which it keeps alive meanwhile), or the
// system's own again with nullptr.
void use_system_clock(SystemClock* other);

}
