// SPDX-License-Identifier: MIT
// The program's way onto the X display, for its start-up alone.
#pragma once

#include "../window_system.h"

#include <memory>
#include <string>

namespace platform {

// Xlib over the X display that DISPLAY names. It connects at its first
// use; when there is no display then, that ends the process with one line
// on standard error that begins with the application title.
std::unique_ptr<WindowSystem> open_x11_window_system(const std::string& application_title);

// From this call on the signals with which a desktop session ends its
// programs (SIGTERM, SIGHUP, SIGINT) end this one with exit code 0, never
// by their default; the start-up calls it before anything else.
bool take_session_signals();

}
