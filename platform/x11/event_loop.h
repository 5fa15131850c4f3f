// SPDX-License-Identifier: MIT
// The room's one event loop: it waits in poll on the X connection, the
// files it is told of and the next timer, and hands each X event to the
// window it names.
#pragma once

#include <X11/Xlib.h>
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

// Where the loop's events come from: the X connection, or a test's own.
class EventSource {
public:
    // The file that is readable when more has come.
    virtual int fd() const = 0;
    // Reads what has come, without waiting; the events then queued.
    virtual int read_queued() = 0;
    // The events queued and not yet taken.
    virtual int queued() const = 0;
    virtual XEvent next() = 0;
    // Sends what has been asked of the server.
    virtual void flush() = 0;

protected:
    ~EventSource() = default;
};

// The X connection's events, as Xlib queues them.
class XConnectionEvents final : public EventSource {
public:
    explicit XConnectionEvents(Display* display)
        : m_display(display)
    {
    }
    int fd() const override { return ConnectionNumber(m_display); }
    int read_queued() override { return XEventsQueued(m_display, QueuedAfterReading); }
    int queued() const override { return XQLength(m_display); }
    XEvent next() override
    {
        XEvent event;
        XNextEvent(m_display, &event);
        return event;
    }
    void flush() override { XFlush(m_display); }

private:
    Display* m_display;
};

class EventLoop {
public:
    using Clock = std::chrono::steady_clock;
    using TimerId = std::uint64_t;

    explicit EventLoop(EventSource& source);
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
    // The room's own end of a batch, called after the windows have been
    // told that it is handled, and whenever the loop looks for events and
    // none has come.
    void on_batch_end(std::function<void()> callback) { m_batch_end = std::move(callback); }
    // Told of each window that another client destroyed, with the serial
    // of the event that said so.
    void on_outside_destruction(std::function<void(Window, unsigned long)> callback);

    // Handles the next thing to do: the next event of the batch being
    // handled; else, once a batch has ended, a watched file that can be
    // read or a timer that fell due meanwhile; else a new batch of the
    // events that have come; else a due timer, or waits for any of them.
    // A batch is what had come when it began, so another client that
    // sends events without end keeps no signal, tick or close back.
    void wait_and_dispatch();

private:
    void dispatch_next();
    void end_batch();
    void dispatch(const XEvent& event);
    bool run_due_timer();
    bool serve_files(int timeout_ms, bool with_source);
    void wait();

    EventSource& m_source;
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
    std::function<void()> m_batch_end;
    // The events of the batch not yet handled, and whether the last thing
    // handled ended a batch.
    int m_batch_left = 0;
    bool m_batch_ended = false;
    std::function<void(Window, unsigned long)> m_outside_destruction;
};

}
