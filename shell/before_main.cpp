// SPDX-License-Identifier: MIT
// What runs before main, in the order written here:
// 1. the session's signals are taken, so that no moment of the start-up is
//    left to their default, which kills;
// 2. the application object is made; it will open the system's window
//    system (the X display, or Windows' own) when main creates the first
//    form.
#include "application.h"
#include "system_entry.h"

namespace {

const bool g_signals_taken = platform::take_session_signals();
TApplication g_application(platform::open_system_window_system);

}
