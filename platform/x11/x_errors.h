// SPDX-License-Identifier: MIT
// The program's answer to X protocol errors: none ends it. An error that
// arrives while a check is open belongs to that check; one about a window
// destroyed by another client is expected and dropped; any other is
// reported on standard error. A lost connection ends the program at once
// with one line on standard error.
#pragma once

#include <X11/Xlib.h>
#include <string>

namespace platform {

// Replaces Xlib's default handlers, which end the process on any error and
// print several lines when the connection is lost.
void install_x_error_handler(const std::string& application_title);

// Another client destroyed a window of ours; the server said so after the
// request numbered destroyed_at. The requests that still name the window
// fail, and so does whatever the program asked between the destruction and
// hearing of it (drawing the window, say): their errors are no news.
void forget_window(Display* display, Window window, unsigned long destroyed_at);

// Collects the errors of the requests made while it lives, for a caller
// that must turn them into a failure of its own. Checks do not nest.
class XErrorCheck {
public:
    explicit XErrorCheck(Display* display);
    ~XErrorCheck();
    XErrorCheck(const XErrorCheck&) = delete;
    XErrorCheck& operator=(const XErrorCheck&) = delete;

    // Waits until the server has handled every request so far; the code of
    // the first error among them, or Success.
    int first_error();

private:
    Display* m_display;
    int m_first_error = Success;
};

}
