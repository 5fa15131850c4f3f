// SPDX-License-Identifier: MIT
// A top-level window of the program as the window manager and the taskbar
// read it (ICCCM, EWMH): class, names, fixed size, place, protocols, icon.
#pragma once

#include "x11_connection.h"

#include <cstdint>
#include <string>

namespace platform {

struct TopLevelSettings {
    int x = 0, y = 0, width = 1, height = 1;
    std::uint32_t background = 0; // 0x00RRGGBB
    std::string title;
    long events = 0;
    // A dialog owned by this window (None: a window of its own).
    Window owner = None;
    bool modal = false;
};

// Made unmapped, with the events given selected and the structure's and
// properties' changes too, WM_DELETE_WINDOW taken, the application title
// as its class's instance and icon name, and the application icon.
Window create_top_level(const X11Connection& x, const TopLevelSettings& settings);

// The title in WM_NAME (for older readers) and _NET_WM_NAME (UTF-8).
void set_window_title(const X11Connection& x, Window window, const std::string& title);

// Whether an event is the window manager's request to close the window.
bool is_close_request(const X11Connection& x, const XEvent& event);

}
