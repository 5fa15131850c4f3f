// SPDX-License-Identifier: MIT
// The signals with which a desktop session ends its programs.
#pragma once

#include <functional>

namespace platform {

// From now on SIGTERM, SIGHUP and SIGINT no longer kill the process: each
// calls ended from FLTK's event loop (the main one or a modal box's), in
// order with the other events.
void watch_session_signals(std::function<void()> ended);

}
