// SPDX-License-Identifier: MIT
#include "fltk_timer.h"

#include <FL/Fl.H>

namespace platform {

namespace {

double seconds(std::chrono::steady_clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

}

FltkTimer::FltkTimer(unsigned interval_ms, std::function<void()> tick)
    : m_interval(std::chrono::milliseconds(interval_ms))
    , m_tick(std::move(tick))
    , m_due(Clock::now() + m_interval)
{
    Fl::add_timeout(seconds(m_interval), on_timeout, this);
}

FltkTimer::~FltkTimer() { Fl::remove_timeout(on_timeout, this); }

void FltkTimer::on_timeout(void* data)
{
    auto* timer = static_cast<FltkTimer*>(data);
    Clock::time_point now = Clock::now();
    timer->m_due += timer->m_interval;
    if (timer->m_due <= now)
        timer->m_due += ((now - timer->m_due) / timer->m_interval + 1) * timer->m_interval;
    Fl::add_timeout(seconds(timer->m_due - now), on_timeout, timer);
    // The tick may open an error box that runs ticks of its own; the next
    // timeout is already set.
    timer->m_tick();
}

}
