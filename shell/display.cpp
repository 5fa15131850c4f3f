// SPDX-License-Identifier: MIT
// The program runs on the X display, which the application opens when the
// first window is made.
#include "application.h"
#include "x11/x11_entry.h"

namespace {

const bool g_on_x11 = (platform::set_window_system_opener(platform::open_x11_window_system), true);

}
