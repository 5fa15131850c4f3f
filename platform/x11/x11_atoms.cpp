// SPDX-License-Identifier: MIT
#include "x11_atoms.h"

#include <array>

namespace platform {

X11Atoms intern_atoms(Display* display)
{
    // In the order of the struct's members.
    std::array names { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "UTF8_STRING", "_NET_WM_NAME",
        "_NET_WM_ICON_NAME", "_NET_WM_ICON", "_NET_WM_PID", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_STATE", "_NET_WM_STATE_MODAL", "_NET_WM_STATE_FULLSCREEN",
        "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK",
        "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS", "_MOTIF_WM_HINTS" };
    static_assert(sizeof(X11Atoms) == sizeof(Atom) * names.size());
    std::array<Atom, names.size()> atoms {};
    XInternAtoms(display, const_cast<char**>(names.data()), static_cast<int>(names.size()), False, atoms.data());
    auto next = atoms.begin();
    X11Atoms interned {};
    for (Atom* member : { &interned.wm_protocols, &interned.wm_delete_window, &interned.wm_state,
             &interned.utf8_string, &interned.net_wm_name, &interned.net_wm_icon_name, &interned.net_wm_icon,
             &interned.net_wm_pid, &interned.net_wm_window_type, &interned.net_wm_window_type_normal,
             &interned.net_wm_window_type_dialog, &interned.net_wm_state, &interned.net_wm_state_modal,
             &interned.net_wm_state_fullscreen, &interned.net_wm_state_maximized_vert,
             &interned.net_wm_state_maximized_horz, &interned.net_supported, &interned.net_supporting_wm_check,
             &interned.net_frame_extents, &interned.net_request_frame_extents, &interned.motif_wm_hints })
        *member = *next++;
    return interned;
}

}
