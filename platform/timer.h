// SPDX-License-Identifier: MIT
// The timer component: calls its OnTimer every Interval milliseconds while
// it is enabled.
#pragma once

#include "classes.h"
#include "window_system.h"

#include <memory>

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* Owner);
    ~TTimer() override;

    void SetInterval(unsigned Interval);
    void SetOnTimer(TNotifyEvent OnTimer);

private:
    // Restarts the timer when it has an interval and a handler;
    // raises EOutOfResources when no timer can be had.
    void update_timer();
    void tick();

    unsigned m_interval = 1000;
    TNotifyEvent m_on_timer;
    std::unique_ptr<platform::TimerPeer> m_peer;
};
