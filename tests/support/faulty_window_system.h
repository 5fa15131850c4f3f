// SPDX-License-Identifier: MIT
// A window system that passes everything to another one except the faults
// a test asks for: no timer to be had, or a number of drawing surfaces that
// cannot be obtained.
#pragma once

#include "window_system.h"

#include <memory>

namespace testing_support {

// Puts a forwarding layer over a real window system so that chosen calls fail while the rest reach
// the real object. FaultyWindowSystem owns the one Faults record, and each FaultyWindow it creates
// refers to that same record, so a surface failure used up by one window is used up for its
// siblings too. An injected fault is reported as a plain result, null for a timer or false for a
// surface, and the real object is not called for it.
struct Faults {
    bool timer_start_fails = false;
    int surface_failures = 0; // the next this many surface requests fail
};

class FaultyWindow final : public platform::WindowPeer {
public:
    FaultyWindow(std::unique_ptr<platform::WindowPeer> real, Faults& faults)
        : m_real(std::move(real))
        , m_faults(faults)
    {
    }
    void set_title(const std::string& title) override { m_real->set_title(title); }
    void show() override { m_real->show(); }
    bool obtain_surface() override
    {
        // With surface_failures at 1, the first request lowers it to 0 and returns false; the
        // second goes to the real window.
        if (m_faults.surface_failures > 0) {
            --m_faults.surface_failures;
            return false;
        }
        return m_real->obtain_surface();
    }
    void release_surface() override { m_real->release_surface(); }
    void copy_picture(const platform::NativePicture& picture, int source_x, int source_y, int width, int height, int x,
        int y) override
    {
        m_real->copy_picture(picture, source_x, source_y, width, height, x, y);
    }
    void release_pointer_capture() override { m_real->release_pointer_capture(); }

private:
    std::unique_ptr<platform::WindowPeer> m_real;
    // Refers to a member of the FaultyWindowSystem that made this window, so that system must
    // outlive the window.
    Faults& m_faults;
};

class FaultyWindowSystem final : public platform::WindowSystem {
public:
    FaultyWindowSystem(std::unique_ptr<platform::WindowSystem> real, Faults faults)
        : m_real(std::move(real))
        , m_faults(faults)
    {
    }
    int screen_pixels_per_inch() override { return m_real->screen_pixels_per_inch(); }
    std::unique_ptr<platform::WindowPeer> create_window(platform::WindowEvents& events,
        const platform::WindowSettings& settings) override
    {
        return std::make_unique<FaultyWindow>(m_real->create_window(events, settings), m_faults);
    }
    std::unique_ptr<platform::TimerPeer> start_timer(unsigned interval_ms, std::function<void()> tick) override
    {
        // Unlike the surface count, this flag is not used up: each start fails until the flag is
        // cleared, and tick is dropped without being run.
        if (m_faults.timer_start_fails)
            return nullptr;
        return m_real->start_timer(interval_ms, std::move(tick));
    }
    std::unique_ptr<platform::NativePicture> upload_picture(const bmp::Picture& picture) override
    {
        return m_real->upload_picture(picture);
    }
    void show_message_box(const std::string& caption, const std::string& text) override
    {
        m_real->show_message_box(caption, text);
    }
    void wait_and_dispatch() override { m_real->wait_and_dispatch(); }
    void report_session_end(std::function<void()> ended) override { m_real->report_session_end(std::move(ended)); }

    // Gives the live record, not a copy, so a change made here also reaches windows that are
    // already open.
    Faults& faults() { return m_faults; }

private:
    std::unique_ptr<platform::WindowSystem> m_real;
    Faults m_faults;
};

}
