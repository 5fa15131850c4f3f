// SPDX-License-Identifier: MIT
// The viewer under a real window manager, as a desktop user meets it: the
// frame and its place, the actions the window manager offers, the taskbar's
// requests, and the error box. MAPVIEW_TEST_WM names the window manager
// (openbox by default; xfwm4 and weston, a Wayland desktop running the
// viewer on its Xwayland, are the others checked).
// gtest's header goes before Xlib's, whose None macro would clash with it.
#include "tiles_seen.h"
#include "viewer.h"

#include "desktop.h"
#include "window_watch.h"

#include <algorithm>
#include <cstdlib>

namespace {

using namespace e2e;

std::string test_window_manager()
{
    const char* name = std::getenv("MAPVIEW_TEST_WM");
    return name ? name : "openbox";
}

std::string describe(const Geometry& g)
{
    return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+"
        + std::to_string(g.y);
}

// A running desktop's X display to test on instead of one of the test's
// own (MAPVIEW_TEST_DISPLAY), for a desktop no test can start: kwin, mutter.
std::string desktop_display()
{
    const char* name = std::getenv("MAPVIEW_TEST_DISPLAY");
    return name ? name : "";
}

// What sets the window managers apart, as far as these tests go.
struct WindowManagerTraits {
    // weston's Xwayland ends at an XTest pointer motion; mutter takes
    // input through its own remote desktop API, not XTest.
    bool pointer_input = true;
    // The frame window reaches this far beyond the frame drawn: weston's
    // shadow, mutter's invisible border.
    int shadow = 0;
    // weston's window manager has none of EWMH's allowed actions, modal
    // state, active window, close or minimise requests; its frame's close
    // button sends WM_DELETE_WINDOW.
    bool full_ewmh = true;
    // The frame shows at its place from the start. kwin tells the frame's
    // size only once it has mapped the window, which then moves; under
    // mutter and weston the compositor places the window and the X frame
    // window follows it as it shows.
    bool frame_never_moves = true;
    // weston places dialogs itself.
    bool places_dialogs_as_asked = true;
    // mutter keeps a minimised X window mapped.
    bool unmaps_minimised = true;
    // weston 10 now and then puts a window back from full screen 32 pixels
    // up and to the left (its shadow's width), and then ignores the
    // window's requests to move: the place after that is weston's.
    bool keeps_place_through_full_screen = true;
    // weston's window manager ends on an assertion where a window it shows
    // is reparented away by another client (weston_wm_handle_map_request),
    // and Xwayland with it.
    bool survives_window_taken_out = true;
};

WindowManagerTraits traits()
{
    const std::string name = test_window_manager();
    if (name == "weston")
        return { .pointer_input = false, .shadow = 32, .full_ewmh = false, .frame_never_moves = false,
            .places_dialogs_as_asked = false, .keeps_place_through_full_screen = false,
            .survives_window_taken_out = false };
    if (name == "mutter")
        return { .pointer_input = false, .shadow = 1, .frame_never_moves = false, .unmaps_minimised = false };
    if (name == "kwin")
        return { .frame_never_moves = false };
    return {};
}

const WindowManagerTraits WM = traits();

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The faulty viewer's main window and the error box its first tick opens.
struct WindowAndBox {
    Window window = None, box = None;
};

class DesktopTest : public ViewerTest {
protected:
    DesktopTest()
        : ViewerTest({ .window_manager = test_window_manager(), .display = desktop_display() })
    {
        // Away from where the window will be, which would report a move.
        if (WM.pointer_input)
            session.move_pointer(5, 5);
    }

    // Waits until check holds, looking again as the window manager's and
    // the viewer's changes come; whether it held in time.
    bool eventually(const std::function<bool()>& check) { return session.wait_until(check, 10s); }
    // The frame's outer corner is where the window belongs.
    bool frame_at_its_place(Window frame)
    {
        Geometry outer = session.client_geometry(frame);
        return outer.x + WM.shadow == LEFT && outer.y + WM.shadow == TOP;
    }
    // Starts the viewer whose first tick fails, which opens the error box.
    WindowAndBox open_box()
    {
        viewer = session.launch(FAULTY_VIEWER, { "MAPVIEW_FAULT=surface" });
        WindowAndBox opened;
        opened.window = wait_for_main_window(ERROR_BOX_APPLICATION);
        if (opened.window != None)
            opened.box = session.wait_for_window([&](Window w) { return session.title(w) == ERROR_BOX_APPLICATION; });
        return opened;
    }
    // Closes the box, then the window, which has kept its offset.
    void close_both(const WindowAndBox& opened)
    {
        if (WM.pointer_input)
            dismiss_box(opened.box);
        else
            session.close_window(opened.box);
        std::string title = session.wait_for_title(opened.window, is_status_line);
        // A drag that had reached the window would have scrolled it.
        EXPECT_TRUE(title.ends_with(" Mx=0 MY=0")) << title;
        session.close_window(opened.window);
        EXPECT_EQ(viewer->wait_exit(10s), 0);
    }
    const std::string ERROR_BOX_APPLICATION = "mapview-faulty";

    bool viewable(Window window)
    {
        std::vector<Window> windows = session.viewable_windows();
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }
};

// The outer corner of the frame is where the window's definition puts the
// window, from the frame's first showing on; the client area keeps its size.
TEST_F(DesktopTest, FrameSitsAtTheDefinedPlaceAroundTheClientArea)
{
    WindowWatch watch(session.display_name());
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    Window frame = watch.top_level_of(window);
    ASSERT_NE(frame, window) << "not framed";
    // The window manager frames the window, and then places it again.
    EXPECT_TRUE(eventually([&] { return frame_at_its_place(frame); }))
        << "outer corner at " << session.client_geometry(frame).x + WM.shadow << ", "
        << session.client_geometry(frame).y + WM.shadow;
    Geometry client = session.client_geometry(window);
    EXPECT_EQ(client.width, 480);
    EXPECT_EQ(client.height, 480);
    if (WM.full_ewmh) {
        std::array<long, 4> extents = frame_extents(session, window);
        EXPECT_GT(extents[2], 0) << "no title bar";
        EXPECT_EQ(client.x - extents[0], LEFT);
        EXPECT_EQ(client.y - extents[2], TOP);
    }
    std::vector<std::pair<int, int>> places = watch.places_while_mapped(frame);
    ASSERT_FALSE(places.empty());
    if (WM.frame_never_moves) {
        EXPECT_EQ(places, (std::vector<std::pair<int, int>> { { LEFT, TOP } })) << "the frame moved while it showed";
    }
}

// A fixed dialog frame: moved and closed, never resized or maximised.
TEST_F(DesktopTest, WindowManagerOffersMoveAndClose)
{
    if (!WM.full_ewmh)
        GTEST_SKIP() << test_window_manager() << " publishes no allowed actions";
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
}

// No other size sticks, whoever asks for it: a taskbar's maximise or full
// screen, another client's resize.
TEST_F(DesktopTest, OtherSizesAreTakenBack)
{
    WindowWatch watch(session.display_name());
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    watch.watch(window);
    // Until the desktop shows the window, weston lets requests about it go.
    Window frame = watch.top_level_of(window);
    ASSERT_TRUE(eventually([&] { return frame_at_its_place(frame); }));
    Geometry framed = session.client_geometry(frame);
    std::vector<std::pair<std::string, std::function<void()>>> requests {
        { "maximise",
            [&] { request_state(session, window, 1, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"); } },
        { "full screen", [&] { request_state(session, window, 1, "_NET_WM_STATE_FULLSCREEN"); } },
        { "resize", [&] { request_resize(session, window, 700, 650); } },
    };
    bool been_full_screen = false;
    auto at_its_size = [&] {
        Geometry client = session.client_geometry(window);
        std::vector<std::string> state = atom_names(session, window, "_NET_WM_STATE");
        Geometry outer = session.client_geometry(frame);
        return client.width == 480 && client.height == 480 && !contains(state, "_NET_WM_STATE_MAXIMIZED_VERT")
            && !contains(state, "_NET_WM_STATE_FULLSCREEN")
            && (frame_at_its_place(frame) || (been_full_screen && !WM.keeps_place_through_full_screen))
            && outer.width == framed.width && outer.height == framed.height;
    };
    bool above = false;
    for (const auto& [name, send] : requests) {
        been_full_screen = been_full_screen || name == "full screen";
        std::size_t changes_before = watch.changes(window);
        send();
        if (WM.full_ewmh) {
            // The window manager handles requests in order: once a later one
            // that it grants in any case shows, it has acted on this one.
            above = !above;
            request_state(session, window, above ? 1 : 0, "_NET_WM_STATE_ABOVE");
            ASSERT_TRUE(eventually([&] {
                return contains(atom_names(session, window, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE") == above;
            })) << name;
        } else {
            // weston acts on each: it writes the state, which the window
            // takes back, or it gives the size, whatever the size hints say.
            ASSERT_TRUE(eventually([&] { return watch.changes(window) > changes_before; })) << name << " unanswered";
        }
        EXPECT_TRUE(eventually(at_its_size)) << name << ": client " << describe(session.client_geometry(window))
                                              << ", frame " << describe(session.client_geometry(frame));
    }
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
    if (!WM.full_ewmh)
        GTEST_SKIP() << test_window_manager() << " does not minimise X windows";
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    request_iconify(session, window);
    ASSERT_TRUE(eventually([&] { return is_iconic(session, window) && (!viewable(window) || !WM.unmaps_minimised); }));
    EXPECT_TRUE(viewer->running());
    EXPECT_EQ(session.title(window), status_line(0, 0, 0, 0));
    request_activate(session, window);
    ASSERT_TRUE(eventually([&] { return viewable(window) && !is_iconic(session, window); }));
    // The next tick paints.
    EXPECT_TRUE(eventually([&] { return cells_seen(session.capture(window, 480, 480), 0, 0).all_tiles(); }));
    EXPECT_EQ(expect_cells_are_tiles(session.capture(window, 480, 480), 0, 0), 8 * 8);
}

// Another client takes the window out of its frame, back to the root, and
// lets it go unmapped: no one but the user hides the window, so it shows
// again, and the viewer goes on.
TEST_F(DesktopTest, WindowTakenOutOfItsFrameShowsAgain)
{
    if (!WM.survives_window_taken_out)
        GTEST_SKIP() << test_window_manager() << " ends when a client takes a window out of its frame";
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    Display* display = session.display();
    XReparentWindow(display, window, DefaultRootWindow(display), LEFT, TOP);
    XSync(display, False);
    // The server maps a window it reparents again, which the window manager
    // does in a frame of its own; then the client unmaps it.
    ASSERT_TRUE(eventually([&] { return viewable(window); }));
    XUnmapWindow(display, window);
    XSync(display, False);
    EXPECT_TRUE(eventually([&] { return viewable(window); }));
    EXPECT_TRUE(viewer->running());
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

// Closing as a taskbar or the frame's close button asks ends the viewer
// normally.
TEST_F(DesktopTest, CloseThroughTheWindowManagerEndsNormally)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    if (WM.full_ewmh)
        request_close(session, window);
    else
        session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

// While the box is open the main window takes no input: the window manager
// says the box is modal and gives it the focus, and a drag on the main
// window does not reach it. Where the desktop offers neither (weston), the
// box's modality cannot be seen from outside.
TEST_F(DesktopTest, ErrorBoxKeepsInputFromTheMainWindow)
{
    if (!WM.full_ewmh && !WM.pointer_input)
        GTEST_SKIP() << test_window_manager() << " tells no modal state and takes no test input";
    WindowAndBox opened = open_box();
    ASSERT_NE(opened.box, None);
    if (WM.full_ewmh) {
        // The window manager writes the state as it takes the box on.
        EXPECT_TRUE(eventually(
            [&] { return contains(atom_names(session, opened.box, "_NET_WM_STATE"), "_NET_WM_STATE_MODAL"); }));
        EXPECT_TRUE(eventually([&] { return active_window(session) == opened.box; }));
    }
    if (WM.pointer_input) {
        Geometry client = session.client_geometry(opened.window);
        session.move_pointer(client.x + 20, client.y + 20);
        session.button(1, true);
        session.move_pointer(client.x + 10, client.y + 30);
        session.button(1, false);
    }
    close_both(opened);
}

// The error box of a failure while the window is up: a dialog of the
// application over its main window, captioned in its title bar, centred on
// the main window, with an error sign.
TEST_F(DesktopTest, ErrorBoxIsADialogOverTheMainWindow)
{
    WindowWatch watch(session.display_name());
    WindowAndBox opened = open_box();
    const Window window = opened.window, box = opened.box;
    ASSERT_NE(box, None);
    EXPECT_EQ(session.class_instance(box), ERROR_BOX_APPLICATION);
    EXPECT_EQ(transient_for(session, box), window);
    // A title bar: the frame reaches further above the box than beside it.
    Window frame = watch.top_level_of(box);
    ASSERT_NE(frame, box) << "not framed";
    EXPECT_TRUE(eventually([&] {
        Geometry outer = session.client_geometry(frame), inner = session.client_geometry(box);
        return inner.y - outer.y - WM.shadow > inner.x - outer.x - WM.shadow + 10;
    })) << "no title bar";
    if (WM.places_dialogs_as_asked) {
        Geometry main = session.client_geometry(window), placed = session.client_geometry(box);
        EXPECT_NEAR(placed.x + placed.width / 2, main.x + main.width / 2, 1);
        EXPECT_NEAR(placed.y + placed.height / 2, main.y + main.height / 2, 1);
    }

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

    close_both(opened);
}

}
