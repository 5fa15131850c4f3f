// SPDX-License-Identifier: MIT
// A window manager of the test's own, on a thread of its own, that frames
// each window with a title bar and can publish the frame's extents in a
// desktop's logical pixels, as kwin does where X programs scale themselves.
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

struct WindowManagerHabits {
    // The title bar's height in X pixels.
    int title = 24;
    // _NET_FRAME_EXTENTS gives the title bar as title / this.
    int extents_scale = 1;
};

class FramingWindowManager {
public:
    FramingWindowManager(const std::string& display_name, const WindowManagerHabits& habits)
        : m_habits(habits)
        , m_display(XOpenDisplay(display_name.c_str()))
    {
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureRedirectMask | SubstructureNotifyMask);
        XSync(m_display, False);
        m_thread = std::thread([this] { run(); });
    }
    ~FramingWindowManager()
    {
        m_stop = true;
        m_thread.join();
        XCloseDisplay(m_display);
    }
    FramingWindowManager(const FramingWindowManager&) = delete;
    FramingWindowManager& operator=(const FramingWindowManager&) = delete;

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
            // Woken by the next event, or in time to see the stop.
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
        const int title = m_habits.title;
        long extents[4] = { 0, 0, title / m_habits.extents_scale, 0 };
        XChangeProperty(m_display, window, XInternAtom(m_display, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32,
            PropModeReplace, reinterpret_cast<unsigned char*>(extents), 4);
        Window frame = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), attributes.x, attributes.y - title,
            static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height + title), 0, 0, 0x808080);
        XSelectInput(m_display, frame, SubstructureRedirectMask);
        XAddToSaveSet(m_display, window);
        XReparentWindow(m_display, window, frame, 0, title);
        long state[2] = { NormalState, None };
        Atom wm_state = XInternAtom(m_display, "WM_STATE", False);
        XChangeProperty(m_display, window, wm_state, wm_state, 32, PropModeReplace,
            reinterpret_cast<unsigned char*>(state), 2);
        XMapWindow(m_display, window);
        XMapWindow(m_display, frame);
        XSync(m_display, False);
        m_frames[window] = frame;
    }

    // A framed window's move moves its frame, and its resize resizes both;
    // anything else is granted as asked.
    void configure(const XConfigureRequestEvent& request)
    {
        auto found = m_frames.find(request.window);
        if (found == m_frames.end()) {
            XWindowChanges changes { request.x, request.y, request.width, request.height, request.border_width,
                request.above, request.detail };
            XConfigureWindow(m_display, request.window, static_cast<unsigned>(request.value_mask), &changes);
        } else {
            configure_framed(request, found->second);
        }
        XSync(m_display, False);
    }

    void configure_framed(const XConfigureRequestEvent& request, Window frame)
    {
        const int title = m_habits.title;
        if (request.value_mask & (CWX | CWY))
            XMoveWindow(m_display, frame, request.x, request.y - title);
        if (!(request.value_mask & (CWWidth | CWHeight)))
            return;
        XResizeWindow(m_display, request.window, static_cast<unsigned>(request.width),
            static_cast<unsigned>(request.height));
        XResizeWindow(m_display, frame, static_cast<unsigned>(request.width),
            static_cast<unsigned>(request.height + title));
    }

    WindowManagerHabits m_habits;
    Display* m_display;
    // The frame of each window.
    std::map<Window, Window> m_frames;
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
};

}
