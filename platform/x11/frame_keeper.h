// SPDX-License-Identifier: MIT
// Keeps a fixed window where, as large and as shown as it belongs, whatever
// the window manager does: its frame's outer corner at the window's place;
// the window's own size, which no state (maximised, full screen) and no
// other client's request may change; and, once shown, on the screen unless
// the user minimises it.
#pragma once

#include "event_loop.h"
#include "recheck.h"
#include "window_manager.h"

#include <optional>
#include <utility>

namespace platform {

class FrameKeeper {
public:
    FrameKeeper(const X11Connection& connection, EventLoop& loop, int left, int top, int width, int height);
    ~FrameKeeper();
    FrameKeeper(const FrameKeeper&) = delete;
    FrameKeeper& operator=(const FrameKeeper&) = delete;

    // Where the window is to be mapped, where the window manager tells the
    // frame's size beforehand: its frame's outer corner is then at the
    // place from the start and never moves. Nothing otherwise: the window
    // is mapped where it was made (a move before mapping can make a window
    // manager forget the place it was made at: weston 10).
    std::optional<XPoint> place_before_mapping();
    // Where the client area belongs: the place moved by the frame's offset
    // where that is known.
    XPoint client_place() const;
    // From now on the window's events are looked at.
    void keep(Window window) { m_window = window; }
    // The program has shown the window: from now on it stays shown.
    void shown() { m_shown = true; }
    bool was_shown() const { return m_shown; }
    // Whether the server shows the window mapped now.
    bool mapped() const { return m_mapped; }
    // The window manager's answers: its frame, its state, a size. Each is
    // noted, and looked at once its batch of events has been handled, or
    // where the last look was less than an interval ago, that much later:
    // the last one counts, and another client that writes them without end
    // costs one look an interval.
    void handle_event(const XEvent& event);
    void batch_handled();
    // The window is gone: nothing is asked of it any more.
    void stop();

private:
    Recheck::Then look_at_what_changed();
    void place_frame();
    Recheck::Then look_at_place(int looks_before);
    bool client_at_its_place() const;
    void note_size(const XConfigureEvent& event);
    void take_back_size();
    void ask_for_own_size_back(bool again) const;
    bool holds_own_size() const;
    void keep_checking_size();
    Recheck::Then look_at_size(int looks_before);
    Recheck::Then look_if_withdrawn(int looks_before);

    const X11Connection& m_x;
    Window m_window = None;
    const int m_left, m_top, m_width, m_height;
    // The frame's offset the window was placed by.
    std::optional<FrameOffset> m_frame_offset;
    // Whether the frame has been seen at the place, after which the place
    // is left to the user.
    bool m_frame_settled = false;
    // What the batch of events so far has said: the frame changed; the
    // states changed; the size the server last gave the window; whether a
    // window manager's word (a sent ConfigureNotify) claimed another size,
    // or the window's own, which is then checked with the server.
    bool m_frame_changed = false;
    bool m_states_changed = false;
    std::optional<std::pair<int, int>> m_server_size;
    bool m_claimed_other_size = false;
    bool m_claimed_own_size = false;
    // Whether the program has shown the window, whether the server shows it
    // mapped now, and whether it was unmapped in the batch.
    bool m_shown = false;
    bool m_mapped = false;
    bool m_unmap_came = false;
    // For how many looks in a row the size has held since it was last
    // taken back.
    int m_size_held_looks = 0;
    // When what the answers changed was last looked at.
    EventLoop::Clock::time_point m_last_look {};
    // The looks again at the frame's place, at the size after a take-back,
    // and at an unmapped window that may have been withdrawn.
    Recheck m_place_check;
    Recheck m_size_check;
    Recheck m_withdrawn_check;
    // The look at what the answers changed, where it had to wait.
    Recheck m_changes_look;
};

}
