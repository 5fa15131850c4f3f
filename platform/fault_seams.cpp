// SPDX-License-Identifier: MIT
#include "window_system.h"

namespace platform {

// Keeps one shared count of pending surface failures; a count of 2 yields true twice, then false.
FaultSeams& fault_seams()
{
    static FaultSeams seams;
    return seams;
}

bool take_surface_failure()
{
    FaultSeams& seams = fault_seams();
    if (seams.surface_failures <= 0)
        return false;
    --seams.surface_failures;
    return true;
}

}
