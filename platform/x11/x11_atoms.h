// SPDX-License-Identifier: MIT
// The atoms the room names, interned once at connect in one round trip.
#pragma once

#include <X11/Xlib.h>

namespace platform {

struct X11Atoms {
    // ICCCM
    Atom wm_protocols, wm_delete_window, wm_state;
    // EWMH: names, icon, type and state of a window
    Atom utf8_string, net_wm_name, net_wm_icon_name, net_wm_icon, net_wm_pid;
    Atom net_wm_window_type, net_wm_window_type_normal, net_wm_window_type_dialog;
    Atom net_wm_state, net_wm_state_modal, net_wm_state_fullscreen, net_wm_state_maximized_vert,
        net_wm_state_maximized_horz;
    // EWMH: the window manager and its frame
    Atom net_supported, net_supporting_wm_check, net_frame_extents, net_request_frame_extents;
    // Motif's window manager hints
    Atom motif_wm_hints;
};

X11Atoms intern_atoms(Display* display);

}
