// SPDX-License-Identifier: MIT
#include "system_clock.h"

#include <ctime>

namespace platform {

namespace {

SystemClock g_system_own;
SystemClock* g_in_force = &g_system_own;

}

std::uint32_t SystemClock::milliseconds_since_start()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

SystemClock& system_clock() { return *g_in_force; }

void use_system_clock(SystemClock* other) { g_in_force = other ? other : &g_system_own; }

}
