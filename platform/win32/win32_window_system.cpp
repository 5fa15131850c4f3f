// SPDX-License-Identifier: MIT
#include "win32_window_system.h"

#include "../system_entry.h"
#include "dib_picture.h"
#include "form_window.h"
#include "window_timer.h"

namespace platform {

std::unique_ptr<WindowSystem> open_system_window_system(const std::string& application_title)
{
    return std::make_unique<Win32WindowSystem>(application_title);
}

// Windows ends a session with window messages, which the application's
// window takes.
bool take_session_signals() { return true; }

Win32WindowSystem::Win32WindowSystem(const std::string& application_title)
    : m_application(application_title)
{
    m_application.on_session_end([this] { end_session(); });
}

// The program declares itself aware of the resolution (its manifest), so
// the system tells the real one.
int Win32WindowSystem::screen_pixels_per_inch()
{
    HDC screen = GetDC(nullptr);
    int pixels_per_inch = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return pixels_per_inch > 0 ? pixels_per_inch : DESIGN_PIXELS_PER_INCH;
}

std::unique_ptr<WindowPeer> Win32WindowSystem::create_window(WindowEvents& events, const WindowSettings& settings)
{
    return std::make_unique<FormWindow>(m_application, events, settings);
}

std::unique_ptr<TimerPeer> Win32WindowSystem::start_timer(unsigned interval_ms, std::function<void()> tick)
{
    UINT_PTR id = m_application.start_timer(interval_ms, std::move(tick));
    if (id == 0)
        return nullptr;
    return std::make_unique<WindowTimer>(m_application, id);
}

std::unique_ptr<NativePicture> Win32WindowSystem::upload_picture(const bmp::Picture& picture)
{
    return make_dib_picture(picture);
}

void Win32WindowSystem::show_message_box(const std::string& caption, const std::string& text)
{
    m_boxes.show(caption, text);
}

void Win32WindowSystem::report_session_end(std::function<void()> ended) { m_session_ended = std::move(ended); }

void Win32WindowSystem::end_session()
{
    if (m_session_ended)
        m_session_ended();
    // An open box closes, so that its loop returns and the program ends.
    m_boxes.close_all();
}

void Win32WindowSystem::wait_and_dispatch()
{
    MSG message {};
    BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // A quit request, or a queue that can no longer be read, ends the
    // program as the session's end does.
    if (got <= 0) {
        end_session();
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}
