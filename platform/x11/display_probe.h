// SPDX-License-Identifier: MIT
// What the server at a display does with a connection, looked at with a
// socket of the room's own where Xlib could not open the display and gave
// no reason: it closed the connection at once, or answered with something
// that is not X.
#pragma once

#include <string>

namespace platform {

enum class ServerAnswer { Unknown, Closed, NotX };

// Connects as Xlib does (the local socket for ":N" and "unix:N", TCP for
// "host:N"), asks for X's set-up and reads the first bytes of the answer,
// within the time given.
ServerAnswer probe_display(const std::string& name, int timeout_ms);

}
