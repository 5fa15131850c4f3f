// SPDX-License-Identifier: MIT
#include "recheck.h"

#include <algorithm>
#include <chrono>

namespace platform {

// Runs the look from a timer on the event loop, with m_pending holding that timer's id and zero
// meaning none is due.
Recheck::Recheck(EventLoop& loop, std::function<Then(int)> look)
    : m_loop(loop)
    , m_look(std::move(look))
{
}

void Recheck::start(double first_seconds)
{
    if (running())
        return;
    m_seconds = first_seconds;
    m_looks = 0;
    schedule();
}

void Recheck::stop()
{
    m_loop.cancel(m_pending);
    m_pending = 0;
}

void Recheck::schedule()
{
    auto after = std::chrono::duration_cast<EventLoop::Clock::duration>(std::chrono::duration<double>(m_seconds));
    m_pending = m_loop.call_at(EventLoop::Clock::now() + after, [this] { due(); });
}

void Recheck::due()
{
    // This timer has fired, so a settled look leaves running() false.
    m_pending = 0;
    switch (m_look(m_looks++)) {
    case Then::Settled:
        return;
    case Then::Later:
        // Starting at 0.5, the waits go 0.5, 1.0, 1.6, 1.6.
        m_seconds = std::min(2 * m_seconds, LONGEST_SECONDS);
        [[fallthrough]];
    case Then::Again:
        schedule();
        break;
    }
}

}
