// SPDX-License-Identifier: MIT
// Starts the viewer in its own X server and finds its window.
#pragma once

// gtest goes before Xlib, whose None macro would clash with it.
#include <gtest/gtest.h>

#include "status_line.h"
#include "x_session.h"

#include <cstdlib>

namespace e2e {

// The build's own viewer, or another build of it (an installed package's)
// named by MAPVIEW_UNDER_TEST.
inline std::string viewer_program()
{
    const char* other = std::getenv("MAPVIEW_UNDER_TEST");
    return other ? other : MAPVIEW_PROGRAM;
}

inline const std::string VIEWER = viewer_program();
inline const std::string FAULTY_VIEWER = MAPVIEW_FAULTY_PROGRAM;
inline constexpr int LEFT = 192;
inline constexpr int TOP = 113;

class ViewerTest : public ::testing::Test {
protected:
    explicit ViewerTest(const ServerOptions& options = {})
        : session(options)
    {
    }

    // Starts a program and waits for its main window.
    Window start(const std::string& program = VIEWER, std::vector<std::string> environment = {})
    {
        viewer = session.launch(program, std::move(environment));
        return wait_for_main_window();
    }

    // Error boxes carry the application's class too; they are captioned
    // with the application title, the main window never is. A window that
    // is going away, whose title can no longer be read, is not the main one.
    bool is_main_window(Window window, const std::string& application_title = "mapview")
    {
        if (session.class_instance(window) != application_title)
            return false;
        std::optional<std::string> title = session.read_title(window);
        return title && *title != application_title;
    }

    // Starts the viewer and waits until its main window shows the status
    // line; None when it does not.
    Window start_showing_status()
    {
        Window window = start();
        if (window == None || !is_status_line(session.wait_for_title(window, is_status_line)))
            return None;
        return window;
    }

    // Presses Escape over an error box, which closes it.
    void dismiss_box(Window box)
    {
        Geometry geometry = session.client_geometry(box);
        session.move_pointer(geometry.x + geometry.width / 2, geometry.y + 5);
        session.key("Escape");
    }

    // The main window while it is made but not shown; None when there is
    // none.
    Window hidden_main_window(const std::string& application_title)
    {
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        Window found = None;
        XQueryTree(session.display(), DefaultRootWindow(session.display()), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count && found == None; ++i) {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes(session.display(), children[i], &attributes)
                && attributes.map_state == IsUnmapped && is_main_window(children[i], application_title))
                found = children[i];
        }
        if (children)
            XFree(children);
        return found;
    }

    Window wait_for_main_window(const std::string& application_title = "mapview")
    {
        return session.wait_for_window([&](Window w) { return is_main_window(w, application_title); });
    }

    XSession session;
    std::unique_ptr<ChildProcess> viewer;
};

}
