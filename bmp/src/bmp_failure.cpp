// SPDX-License-Identifier: MIT
#include "bmp/bmp_failure.h"

namespace bmp {

// Returns string literals, so callers never free the text; a value outside the enum falls through
// to the last return.
const char* failure_message(Failure kind)
{
    switch (kind) {
    case Failure::None:
        return "";
    case Failure::StreamRead:
        return "Stream read error";
    case Failure::InvalidImage:
        return "Bitmap image is not valid";
    case Failure::OutOfResources:
        return "Out of system resources";
    }
    return "";
}

}
