// SPDX-License-Identifier: MIT
// A look at what the window manager may not have done yet, taken again and
// again on the event loop: less often the longer the answer is not there,
// never more than once at a time, until the look says it is settled.
#pragma once

#include "event_loop.h"

#include <functional>

namespace platform {

class Recheck {
public:
    // What a look says comes next: no more looks, another after the same
    // interval, or another after twice as long (at most LONGEST_SECONDS).
    enum class Then { Settled, Again, Later };
    static constexpr double LONGEST_SECONDS = 1.6;

    // The look is told how many looks came before it since the start.
    Recheck(EventLoop& loop, std::function<Then(int looks_before)> look);
    ~Recheck() { stop(); }
    Recheck(const Recheck&) = delete;
    Recheck& operator=(const Recheck&) = delete;

    // The first look after the interval given, unless looks are under way.
    void start(double first_seconds);
    void stop();
    bool running() const { return m_pending != 0; }

private:
    void due();
    void schedule();

    EventLoop& m_loop;
    std::function<Then(int)> m_look;
    EventLoop::TimerId m_pending = 0;
    double m_seconds = 0;
    int m_looks = 0;
};

}
