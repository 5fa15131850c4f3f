// SPDX-License-Identifier: MIT
// The signals with which a desktop session ends its programs.
#pragma once

#include "event_loop.h"

#include <functional>

namespace platform {

// take_session_signals (system_entry.h) takes SIGTERM, SIGHUP and SIGINT from
// the program's start on. Once watched, each of them calls ended from the event loop (the
// main one or a modal box's), in order with the other events, and the
// normal shutdown follows; where that has not ended the process half a
// second after the signal (the loop is blocked), it ends at once.
void watch_session_signals(EventLoop& loop, std::function<void()> ended);

}
