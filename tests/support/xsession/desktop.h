// SPDX-License-Identifier: MIT
// What a window manager and a taskbar read from a program's windows, and
// the requests they send on the user's behalf (EWMH and ICCCM).
#pragma once

#include "x_session.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// _NET_FRAME_EXTENTS: the frame's left, right, top and bottom widths.
std::array<long, 4> frame_extents(XSession& session, Window window);
// The names of the atoms in a list property (_NET_WM_ALLOWED_ACTIONS,
// _NET_WM_STATE).
std::vector<std::string> atom_names(XSession& session, Window window, const char* property);
// The width and height of each picture in _NET_WM_ICON.
std::vector<std::pair<long, long>> icon_sizes(XSession& session, Window window);
Window transient_for(XSession& session, Window window);
// _NET_ACTIVE_WINDOW of the root window.
Window active_window(XSession& session);
// WM_STATE says the window is iconified.
bool is_iconic(XSession& session, Window window);

// A request to the window manager, as a taskbar or pager sends it: a
// client message of type about window, sent to the root window.
void send_to_window_manager(XSession& session, Window window, const char* type, std::array<long, 5> data);
// _NET_WM_STATE add (1) or remove (0) of up to two state atoms.
void request_state(XSession& session, Window window, long action, const char* first, const char* second = nullptr);
void request_close(XSession& session, Window window);
void request_activate(XSession& session, Window window);
// ICCCM's WM_CHANGE_STATE to IconicState (XIconifyWindow).
void request_iconify(XSession& session, Window window);
// A client's own resize request, which the window manager may refuse.
void request_resize(XSession& session, Window window, unsigned width, unsigned height);

}
