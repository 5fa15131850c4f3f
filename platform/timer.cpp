// SPDX-License-Identifier: MIT
#include "timer.h"

#include "running_program.h"
#include "exceptions.h"

// Runs a system timer only while both an interval and a handler are set. A change to either
// replaces it, and its ticks go through the program's dispatch, so a failing handler ends in an
// error box.
TTimer::TTimer(TComponent* Owner)
    : TComponent(Owner)
{
}

// The system timer's callback holds this object, so it must go first.
TTimer::~TTimer() { m_peer.reset(); }

void TTimer::SetInterval(unsigned Interval)
{
    m_interval = Interval;
    update_timer();
}

void TTimer::SetOnTimer(TNotifyEvent OnTimer)
{
    m_on_timer = std::move(OnTimer);
    update_timer();
}

void TTimer::update_timer()
{
    m_peer.reset();
    if (m_interval == 0 || !m_on_timer)
        return;
    m_peer = platform::running().window_system().start_timer(m_interval, [this] { tick(); });
    if (!m_peer)
        throw EOutOfResources("Not enough timers available");
}

void TTimer::tick()
{
    platform::running().dispatch([this] { m_on_timer(this); });
}
