// SPDX-License-Identifier: MIT
// The program's way onto the X display, for its start-up alone.
#pragma once

#include "../window_system.h"

#include <memory>
#include <string>

namespace platform {

// FLTK (1.3 or 1.4) over the X display that DISPLAY names. It connects at its first
// use; when there is no display then, that ends the process with one line
// on standard error that begins with the application title.
std::unique_ptr<WindowSystem> open_x11_window_system(const std::string& application_title);

}
