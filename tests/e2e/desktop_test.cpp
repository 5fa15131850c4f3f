// SPDX-License-Identifier: MIT
// The viewer under a real window manager, as a desktop user meets it: the
// frame and its place, the actions the window manager offers, the taskbar's
// requests, and the error box. MAPVIEW_TEST_WM names the window manager
// (openbox by default; xfwm4 is the other one checked).
// gtest's header goes before Xlib's, whose None macro would clash with it.
#include "tiles_seen.h"
#include "viewer.h"

#include "desktop.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

using namespace e2e;

std::string test_window_manager()
{
    const char* name = std::getenv("MAPVIEW_TEST_WM");
    return name ? name : "openbox";
}

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

class DesktopTest : public ViewerTest {
protected:
    DesktopTest()
        : ViewerTest({ .window_manager = test_window_manager() })
    {
        // Away from where the window will be, which would report a move.
        session.move_pointer(5, 5);
    }

    // Waits until check holds, looking again as the window manager's and
    // the viewer's changes come; whether it held in time.
    bool eventually(const std::function<bool()>& check) { return session.wait_until(check, 10s); }
    bool viewable(Window window)
    {
        std::vector<Window> windows = session.viewable_windows();
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }
};

// The places the top-level windows take while they are mapped, as another
// client sees them from the root window (SubstructureNotify).
class TopLevelPlaces {
public:
    explicit TopLevelPlaces(const std::string& display_name)
        : m_display(XOpenDisplay(display_name.c_str()))
    {
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~TopLevelPlaces() { XCloseDisplay(m_display); }
    TopLevelPlaces(const TopLevelPlaces&) = delete;
    TopLevelPlaces& operator=(const TopLevelPlaces&) = delete;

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

    // Every place the window held while mapped, in order, of the events
    // that have come so far.
    std::vector<std::pair<int, int>> places_while_mapped(Window top_level)
    {
        XSync(m_display, False);
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            m_events.push_back(event);
        }
        std::vector<std::pair<int, int>> places;
        std::pair<int, int> place {};
        bool mapped = false;
        for (const XEvent& event : m_events) {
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

private:
    Display* m_display;
    std::vector<XEvent> m_events;
};

// The outer corner of the frame is where the window's definition puts the
// window, from the frame's first showing on; the client area keeps its size.
TEST_F(DesktopTest, FrameSitsAtTheDefinedPlaceAroundTheClientArea)
{
    TopLevelPlaces watch(session.display_name());
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    // The window manager frames the window, and then places it again.
    std::array<long, 4> frame {};
    Geometry client {};
    EXPECT_TRUE(eventually([&] {
        frame = frame_extents(session, window);
        client = session.client_geometry(window);
        return frame[2] > 0 && client.x - frame[0] == LEFT && client.y - frame[2] == TOP;
    })) << "outer corner at " << client.x - frame[0] << ", " << client.y - frame[2] << ", title bar " << frame[2];
    EXPECT_EQ(client.width, 480);
    EXPECT_EQ(client.height, 480);
    std::vector<std::pair<int, int>> places = watch.places_while_mapped(watch.top_level_of(window));
    EXPECT_EQ(places, (std::vector<std::pair<int, int>> { { LEFT, TOP } })) << "the frame moved while it showed";
}

// A fixed dialog frame: moved and closed, never resized, maximised or made
// full screen, whoever asks.
TEST_F(DesktopTest, WindowManagerOffersMoveAndCloseAndRefusesOtherSizes)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    std::vector<std::string> actions;
    ASSERT_TRUE(eventually([&] {
        actions = atom_names(session, window, "_NET_WM_ALLOWED_ACTIONS");
        return contains(actions, "_NET_WM_ACTION_CLOSE");
    }));
    EXPECT_TRUE(contains(actions, "_NET_WM_ACTION_MOVE"));
    // Full screen stays on offer: openbox and xfwm4 offer it to every
    // window with a taskbar entry. The viewer takes it back (below).
    for (const char* refused : { "_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT" })
        EXPECT_FALSE(contains(actions, refused)) << refused;

    request_state(session, window, 1, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    request_state(session, window, 1, "_NET_WM_STATE_FULLSCREEN");
    request_resize(session, window, 700, 650);
    // The window manager handles requests in order: once a last one that it
    // grants in any case shows, it has acted on those before it.
    request_state(session, window, 1, "_NET_WM_STATE_ABOVE");
    ASSERT_TRUE(eventually([&] { return contains(atom_names(session, window, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"); }));
    auto at_its_size = [&] {
        Geometry client = session.client_geometry(window);
        std::vector<std::string> state = atom_names(session, window, "_NET_WM_STATE");
        return client.width == 480 && client.height == 480 && !contains(state, "_NET_WM_STATE_MAXIMIZED_VERT")
            && !contains(state, "_NET_WM_STATE_FULLSCREEN");
    };
    EXPECT_TRUE(eventually(at_its_size));
}

// What a taskbar shows: the application's name and icon, at the sizes
// desktops draw it, and the title that follows the status line.
TEST_F(DesktopTest, TaskbarEntryCarriesTheApplicationsNameAndIcon)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    EXPECT_EQ(session.class_instance(window), "mapview");
    EXPECT_EQ(session.icon_name(window), "mapview");
    std::vector<std::pair<long, long>> sizes = icon_sizes(session, window);
    for (long size : { 16, 24, 32, 48, 64 })
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), std::pair<long, long>(size, size)), sizes.end()) << size;
    EXPECT_EQ(session.title(window), status_line(0, 0, 0, 0));
}

// Minimised from the taskbar the window goes away and the viewer runs on;
// restored, it shows the tiles again from the next tick.
TEST_F(DesktopTest, MinimiseAndRestoreFromTheTaskbar)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    request_iconify(session, window);
    ASSERT_TRUE(eventually([&] { return is_iconic(session, window) && !viewable(window); }));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(viewer->running());
    EXPECT_EQ(session.title(window), status_line(0, 0, 0, 0));
    request_activate(session, window);
    ASSERT_TRUE(eventually([&] { return viewable(window) && !is_iconic(session, window); }));
    // The next tick paints.
    EXPECT_TRUE(eventually([&] { return cells_seen(session.capture(window, 480, 480), 0, 0).all_tiles(); }));
    EXPECT_EQ(expect_cells_are_tiles(session.capture(window, 480, 480), 0, 0), 8 * 8);
}

// Closing as a taskbar or the frame's close button asks ends the viewer
// normally.
TEST_F(DesktopTest, CloseThroughTheWindowManagerEndsNormally)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    request_close(session, window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

// The error box of a failure while the window is up: a modal dialog of the
// application over its main window, with the focus and an error sign.
TEST_F(DesktopTest, ErrorBoxIsAModalDialogOverTheMainWindow)
{
    const std::string application = "mapview-faulty";
    viewer = session.launch(FAULTY_VIEWER, { "MAPVIEW_FAULT=surface" });
    Window window = wait_for_main_window(application);
    ASSERT_NE(window, None);
    Window box = session.wait_for_window([&](Window w) { return session.title(w) == application; });
    ASSERT_NE(box, None);
    EXPECT_EQ(session.class_instance(box), application);
    EXPECT_EQ(transient_for(session, box), window);
    // The window manager writes the state as it takes the box on.
    EXPECT_TRUE(eventually([&] { return contains(atom_names(session, box, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"); }));
    EXPECT_TRUE(eventually([&] { return active_window(session) == box; }));

    // The main window takes no pointer input while the box is open.
    Geometry client = session.client_geometry(window);
    session.move_pointer(client.x + 20, client.y + 20);
    session.button(1, true);
    session.move_pointer(client.x + 10, client.y + 30);
    session.button(1, false);

    // The sign: a red disc with a white cross, not an exclamation mark,
    // once the box has drawn itself.
    long red = 0;
    EXPECT_TRUE(eventually([&] {
        Geometry geometry = session.client_geometry(box);
        std::vector<std::uint32_t> pixels = session.capture(box, geometry.width, geometry.height);
        red = std::count_if(pixels.begin(), pixels.end(), [](std::uint32_t p) {
            return (p >> 16 & 0xFF) > 0xB0 && (p >> 8 & 0xFF) < 0x50 && (p & 0xFF) < 0x50;
        });
        return red > 400;
    })) << "no red disc: " << red << " red pixels";

    // The drag, had it reached the window, would have scrolled by 10.
    dismiss_box(box);
    std::string title = session.wait_for_title(window, is_status_line);
    EXPECT_TRUE(title.ends_with(" Mx=0 MY=0")) << title;
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

}
