// SPDX-License-Identifier: MIT
// The program's answer to X protocol errors: none ends it. An error that
// arrives while a check is open belongs to that check; any other is
// reported on standard error.
#pragma once

#include <X11/Xlib.h>
#include <string>

namespace platform {

// Replaces Xlib's default handler, which ends the process on any error.
void install_x_error_handler(const std::string& application_title);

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
