// SPDX-License-Identifier: MIT
// What another client sees of windows over time, on a connection of its
// own: the top-level windows' places (SubstructureNotify on the root), and
// the configuring and state changes of the windows it is asked to watch.
#pragma once

#include <X11/Xlib.h>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class WindowWatch {
public:
    explicit WindowWatch(const std::string& display_name)
        : m_display(XOpenDisplay(display_name.c_str()))
    {
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~WindowWatch() { XCloseDisplay(m_display); }
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Its configuring and state changes are recorded from now on.
    void watch(Window window)
    {
        XSelectInput(m_display, window, StructureNotifyMask | PropertyChangeMask);
        XSync(m_display, False);
    }

    // The top-level window (a frame, under a window manager) that holds window.
    Window top_level_of(Window window)
    {
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        while (XQueryTree(m_display, window, &root, &parent, &children, &count) && parent != root) {
            XFree(children);
            window = parent;
        }
        if (children)
            XFree(children);
        return window;
    }

    // Every place the window held while mapped, in order.
    std::vector<std::pair<int, int>> places_while_mapped(Window top_level)
    {
        std::vector<std::pair<int, int>> places;
        std::pair<int, int> place {};
        bool mapped = false;
        for (const XEvent& event : events()) {
            if (event.type == CreateNotify && event.xcreatewindow.window == top_level)
                place = { event.xcreatewindow.x, event.xcreatewindow.y };
            else if (event.type == ConfigureNotify && event.xconfigure.window == top_level)
                place = { event.xconfigure.x, event.xconfigure.y };
            else if (event.type == MapNotify && event.xmap.window == top_level)
                mapped = true;
            else if (event.type == UnmapNotify && event.xunmap.window == top_level)
                mapped = false;
            else
                continue;
            if (mapped && (places.empty() || places.back() != place))
                places.push_back(place);
        }
        return places;
    }

    // How many times a watched window was configured or its _NET_WM_STATE
    // changed.
    std::size_t changes(Window window)
    {
        Atom state = XInternAtom(m_display, "_NET_WM_STATE", False);
        std::size_t count = 0;
        for (const XEvent& event : events()) {
            count += (event.type == ConfigureNotify && event.xconfigure.event == window
                         && event.xconfigure.window == window)
                || (event.type == PropertyNotify && event.xproperty.window == window && event.xproperty.atom == state);
        }
        return count;
    }

private:
    // The events that have come so far.
    const std::vector<XEvent>& events()
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            m_events.push_back(event);
        }
        return m_events;
    }

    Display* m_display;
    std::vector<XEvent> m_events;
};

}
