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
    // Takes note of an event; what the events ask that costs a round trip
    // to the server is done once, when their batch has been handled.
    virtual void handle_event(const XEvent& event) = 0;
    // Every event of a batch has been handled.
    virtual void batch_handled() { }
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
    // Called after each batch of events, and whenever the loop looks for
    // events and none has come: every event of the batch has been handled,
    // and the windows have been told so.
    void after_batch(std::function<void()> callback);
    // Told of each window that another client destroyed, with the serial
    // of the event that said so.
    void on_outside_destruction(std::function<void(Window, unsigned long)> callback);

    // Handles the next thing to do: the next event of the batch being
    // handled; else a timer that fell due meanwhile; else a new batch of
    // the events that have come; else a due timer, or waits for either. A
    // batch is what had come when it began, so a due timer waits for the
    // events that were waiting and no more: another client that sends
    // events without end keeps no tick and no close back.
    void wait_and_dispatch();

private:
    void dispatch_next();
    void end_batch();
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
    std::vector<std::function<void()>> m_after_batch;
    // The events of the batch not yet handled, and whether the last thing
    // handled ended a batch.
    int m_batch_left = 0;
    bool m_batch_ended = false;
    std::function<void(Window, unsigned long)> m_outside_destruction;
};

}
