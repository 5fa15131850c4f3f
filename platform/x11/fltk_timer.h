// SPDX-License-Identifier: MIT
// The toolkit's timer.
#pragma once

#include "../window_system.h"

#include <chrono>
#include <functional>

namespace platform {

// A repeating timer on FLTK's timeouts. A tick that comes late is not made
// up: the next one is due at the next whole interval after it, so at most
// one tick is ever pending.
class FltkTimer final : public TimerPeer {
public:
    FltkTimer(unsigned interval_ms, std::function<void()> tick);
    ~FltkTimer() override;
    FltkTimer(const FltkTimer&) = delete;
    FltkTimer& operator=(const FltkTimer&) = delete;

private:
    using Clock = std::chrono::steady_clock;
    static void on_timeout(void* data);

    Clock::duration m_interval;
    std::function<void()> m_tick;
    Clock::time_point m_due;
};

}
