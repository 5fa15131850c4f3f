// SPDX-License-Identifier: MIT
#include "loop_timer.h"

namespace platform {

LoopTimer::LoopTimer(
    EventLoop& loop, EventLoop::Clock::time_point started, unsigned interval_ms, std::function<void()> tick)
    : m_loop(loop)
    , m_interval(std::chrono::milliseconds(interval_ms))
    , m_tick(std::move(tick))
    , m_due(started + m_interval)
{
    m_pending = m_loop.call_at(m_due, [this] { on_due(); });
}

LoopTimer::~LoopTimer() { m_loop.cancel(m_pending); }

void LoopTimer::on_due()
{
    EventLoop::Clock::time_point now = EventLoop::Clock::now();
    m_due += m_interval;
    if (m_due <= now)
        m_due += ((now - m_due) / m_interval + 1) * m_interval;
    m_pending = m_loop.call_at(m_due, [this] { on_due(); });
    // The tick may open an error box that runs ticks of its own; the next
    // one is already set.
    m_tick();
}

}
