// SPDX-License-Identifier: MIT
// The window manager and the desktop: what the program tells them of its
// windows (ICCCM, EWMH, Motif hints), what they say back, and what the
// desktop's resources say.
#pragma once

#include "x11_connection.h"

#include <optional>
#include <vector>

namespace platform {

// A dialog frame: a border and a title bar with a close button, and no
// icon where the window manager lets the program say so. The window
// manager offers Move and Close; the fixed size rules out resizing and
// maximising. Under kwin a main window also offers Minimize, without which
// kwin would not minimise it from the taskbar either.
enum class FrameFor { MainWindow, MessageBox };
void ask_for_dialog_frame(const X11Connection& x, Window window, FrameFor kind);

// How far the frame reaches left of and above the client area of a window
// of this size, once the window manager has said so (_NET_FRAME_EXTENTS);
// nothing before that.
struct FrameOffset {
    int left, top;
    bool operator==(const FrameOffset&) const = default;
};
std::optional<FrameOffset> frame_offset(const X11Connection& x, Window window, int width, int height);

// The frame's offset as the frame window shows it, once the window manager
// has framed the window; nothing before that. It differs from the published
// one only where that was given in a scaled unit: kwin, where X programs
// scale themselves, publishes its frame in its logical pixels, and the
// frame window shows a whole multiple of them. (Other frame windows hold
// more than the frame, such as mutter's invisible borders and weston's
// shadow, so their geometry is not taken for the frame.)
std::optional<FrameOffset> frame_offset_in_x_pixels(const X11Connection& x, Window window, FrameOffset published);

// The frame's offset for a window of this size with a dialog frame, asked
// before the window is mapped (_NET_REQUEST_FRAME_EXTENTS), so that it can
// be mapped where it belongs; nothing when the window manager does not
// offer that or does not answer within a quarter of a second.
std::optional<FrameOffset> frame_offset_before_mapping(const X11Connection& x, int width, int height);

// Window managers offer full screen to every window with a taskbar entry
// whatever its hints, and a client may ask for any state on the user's
// behalf; a fixed window takes back each state that would resize it.
void take_back_size_changing_states(const X11Connection& x, Window window);
// The states of the window that change its size.
std::vector<Atom> size_changing_states(const X11Connection& x, Window window);

// What the window manager says of the window in ICCCM's WM_STATE: shown
// (NormalState), minimised (IconicState), or nothing (withdrawn, or never
// managed).
enum class ManagedState { Withdrawn, Normal, Iconic };
ManagedState managed_state(const X11Connection& x, Window window);

// The resolution the desktop's text scaling sets: Xft.dpi in the root
// window's resources, which GNOME, KDE and Xfce write and toolkits follow.
std::optional<int> desktop_pixels_per_inch(const X11Connection& x);

}
