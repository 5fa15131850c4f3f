// SPDX-License-Identifier: MIT
// One message box's window.
#pragma once

#include "event_loop.h"
#include "message_box_face.h"

namespace platform {

// Ties a box's window to the event loop for as long as the object lives. Its handlers record what
// happened, and whoever runs the loop asks open() after each round to learn whether to stop.
class MessageBox final : public XEventTarget {
public:
    MessageBox(const X11Connection& connection, EventLoop& loop, BoxText& box_text, const std::string& caption,
        const std::string& text, Window owner, const XRectangle& centre_on);
    ~MessageBox();
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;

    bool open() const { return m_open; }
    // Takes the box off the screen no sooner than its destructor runs.
    void close() { m_open = false; }

    void handle_event(const XEvent& event) override;
    void batch_handled() override;
    void destroyed_from_outside() override;
    bool is_modal() const override { return true; }

private:
    const X11Connection& m_x;
    EventLoop& m_loop;
    MessageBoxFace m_face;
    Window m_window = None;
    bool m_open = true;
    bool m_exposed = false;
    bool m_pressed_on_button = false;
};

}
