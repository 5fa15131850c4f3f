// SPDX-License-Identifier: MIT
// Linked only into the test build of the viewer: MAPVIEW_FAULT=timer makes
// the timer fail to start, MAPVIEW_FAULT=surface the first tick's surface.
#include "window_system.h"

#include <cstdlib>
#include <cstring>

namespace {

struct FaultsFromEnvironment {
    FaultsFromEnvironment()
    {
        const char* fault = std::getenv("MAPVIEW_FAULT");
        if (fault && std::strcmp(fault, "timer") == 0)
            platform::fault_seams().timer_start_fails = true;
        if (fault && std::strcmp(fault, "surface") == 0)
            platform::fault_seams().surface_failures = 1;
    }
};

const FaultsFromEnvironment g_faults;

}
