// SPDX-License-Identifier: MIT
// The program's answer to X protocol errors: none ends it. An error that
// arrives while a check is open belongs to that check, and one that arrives
// while a mute is open is dropped; any other waits until the batch of
// events being handled has been, and is then dropped if the filter calls it
// no news, or else reported on standard error: the first of a kind, and
// the 10th, 100th … with their count. A lost connection ends the program at
// once with one line on standard error.
#pragma once

#include "x11_connection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace platform {

class XErrors {
public:
    // Replaces Xlib's default handlers, which end the process on any error
    // and print several lines when the connection is lost; one at a time.
    explicit XErrors(const X11Connection& connection);
    ~XErrors();
    XErrors(const XErrors&) = delete;
    XErrors& operator=(const XErrors&) = delete;

    // Asked of each error before it is reported: true drops it.
    void set_filter(std::function<bool(const XErrorEvent&)> no_news) { m_no_news = std::move(no_news); }
    // Reports the errors that came while a batch of events was handled.
    void report_pending();

private:
    friend class XErrorCheck;
    static int on_x_error(Display* display, XErrorEvent* error);
    void report(const XErrorEvent& error);

    const X11Connection& m_connection;
    std::function<bool(const XErrorEvent&)> m_no_news;
    // Where the errors of the open check (or mute) go; none is open when null.
    int* m_collector = nullptr;
    // Errors wait here until the batch of events has been handled: the
    // event that explains an error comes before it, but may not have been
    // handled yet when the error is read.
    std::vector<XErrorEvent> m_pending;
    // How often each kind of error (its code and the request that failed)
    // has come. There are at most 256 × 256 × 256 kinds.
    std::map<std::tuple<int, int, int>, std::uint64_t> m_seen;
};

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
