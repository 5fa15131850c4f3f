// SPDX-License-Identifier: MIT
// Which of a window's pointer events reach its handlers, and as what: the
// router shared by every window system.
#pragma once

#include "classes.h"
#include "window_system.h"

#include <optional>

namespace platform {

struct PointerDelivery {
    PointerAction action;
    TMouseButton button;
    TShiftState shift;
    int x;
    int y;
};

// Decides which pointer events reach the window's handlers. A left press
// captures the pointer until the left release: meanwhile everything is
// delivered wherever the pointer is. Otherwise only events over the client
// area are. Other buttons never reach the handlers.
class PointerRouter {
public:
    std::optional<PointerDelivery> route(const PointerInput& input);
    // The capture ends without a release (an error box opened).
    void cancel_capture() { m_captured = false; }

private:
    bool m_captured = false;
};

}
