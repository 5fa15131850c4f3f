// SPDX-License-Identifier: MIT
// What differs between the toolkit's two series, 1.3 and 1.4, each behind
// one call; the rest of the room is the same for both.
#pragma once

#include <X11/Xlib.h>

namespace platform {

// Opens the toolkit on the program's X connection: on X11 whatever the
// desktop session is, at the program's own scale.
void open_toolkit_on(Display* display);

}
