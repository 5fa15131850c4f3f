// SPDX-License-Identifier: MIT
// The signals with which a desktop session ends its programs.
#pragma once

#include <functional>

namespace platform {

// SIGTERM, SIGHUP and SIGINT never kill the process: from its start, each
// ends it with exit code 0. Once watched, each calls ended from FLTK's event
// loop (the main one or a modal box's), in order with the other events, and
// the normal shutdown follows; where that has not ended the process half a
// second after the signal (the loop is blocked), it ends at once.
void watch_session_signals(std::function<void()> ended);

}
