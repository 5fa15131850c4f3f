// SPDX-License-Identifier: MIT
// The primary monitor, whose top-left corner a Windows program's screen
// positions are measured from: on a desktop of several monitors, the root
// window's 0, 0 may lie on another monitor or on none.
#pragma once

#include <X11/Xlib.h>

namespace platform {

// The monitor RandR 1.5 marks primary, else the first it lists; where the
// server has no RandR monitors, Xinerama's first head; with neither, the
// whole root window of the screen.
XRectangle primary_monitor(Display* display, int screen);

}
