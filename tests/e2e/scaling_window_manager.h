// SPDX-License-Identifier: MIT
// A window manager of the test's own, on a thread of its own, that frames
// each window as kwin does where X programs scale themselves: a title bar
// of TITLE X pixels above the window, published in _NET_FRAME_EXTENTS as
// TITLE / 2, in the logical pixels of a desktop scaled by 2.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <atomic>
#include <map>
#include <poll.h>
#include <string>
#include <thread>

namespace e2e {

class ScalingWindowManager {
public:
    static constexpr int TITLE = 74;

    explicit ScalingWindowManager(const std::string& display_name)
        : m_display(XOpenDisplay(display_name.c_str()))
    {
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(m_display, False);
        m_thread = std::thread([this] { run(); });
    }
    ~ScalingWindowManager()
    {
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_display);
    }
    ScalingWindowManager(const ScalingWindowManager&) = delete;
    ScalingWindowManager& operator=(const ScalingWindowManager&) = delete;

private:
    void run()
    {
        while (!m_stop) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == MapRequest)
                    frame(event.xmaprequest.window);
                else if (event.type == ConfigureRequest)
                    configure(event.xconfigurerequest);
            }
            pollfd connection { ConnectionNumber(m_display), POLLIN, 0 };
            ::poll(&connection, 1, 50);
        }
    }

    // Static gravity, as the viewer asks: the window stays where it is and
    // the frame goes around it.
    void frame(Window window)
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes(m_display, window, &attributes);
        long extents[4] = { 0, 0, TITLE / 2, 0 };
        XChangeProperty(m_display, window, XInternAtom(m_display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
            PropModeReplace, reinterpret_cast<unsigned char*>(extents), 4);
        Window frame = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), attributes.x, attributes.y - TITLE,
            static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height + TITLE), 0, 0, 0x808080);
        XSelectInput(m_display, frame, SubstructureRedirectMask);
        XAddToSaveSet(m_display, window);
        XReparentWindow(m_display, window, frame, 0, TITLE);
        long state[2] = { NormalState, None };
        Atom wm_state = XInternAtom(m_display, "WM_STATE", False);
        XChangeProperty(m_display, window, wm_state, wm_state, 32, PropModeReplace,
            reinterpret_cast<unsigned char*>(state), 2);
        XMapWindow(m_display, window);
        XMapWindow(m_display, frame);
        XSync(m_display, False);
        m_frames[window] = frame;
    }

    // A framed window's move moves its frame; anything else is granted.
    void configure(const XConfigureRequestEvent& request)
    {
        auto framed = m_frames.find(request.window);
        if (framed == m_frames.end()) {
            XWindowChanges changes { request.x, request.y, request.width, request.height, request.border_width,
                request.above, request.detail };
            XConfigureWindow(m_display, request.window, static_cast<unsigned>(request.value_mask), &changes);
        } else if (request.value_mask & (CWX | CWY)) {
            XMoveWindow(m_display, framed->second, request.x, request.y - TITLE);
        }
        XSync(m_display, False);
    }

    Display* m_display;
    std::map<Window, Window> m_frames;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

}
