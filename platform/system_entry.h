// SPDX-License-Identifier: MIT
// The program's way onto the system's windows, for its start-up alone. The
// room built for the system answers: x11/ on Linux, win32/ on Windows.
#pragma once

#include "window_system.h"

#include <memory>
#include <string>

namespace platform {

// The system's own window system. On X11, Xlib over the display that
// DISPLAY names, connected at its first use; when there is no display
// then, that ends the process with one line on standard error that begins
// with the application title. On Windows, the Win32 API.
std::unique_ptr<WindowSystem> open_system_window_system(const std::string& application_title);

// From this call on the ways a desktop session ends its programs end this
// one with exit code 0, never by their default; the start-up calls it
// before anything else. On X11 those are SIGTERM, SIGHUP and SIGINT; on
// Windows the session's end is a window message, which needs no taking.
bool take_session_signals();

}
