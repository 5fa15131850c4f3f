// SPDX-License-Identifier: MIT
// The program's answer to X protocol errors: none ends it. An error that
// arrives while a check is open belongs to that check, and one that arrives
// while a mute is open is dropped; any other waits until the events read
// before it have been handled, and is then dropped if a window destroyed by
// another client was expected to cause it, or else reported on standard
// error: the first of a kind, and the 10th, 100th … with their count. A
// lost connection ends the program at once with one line on standard error.
#pragma once

#include <X11/Xlib.h>
#include <string>

namespace platform {

// Replaces Xlib's default handlers, which end the process on any error and
// print several lines when the connection is lost.
void install_x_error_handler(const std::string& application_title);

// Collects the errors of the requests made while it lives, for a caller
// that must turn them into a failure of its own. Neither checks nor mutes
// nest.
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

// Drops the errors of the requests made while it lives, for requests whose
// failure is known to be no news: a check whose answer is never asked.
class XErrorMute {
public:
    explicit XErrorMute(Display* display)
        : m_dropped(display)
    {
    }

private:
    XErrorCheck m_dropped;
};

}
