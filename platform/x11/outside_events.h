// SPDX-License-Identifier: MIT
// What other clients do to the program's windows: the window manager
// changes their properties, and any client may destroy one (xdotool
// windowclose does).
#pragma once

#include <X11/Xlib.h>

namespace platform {

// From now on the toolkit's system events are looked at first: property
// changes go to the form window, and a window destroyed by another client
// is taken as closed if it is a form's and as dismissed if it is a box.
void watch_outside_events();

// Whether an X error is one that a window destroyed by another client was
// expected to cause, and so no news. Asked once the events read before the
// error have been handled.
bool caused_by_outside_destruction(const XErrorEvent& error);

// Drops the windows destroyed from outside that no request in flight can
// name any more, once the errors read so far have been asked about.
void forget_settled_windows();

}
