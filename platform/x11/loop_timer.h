// SPDX-License-Identifier: MIT
// The window system's repeating timer, on the event loop.
#pragma once

#include "../window_system.h"
#include "event_loop.h"

#include <functional>

namespace platform {

// A tick that comes late is not made up: the next one is due at the next
// whole interval after it, so at most one tick is ever pending.
class LoopTimer final : public TimerPeer {
public:
    // The first tick is due one interval after started.
    LoopTimer(EventLoop& loop, EventLoop::Clock::time_point started, unsigned interval_ms, std::function<void()> tick);
    ~LoopTimer() override;
    LoopTimer(const LoopTimer&) = delete;
    LoopTimer& operator=(const LoopTimer&) = delete;

private:
    void on_due();

    EventLoop& m_loop;
    EventLoop::Clock::duration m_interval;
    std::function<void()> m_tick;
    EventLoop::Clock::time_point m_due;
    EventLoop::TimerId m_pending = 0;
};

}
