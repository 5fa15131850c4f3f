// SPDX-License-Identifier: MIT
// The connection to the X server and what the room learns of the screen as
// it connects; made once, owned by the window system and handed to every
// room that speaks to the server.
#pragma once

#include "display_connection.h"
#include "x11_atoms.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class X11Connection {
public:
    // Opens the display that DISPLAY names, or ends the program with one
    // line on standard error that begins with the application title (the
    // application's, which outlives the connection).
    explicit X11Connection(const std::string& application_title);
    // Made once for the program, and let go of at its end.
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    Display* const display;
    // A second connection, taking no events, for what the room asks of
    // windows' state: a round trip on the first takes in every event the
    // server has queued meanwhile, under a flood its whole backlog. The
    // first itself where the server takes no second.
    Display* const queries;
    const int screen;
    const Window root;
    // The primary monitor's place on the root window, where the program's
    // screen positions start.
    const XRectangle primary_monitor;
    // The screen's default visual, which every window and picture uses.
    const XVisualInfo visual;
    // Whether its pixels carry their colour in bit fields (TrueColor,
    // DirectColor); else they index a palette.
    const bool direct_pixels;
    // The colormap of the program's windows: the screen's, or linear ramps
    // on a DirectColor screen, so that it shows pixel values as a TrueColor
    // screen does.
    const Colormap colormap;
    // On a palette screen, the pixels of a 6 × 6 × 6 colour cube taken from
    // the colormap, as image viewers take it, red the slowest: where the
    // colormap lends no more colours, the nearest it holds. Empty elsewhere.
    const std::vector<unsigned long> palette_cube;
    const X11Atoms atoms;
    const std::string& application_title;

private:
    X11Connection(DisplayConnections connections, const std::string& title);
};

// The pixel that shows a colour 0x00RRGGBB in the program's colormap: its
// bit fields, or the nearest colour of the palette cube.
unsigned long pixel_of(const X11Connection& connection, std::uint32_t rgb);

}
