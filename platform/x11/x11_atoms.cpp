// SPDX-License-Identifier: MIT
#include "x11_atoms.h"

#include <array>
#include <utility>

namespace platform {

// Turns a fixed table of names into a filled X11Atoms. Each row pairs a name with a pointer to the
// member that takes its atom, and one index ties the arrays together: names go out in table order,
// atoms come back in that order, and the last loop stores each through its row's member pointer.
X11Atoms intern_atoms(Display* display)
{
    using Member = Atom X11Atoms::*;
    static constexpr std::array<std::pair<const char*, Member>, 21> NAMES { {
        { "WM_PROTOCOLS", &X11Atoms::wm_protocols },
        { "WM_DELETE_WINDOW", &X11Atoms::wm_delete_window },
        { "WM_STATE", &X11Atoms::wm_state },
        { "UTF8_STRING", &X11Atoms::utf8_string },
        { "_NET_WM_NAME", &X11Atoms::net_wm_name },
        { "_NET_WM_ICON_NAME", &X11Atoms::net_wm_icon_name },
        { "_NET_WM_ICON", &X11Atoms::net_wm_icon },
        { "_NET_WM_PID", &X11Atoms::net_wm_pid },
        { "_NET_WM_WINDOW_TYPE", &X11Atoms::net_wm_window_type },
        { "_NET_WM_WINDOW_TYPE_NORMAL", &X11Atoms::net_wm_window_type_normal },
        { "_NET_WM_WINDOW_TYPE_DIALOG", &X11Atoms::net_wm_window_type_dialog },
        { "_NET_WM_STATE", &X11Atoms::net_wm_state },
        { "_NET_WM_STATE_MODAL", &X11Atoms::net_wm_state_modal },
        { "_NET_WM_STATE_FULLSCREEN", &X11Atoms::net_wm_state_fullscreen },
        { "_NET_WM_STATE_MAXIMIZED_VERT", &X11Atoms::net_wm_state_maximized_vert },
        { "_NET_WM_STATE_MAXIMIZED_HORZ", &X11Atoms::net_wm_state_maximized_horz },
        { "_NET_SUPPORTED", &X11Atoms::net_supported },
        { "_NET_SUPPORTING_WM_CHECK", &X11Atoms::net_supporting_wm_check },
        { "_NET_FRAME_EXTENTS", &X11Atoms::net_frame_extents },
        { "_NET_REQUEST_FRAME_EXTENTS", &X11Atoms::net_request_frame_extents },
        { "_MOTIF_WM_HINTS", &X11Atoms::motif_wm_hints },
    } };
    // X11Atoms holds nothing but Atom members, so its size gives their count; a member added
    // without a row here stops the build instead of staying zero.
    static_assert(sizeof(X11Atoms) == sizeof(Atom) * NAMES.size(), "every atom is named once");
    std::array<char*, NAMES.size()> names {};
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        names[i] = const_cast<char*>(NAMES[i].first);
    // False for only_if_exists makes the server create a name it does not know yet, so a name no
    // client has used still gets an atom rather than None.
    std::array<Atom, NAMES.size()> atoms {};
    // One round trip for all of them.
    XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, atoms.data());
    X11Atoms interned {};
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        interned.*NAMES[i].second = atoms[i];
    return interned;
}

}
