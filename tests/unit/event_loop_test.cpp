// SPDX-License-Identifier: MIT
// The X11 room's event loop under a source whose events never run out, as
// from other clients that flood the viewer: a watched file that becomes
// readable (the session's signals) and a timer that falls due are still
// served, between two batches.
// GoogleTest before Xlib, whose macros (None, Bool) would rename its names.
#include <gtest/gtest.h>

#include "event_loop.h"

#include <unistd.h>

namespace {

using platform::EventLoop;

constexpr int BATCH = 1000;
constexpr Window WINDOW = 1;

class EndlessSource final : public platform::EventSource {
public:
    int fd() const override { return -1; }
    int read_queued() override { return BATCH; }
    int queued() const override { return BATCH; }
    XEvent next() override
    {
        XEvent event {};
        event.type = PropertyNotify;
        event.xany.window = WINDOW;
        return event;
    }
    void flush() override { }
};

class CountingTarget final : public platform::XEventTarget {
public:
    void handle_event(const XEvent&) override { ++events; }
    void destroyed_from_outside() override { }
    long events = 0;
};

TEST(EventLoopUnderAFlood, ServesWatchedFilesAndDueTimersBetweenBatches)
{
    EndlessSource source;
    EventLoop loop(source);
    CountingTarget target;
    loop.add_window(WINDOW, target);
    int batch_ends = 0;
    loop.on_batch_end([&] { ++batch_ends; });
    int signal_pipe[2];
    ASSERT_EQ(::pipe(signal_pipe), 0);
    bool signal_served = false, timer_served = false;
    loop.watch_readable(signal_pipe[0], [&] {
        char byte;
        signal_served = ::read(signal_pipe[0], &byte, 1) == 1;
    });
    loop.call_at(EventLoop::Clock::now(), [&] { timer_served = true; });
    ASSERT_EQ(::write(signal_pipe[1], "x", 1), 1);
    // Three batches are more than both need; a loop that serves them only
    // when the events run out never does.
    while (target.events < 3 * BATCH && !(signal_served && timer_served))
        loop.wait_and_dispatch();
    EXPECT_TRUE(signal_served) << "after " << target.events << " events";
    EXPECT_TRUE(timer_served) << "after " << target.events << " events";
    EXPECT_GE(batch_ends, 1);
    ::close(signal_pipe[0]);
    ::close(signal_pipe[1]);
}

}
