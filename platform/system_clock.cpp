// SPDX-License-Identifier: MIT
#include "system_clock.h"

#include "operating_system.h"

namespace platform {

// Offers the operating system's millisecond count through an overridable method, with one shared
// instance made at first use.
std::uint32_t SystemClock::milliseconds_since_start() { return system_milliseconds(); }

SystemClock& own_system_clock()
{
    static SystemClock own;
    return own;
}

}
