// SPDX-License-Identifier: MIT
#include "x11_window_system.h"

#include "display_connection.h"
#include "fltk_series.h"
#include "fltk_timer.h"
#include "form_window.h"
#include "message_boxes.h"
#include "outside_events.h"
#include "server_picture.h"
#include "session_signals.h"
#include "window_manager.h"
#include "x11_entry.h"
#include "x_errors.h"

#include <FL/Fl.H>
#include <FL/platform.H>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace platform {

std::unique_ptr<WindowSystem> open_x11_window_system(const std::string& application_title)
{
    return std::make_unique<X11WindowSystem>(application_title);
}

X11WindowSystem::X11WindowSystem(std::string application_title)
    : m_application_title(std::move(application_title))
{
}

X11WindowSystem::~X11WindowSystem() = default;

// Connecting takes a while; the timer, which needs no display, starts
// before, so that the first tick comes one interval after start.
void X11WindowSystem::connect()
{
    if (m_connected)
        return;
    const char* title = m_application_title.c_str();
    Display* display = open_display_or_exit(m_application_title);
    m_connected = true;
    open_toolkit_on(display);
    // After the toolkit, which may set handlers of its own as it opens.
    install_x_error_handler(m_application_title);
    prepare_message_boxes();
    watch_outside_events();
    if (fl_visual->c_class == DirectColor)
        fl_colormap = linear_colormap(display, fl_visual);
    if (!shows_direct_pixels(fl_visual))
        std::fprintf(stderr, "%s: the screen has no TrueColor or DirectColor visual; the tiles cannot be shown\n", title);
}

int X11WindowSystem::screen_pixels_per_inch()
{
    connect();
    if (std::optional<int> desktop = desktop_pixels_per_inch(fl_display))
        return *desktop;
    int height_mm = DisplayHeightMM(fl_display, fl_screen);
    // A screen that reports no physical size is taken at the size the
    // window is designed for.
    if (height_mm <= 0)
        return DESIGN_PIXELS_PER_INCH;
    return static_cast<int>(std::lround(DisplayHeight(fl_display, fl_screen) * 25.4 / height_mm));
}

std::unique_ptr<WindowPeer> X11WindowSystem::create_window(WindowEvents& events, const WindowSettings& settings)
{
    connect();
    return std::make_unique<FormWindow>(events, settings);
}

std::unique_ptr<TimerPeer> X11WindowSystem::start_timer(unsigned interval_ms, std::function<void()> tick)
{
    return std::make_unique<FltkTimer>(interval_ms, std::move(tick));
}

std::unique_ptr<NativePicture> X11WindowSystem::upload_picture(const bmp::Picture& picture)
{
    connect();
    return upload_server_picture(fl_display, picture);
}

void X11WindowSystem::show_message_box(const std::string& caption, const std::string& text)
{
    connect();
    if (!m_session_ending)
        platform::show_message_box(caption, text);
}

void X11WindowSystem::report_session_end(std::function<void()> ended)
{
    m_session_ended = std::move(ended);
    watch_session_signals([this] { end_session(); });
}

void X11WindowSystem::end_session()
{
    m_session_ending = true;
    if (m_session_ended)
        m_session_ended();
    // An open box closes, so that its loop returns and the program ends.
    close_message_boxes();
}

void X11WindowSystem::wait_and_dispatch()
{
    connect();
    Fl::wait(1e20);
}

}
