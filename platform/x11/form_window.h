// SPDX-License-Identifier: MIT
#pragma once

#include "../window_system.h"
#include "window_manager.h"

#include <FL/Fl_Window.H>
#include <X11/Xlib.h>
#include <optional>
#include <string>

namespace platform {

// The system window of a form: a fixed dialog frame whose client area is
// the whole FLTK window. It paints only its background colour; everything
// else is drawn straight onto it between repaints.
class FormWindow final : public Fl_Window, public WindowPeer {
public:
    FormWindow(WindowEvents& events, const WindowSettings& settings);
    ~FormWindow() override;
    // The form window with the system window given; none when it is not one.
    static FormWindow* find(Window window);
    static bool is_form(const Fl_Window* window);

    int handle(int event) override;
    void draw() override;

    void set_title(const std::string& title) override;
    void show() override;
    bool obtain_surface() override;
    void release_surface() override { }
    void copy_picture(const NativePicture& picture, int source_x, int source_y, int width, int height, int x,
        int y) override;
    void release_pointer_capture() override;
    // Another client destroyed the window: nothing is sent to it any more,
    // and the form hears a close request.
    void destroyed_from_outside();
    // A property of the window changed: the window manager took the window
    // on, or changed its state, which is watched to undo what would change
    // the window's size.
    void property_changed(Atom property);
    // The window manager put the window into its frame.
    void reparented() { place_frame(); }
    // The window was configured: a size other than its own is taken back
    // at once, and true is returned (the toolkit must not hear of it).
    bool took_back_size(const XConfigureEvent& event);

private:
    static void on_close(Fl_Widget* widget, void* data);
    static void recheck_size(void* data);
    void keep_checking_size();
    void ask_for_own_size_back(bool again) const;
    void ask_for_own_size() const;
    bool holds_own_size() const;
    void deliver_pointer(int event);
    void place_frame();

    WindowEvents& m_events;
    std::string m_title;
    std::string m_icon_label;
    int m_left;
    int m_top;
    // The window's own size, whatever the toolkit makes of its size.
    // The window's own size, whatever the toolkit makes of its size.
    int m_width;
    int m_height;
    Fl_Color m_color;
    GC m_gc = nullptr;
    bool m_destroyed = false;
    // The frame's offset the window was placed by, and whether the frame
    // window has confirmed it, after which the place is left to the user.
    std::optional<FrameOffset> m_frame_offset;
    bool m_frame_settled = false;
    // Whether a take-back is being looked after, how long until the next
    // look, and for how many looks the size has held.
    bool m_taking_back = false;
    double m_recheck_seconds = 0;
    int m_settled_looks = 0;
};

}
