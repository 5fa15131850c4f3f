// SPDX-License-Identifier: MIT
// The connection to the X server named by DISPLAY.
#pragma once

#include <X11/Xlib.h>
#include <string>

namespace platform {

// How long a server that accepted the connection may take to answer it.
inline constexpr int CONNECTION_ANSWER_SECONDS = 5;

// The program's connection to the display, and a second one for its
// questions (x11_connection.h); the first again where the server takes no
// second.
struct DisplayConnections {
    Display* display;
    Display* queries;
};

// Opens the display twice, or ends the program with exit code 1 and one
// line on standard error that says why: DISPLAY not set or naming no
// display, no answer within the bound, or no connection (no server there,
// or the server refused or dropped it; a server's reason for refusing is
// written just before by the X library itself).
DisplayConnections open_display_or_exit(const std::string& application_title);

}
