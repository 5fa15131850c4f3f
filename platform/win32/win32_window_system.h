// SPDX-License-Identifier: MIT
// The window system of the program on Windows: the Win32 API. It wires the
// rooms beside it: the application's window (taskbar entry, timers,
// session), the form windows, the message boxes and the pictures.
#pragma once

#include "../window_system.h"
#include "application_window.h"
#include "message_boxes.h"

#include <string>

namespace platform {

class Win32WindowSystem final : public WindowSystem {
public:
    explicit Win32WindowSystem(const std::string& application_title);

    int screen_pixels_per_inch() override;
    std::unique_ptr<WindowPeer> create_window(WindowEvents& events, const WindowSettings& settings) override;
    std::unique_ptr<TimerPeer> start_timer(unsigned interval_ms, std::function<void()> tick) override;
    std::unique_ptr<NativePicture> upload_picture(const bmp::Picture& picture) override;
    void show_message_box(const std::string& caption, const std::string& text) override;
    void wait_and_dispatch() override;
    void report_session_end(std::function<void()> ended) override;

private:
    void end_session();

    ApplicationWindow m_application;
    MessageBoxes m_boxes;
    std::function<void()> m_session_ended;
};

}
