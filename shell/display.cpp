// SPDX-License-Identifier: MIT
// What runs before main, in the order written here:
// 1. the session's signals are taken, so that no moment of the start-up is
//    left to their default, which kills;
// 2. the application is told its window system, the X display, which it
//    opens when the first form is made.
#include "application.h"
#include "x11/x11_entry.h"

namespace {

const bool g_signals_taken = platform::take_session_signals();
const bool g_on_x11 = (platform::set_window_system_opener(platform::open_x11_window_system), true);

}
