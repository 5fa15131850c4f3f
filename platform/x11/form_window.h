// SPDX-License-Identifier: MIT
// The form's window on the X server: its pointer input, drawing and title.
#pragma once

#include "../window_system.h"
#include "double_clicks.h"
#include "event_loop.h"
#include "x11_connection.h"
#include "frame_keeper.h"

#include <string>
#include <vector>

namespace platform {

// The system window of a form, with a fixed dialog frame. The server
// paints its background colour wherever it shows anew; everything else is
// drawn straight onto it between repaints. It turns the server's pointer
// events into the form's and carries its title.
class FormWindow final : public WindowPeer, public XEventTarget {
public:
    // Joins forms while it lives.
    FormWindow(const X11Connection& connection, EventLoop& loop, std::vector<FormWindow*>& forms, WindowEvents& events,
        const WindowSettings& settings);
    ~FormWindow() override;
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    // Where the main window's client area is on the screen, for boxes
    // centred on it; false until it has been shown.
    bool shown_area(XRectangle& area) const;
    Window window() const { return m_window; }

    void set_title(const std::string& title) override;
    void show() override;
    bool obtain_surface() override;
    void release_surface() override { }
    void copy_picture(const NativePicture& picture, int source_x, int source_y, int width, int height, int x,
        int y) override;
    void release_pointer_capture() override;

    void handle_event(const XEvent& event) override;
    void batch_handled() override { m_frame.batch_handled(); }
    void destroyed_from_outside() override;

private:
    void deliver_pointer(const XEvent& event);

    const X11Connection& m_x;
    EventLoop& m_loop;
    std::vector<FormWindow*>& m_forms;
    WindowEvents& m_events;
    const int m_width, m_height;
    Window m_window = None;
    GC m_gc = nullptr;
    FrameKeeper m_frame;
    DoubleClicks m_double_clicks;
};

}
