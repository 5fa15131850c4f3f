// SPDX-License-Identifier: MIT
#include "system_clock.h"

#include "operating_system.h"

namespace platform {

namespace {

SystemClock g_system_own;
SystemClock* g_in_force = &g_system_own;

}

std::uint32_t SystemClock::milliseconds_since_start() { return system_milliseconds(); }

SystemClock& system_clock() { return *g_in_force; }

void use_system_clock(SystemClock* other) { g_in_force = other ? other : &g_system_own; }

}
