// SPDX-License-Identifier: MIT
#include "window_system.h"

namespace platform {

FaultSeams& fault_seams()
{
    static FaultSeams seams;
    return seams;
}

}
