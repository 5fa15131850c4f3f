// SPDX-License-Identifier: MIT
// Windows that another client destroys (xdotool windowclose does). Such a
// window is gone from the server at once; the program hears of it only
// with the DestroyNotify that follows. Meanwhile, requests that name the
// window fail, and so does whatever the program asked between the
// destruction and hearing of it (drawing the window, say, or a box's text
// picture, which the server freed with the box): their errors are expected,
// not news, and are told here. What the program lets go of after it has
// heard (a box's text picture, freed with the box) fails too, and is muted
// where it is let go (message_box.cpp).
#pragma once

#include "event_loop.h"
#include "x11_connection.h"
#include "x_errors.h"

#include <vector>

namespace platform {

class OutsideDestruction {
public:
    // Hears of the destroyed windows from the loop and filters the errors.
    OutsideDestruction(const X11Connection& connection, EventLoop& loop, XErrors& errors);

    // Forgets the windows whose destruction the server has settled: after
    // the errors read so far have been asked about.
    void forget_settled();

private:
    void heard(Window window, unsigned long destroyed_at);
    bool caused_by_it(const XErrorEvent& error) const;

    const X11Connection& m_connection;
    const EventLoop& m_loop;
    // A window destroyed from outside, until the server has answered every
    // request made before the program heard of it: until then, the errors
    // that name it or that its destruction caused are no news.
    struct Forgotten {
        Window window;
        // The requests made before the program heard of it: [first, end)
        // of their serial numbers.
        unsigned long destroyed_at, heard_at;
    };
    std::vector<Forgotten> m_forgotten;
};

}
