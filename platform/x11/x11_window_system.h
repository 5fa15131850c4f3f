// SPDX-License-Identifier: MIT
// The window system of the program: Xlib over an X display, and Pango in a
// module of its own for the boxes' text. It connects and wires the rooms
// beside it: the event loop and its timer, the form windows, the message
// boxes, the window manager, the windows other clients destroy, the X
// errors and the pictures the server holds.
#pragma once

#include "../window_system.h"

#include <memory>
#include <string>

namespace platform {

class X11WindowSystem final : public WindowSystem {
public:
    // Connects to the X display, or ends the program with a message naming
    // the display when it cannot.
    explicit X11WindowSystem(const std::string& application_title);
    ~X11WindowSystem() override;

    int screen_pixels_per_inch() override;
    std::unique_ptr<WindowPeer> create_window(WindowEvents& events, const WindowSettings& settings) override;
    std::unique_ptr<TimerPeer> start_timer(unsigned interval_ms, std::function<void()> tick) override;
    std::unique_ptr<NativePicture> upload_picture(const bmp::Picture& picture) override;
    void show_message_box(const std::string& caption, const std::string& text) override;
    void wait_and_dispatch() override;
    void report_session_end(std::function<void()> ended) override;

private:
    // The session ended the program: an open box closes, so that its loop
    // returns and the program ends.
    void end_session();

    // Everything the room holds once connected, made at once.
    struct Connected;
    std::unique_ptr<Connected> m_connected;
    std::function<void()> m_session_ended;
};

}
