// SPDX-License-Identifier: MIT
// The room's one event loop: it waits in poll on the X connection, the
// files it is told of and the next timer, and hands each X event to the
// window it names.
#pragma once

#include "x11_connection.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace platform {

// One of the program's windows, as the loop sees it.
class XEventTarget {
public:
    virtual void handle_event(const XEvent& event) = 0;
    // Another client destroyed the window; the loop has let go of it.
    virtual void destroyed_from_outside() = 0;
    // A modal box: while one is open, the other windows take no input.
    virtual bool is_modal() const { return false; }

protected:
    ~XEventTarget() = default;
};

class EventLoop {
public:
    using Clock = std::chrono::steady_clock;
    using TimerId = std::uint64_t;

    explicit EventLoop(X11Connection& connection);
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // A window's events go to its target while it is added; the program
    // removes a window before it destroys it.
    void add_window(Window window, XEventTarget& target);
    void remove_window(Window window);
    XEventTarget* target_of(Window window) const;

    // Calls back once at the time given, from the loop.
    TimerId call_at(Clock::time_point when, std::function<void()> callback);
    void cancel(TimerId timer);

    // Calls back from the loop whenever the file can be read.
    void watch_readable(int fd, std::function<void()> callback);
    // Called whenever the loop is about to wait: every event read so far
    // has been handled then.
    void before_waiting(std::function<void()> callback);
    // Told of each window that another client destroyed, with the serial
    // of the event that said so.
    void on_outside_destruction(std::function<void(Window, unsigned long)> callback);

    // Handles the next thing to do: a queued X event first, then a timer
    // that is due, else waits for either. A due timer never goes before an
    // event that is waiting.
    void wait_and_dispatch();

private:
    void dispatch(const XEvent& event);
    bool run_due_timer();
    void wait();

    X11Connection& m_connection;
    std::map<Window, XEventTarget*> m_targets;
    struct Timer {
        Clock::time_point when;
        TimerId id;
        std::function<void()> callback;
    };
    std::vector<Timer> m_timers;
    std::vector<Timer>::iterator earliest_timer();
    TimerId m_next_timer = 1;
    struct Readable {
        int fd;
        std::function<void()> callback;
    };
    std::vector<Readable> m_readable;
    std::vector<std::function<void()>> m_before_waiting;
    std::function<void(Window, unsigned long)> m_outside_destruction;
};

}
