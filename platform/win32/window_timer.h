// SPDX-License-Identifier: MIT
#pragma once

#include "../window_system.h"
#include "application_window.h"

namespace platform {

// A system timer of the application's window. The system posts its tick
// only when nothing else waits, and never more than one: missed ticks are
// not made up.
class WindowTimer final : public TimerPeer {
public:
    WindowTimer(ApplicationWindow& application, UINT_PTR id)
        : m_application(application)
        , m_id(id)
    {
    }
    ~WindowTimer() override { m_application.stop_timer(m_id); }
    WindowTimer(const WindowTimer&) = delete;
    WindowTimer& operator=(const WindowTimer&) = delete;

private:
    ApplicationWindow& m_application;
    UINT_PTR m_id;
};

}
