// SPDX-License-Identifier: MIT
// The clock that Randomize seeds from. The running program's is the
// system's own, unless a test gives the application its own.
#pragma once

#include <cstdint>

namespace platform {

class SystemClock {
public:
    virtual ~SystemClock() = default;
    // Milliseconds since the system started.
    virtual std::uint32_t milliseconds_since_start();
};

// The system's own.
SystemClock& own_system_clock();

}
