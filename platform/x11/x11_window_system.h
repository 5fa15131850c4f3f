// SPDX-License-Identifier: MIT
// The window system of the program: FLTK 1.3 over an X display.
#pragma once

#include "../window_system.h"

#include <X11/Xlib.h>
#include <string>

namespace platform {

class X11WindowSystem final : public WindowSystem {
public:
    // Connects to the X display at its first use, and ends the program with
    // a message naming the display when it cannot.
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
    Display* display();
    void end_session();

    bool m_session_ending = false;
    std::function<void()> m_session_ended;
    std::string m_application_title;
    Display* m_display = nullptr;
};


}
