// SPDX-License-Identifier: MIT
#include "event_loop.h"

#include <algorithm>
#include <utility>
#include <poll.h>

namespace platform {

namespace {

bool is_input(const XEvent& event)
{
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
    case KeyPress:
    case KeyRelease:
    case ClientMessage:
        return true;
    default:
        return false;
    }
}

// Another client can send any event with XSendEvent. Those that tell of a
// window's life and place say nothing true, and pointer and key input sent
// so is no user's: both are ignored, as terminals ignore sent input. (A
// window manager's ConfigureNotify is sent so by the rules, and is checked
// against the server where it counts; a ClientMessage is always sent.)
bool is_forged(const XEvent& event)
{
    if (!event.xany.send_event)
        return false;
    switch (event.type) {
    case DestroyNotify:
    case UnmapNotify:
    case MapNotify:
    case ReparentNotify:
    case GravityNotify:
    case CirculateNotify:
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
    case KeyPress:
    case KeyRelease:
        return true;
    default:
        return false;
    }
}

}

EventLoop::EventLoop(EventSource& source)
    : m_source(source)
{
}

void EventLoop::add_window(Window window, XEventTarget& target) { m_targets[window] = &target; }

void EventLoop::remove_window(Window window) { m_targets.erase(window); }

XEventTarget* EventLoop::target_of(Window window) const
{
    auto found = m_targets.find(window);
    return found == m_targets.end() ? nullptr : found->second;
}

EventLoop::TimerId EventLoop::call_at(Clock::time_point when, std::function<void()> callback)
{
    TimerId id = m_next_timer++;
    m_timers.push_back({ when, id, std::move(callback) });
    return id;
}

void EventLoop::cancel(TimerId timer)
{
    std::erase_if(m_timers, [&](const Timer& t) { return t.id == timer; });
}

void EventLoop::watch_readable(int fd, std::function<void()> callback)
{
    m_readable.push_back({ fd, std::move(callback) });
}

void EventLoop::on_outside_destruction(std::function<void(Window, unsigned long)> callback)
{
    m_outside_destruction = std::move(callback);
}

void EventLoop::wait_and_dispatch()
{
    if (m_batch_left > 0) {
        dispatch_next();
        return;
    }
    // Between two batches, what the files and the clock have waits for the
    // events that were waiting and no more.
    if (std::exchange(m_batch_ended, false) && (serve_files(0, false) || run_due_timer()))
        return;
    m_batch_left = m_source.read_queued();
    if (m_batch_left > 0) {
        dispatch_next();
        return;
    }
    // What came without events (errors) is looked at before the wait.
    end_batch();
    m_batch_ended = false;
    if (!run_due_timer())
        wait();
}

void EventLoop::dispatch_next()
{
    // A look for an event of one kind may have taken the rest of the batch.
    if (m_source.queued() == 0) {
        m_batch_left = 0;
        end_batch();
        return;
    }
    XEvent event = m_source.next();
    --m_batch_left;
    // The handler may open a box that runs this loop again, and ends the
    // batch there.
    dispatch(event);
    if (m_batch_left == 0 && !m_batch_ended)
        end_batch();
}

// The end of a batch: the windows act on what it said, then the room
// does its own part, and what was asked goes to the server.
void EventLoop::end_batch()
{
    m_batch_ended = true;
    // Windows may come and go as they are told.
    std::vector<Window> windows;
    windows.reserve(m_targets.size());
    for (const auto& [window, target] : m_targets)
        windows.push_back(window);
    for (Window window : windows) {
        if (XEventTarget* target = target_of(window))
            target->batch_handled();
    }
    if (m_batch_end)
        m_batch_end();
    m_source.flush();
}

// The program destroys its own windows only after it has removed them, so
// the DestroyNotify of a window still here comes from another client's
// request.
void EventLoop::dispatch(const XEvent& event)
{
    XEventTarget* target = target_of(event.xany.window);
    if (!target || is_forged(event))
        return;
    if (event.type == DestroyNotify && event.xdestroywindow.window == event.xany.window) {
        remove_window(event.xany.window);
        if (m_outside_destruction)
            m_outside_destruction(event.xany.window, event.xany.serial);
        target->destroyed_from_outside();
        return;
    }
    // A modal box keeps input from every other window.
    if (is_input(event) && !target->is_modal()
        && std::any_of(m_targets.begin(), m_targets.end(), [](const auto& t) { return t.second->is_modal(); }))
        return;
    target->handle_event(event);
}

std::vector<EventLoop::Timer>::iterator EventLoop::earliest_timer()
{
    return std::min_element(
        m_timers.begin(), m_timers.end(), [](const Timer& a, const Timer& b) { return a.when < b.when; });
}

bool EventLoop::run_due_timer()
{
    auto earliest = earliest_timer();
    if (earliest == m_timers.end() || earliest->when > Clock::now())
        return false;
    std::function<void()> callback = std::move(earliest->callback);
    m_timers.erase(earliest);
    // The callback may open a box that runs this loop again.
    callback();
    return true;
}

// Polls the watched files, and the event source where asked, for at most
// the time given; calls back each file that can be read. Whether any could.
bool EventLoop::serve_files(int timeout_ms, bool with_source)
{
    std::vector<pollfd> fds;
    if (with_source)
        fds.push_back({ m_source.fd(), POLLIN, 0 });
    // A callback may watch another file: those polled are called from a copy.
    const std::vector<Readable> watched = m_readable;
    for (const Readable& readable : watched)
        fds.push_back({ readable.fd, POLLIN, 0 });
    if (fds.empty() || ::poll(fds.data(), fds.size(), timeout_ms) <= 0)
        return false;
    bool served = false;
    const std::size_t first = with_source ? 1 : 0;
    for (std::size_t i = first; i < fds.size(); ++i) {
        if (fds[i].revents != 0) {
            watched[i - first].callback();
            served = true;
        }
    }
    return served;
}

void EventLoop::wait()
{
    // A round trip in a callback may have queued events already.
    if (m_source.queued() > 0)
        return;
    m_source.flush();
    int timeout = -1;
    auto earliest = earliest_timer();
    if (earliest != m_timers.end()) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(earliest->when - Clock::now());
        timeout = static_cast<int>(std::max<long long>(left.count(), 0));
    }
    serve_files(timeout, true);
}

}
