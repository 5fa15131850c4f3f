// SPDX-License-Identifier: MIT
// The connection to the X server named by DISPLAY.
#pragma once

#include <X11/Xlib.h>
#include <string>

namespace platform {

// How long a server that accepted the connection may take to answer it.
inline constexpr int CONNECTION_ANSWER_SECONDS = 5;

// Opens the display, or ends the program with exit code 1 and one line on
// standard error that says why: DISPLAY not set or naming no display, no
// answer within the bound, or no connection (no server there, or the
// server refused or dropped it; a server's reason for refusing is written
// just before by the X library itself).
Display* open_display_or_exit(const std::string& application_title);

}
