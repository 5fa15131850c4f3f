// SPDX-License-Identifier: MIT
#include "x11_window_system.h"

#include "event_loop.h"
#include "form_window.h"
#include "loop_timer.h"
#include "message_boxes.h"
#include "outside_destruction.h"
#include "server_picture.h"
#include "session_signals.h"
#include "window_manager.h"
#include "x11_connection.h"
#include "../system_entry.h"
#include "x_errors.h"

#include <cmath>

namespace platform {

std::unique_ptr<WindowSystem> open_system_window_system(const std::string& application_title)
{
    return std::make_unique<X11WindowSystem>(application_title);
}

struct X11WindowSystem::Connected {
    explicit Connected(const std::string& title)
        : x(title)
        , events(x.display)
        , loop(events)
        , errors(x)
        , outside(x, loop, errors)
        , boxes(x, loop, [this](XRectangle& area) { return main_window(area); })
    {
        loop.on_batch_end([this] { end_batch(); });
    }
    // After the windows have acted on a batch of events: the errors that
    // came meanwhile are reported where no destruction from outside
    // explains them, then the destructions the server has settled are
    // forgotten.
    void end_batch()
    {
        errors.report_pending();
        outside.forget_settled();
    }
    // The first form's window while it shows.
    Window main_window(XRectangle& area) const
    {
        return !forms.empty() && forms.front()->shown_area(area) ? forms.front()->window() : None;
    }

    X11Connection x;
    XConnectionEvents events;
    EventLoop loop;
    XErrors errors;
    OutsideDestruction outside;
    MessageBoxes boxes;
    std::vector<FormWindow*> forms;
};

X11WindowSystem::X11WindowSystem(const std::string& application_title)
    : m_connected(std::make_unique<Connected>(application_title))
{
    watch_session_signals(m_connected->loop, [this] { end_session(); });
}

X11WindowSystem::~X11WindowSystem() = default;

void X11WindowSystem::end_session()
{
    if (m_session_ended)
        m_session_ended();
    m_connected->boxes.close_all();
}

int X11WindowSystem::screen_pixels_per_inch()
{
    const X11Connection& x = m_connected->x;
    if (std::optional<int> desktop = desktop_pixels_per_inch(x))
        return *desktop;
    int height_mm = DisplayHeightMM(x.display, x.screen);
    // A screen that reports no physical size is taken at the size the
    // window is designed for.
    if (height_mm <= 0)
        return DESIGN_PIXELS_PER_INCH;
    return static_cast<int>(std::lround(DisplayHeight(x.display, x.screen) * 25.4 / height_mm));
}

std::unique_ptr<WindowPeer> X11WindowSystem::create_window(WindowEvents& events, const WindowSettings& settings)
{
    Connected& room = *m_connected;
    return std::make_unique<FormWindow>(room.x, room.loop, room.forms, events, settings);
}

// The timer's interval runs from this call.
std::unique_ptr<TimerPeer> X11WindowSystem::start_timer(unsigned interval_ms, std::function<void()> tick)
{
    EventLoop::Clock::time_point started = EventLoop::Clock::now();
    return std::make_unique<LoopTimer>(m_connected->loop, started, interval_ms, std::move(tick));
}

std::unique_ptr<NativePicture> X11WindowSystem::upload_picture(const bmp::Picture& picture)
{
    return upload_server_picture(m_connected->x, picture);
}

void X11WindowSystem::show_message_box(const std::string& caption, const std::string& text)
{
    m_connected->boxes.show(caption, text);
}

void X11WindowSystem::report_session_end(std::function<void()> ended) { m_session_ended = std::move(ended); }

void X11WindowSystem::wait_and_dispatch() { m_connected->loop.wait_and_dispatch(); }

}
