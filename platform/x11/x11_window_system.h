// SPDX-License-Identifier: MIT
// The window system of the program: FLTK (1.3 or 1.4) over an X display. It
// connects and wires the rooms beside it: the toolkit's timer, the form
// windows, the message boxes, the window manager, the other clients' events,
// the X errors and the pictures the server holds.
#pragma once

#include "../window_system.h"

#include <string>

namespace platform {

class X11WindowSystem final : public WindowSystem {
public:
    // Connects to the X display at the first call that needs it, and ends
    // the program with a message naming the display when it cannot.
    explicit X11WindowSystem(std::string application_title);
    ~X11WindowSystem() override;

    int screen_pixels_per_inch() override;
    std::unique_ptr<WindowPeer> create_window(WindowEvents& events, const WindowSettings& settings) override;
    std::unique_ptr<TimerPeer> start_timer(unsigned interval_ms, std::function<void()> tick) override;
    std::unique_ptr<NativePicture> upload_picture(const bmp::Picture& picture) override;
    void show_message_box(const std::string& caption, const std::string& text) override;
    void wait_and_dispatch() override;
    void report_session_end(std::function<void()> ended) override;

private:
    // Opens the toolkit's connection (fl_display) and sets everything on
    // it up, once.
    void connect();
    void end_session();

    bool m_connected = false;
    bool m_session_ending = false;
    std::function<void()> m_session_ended;
    std::string m_application_title;
};

}
