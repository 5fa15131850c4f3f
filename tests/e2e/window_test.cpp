// SPDX-License-Identifier: MIT
#include "bmp_builder.h"
#include "silent_wayland_socket.h"
#include "tiles_seen.h"
#include "viewer_folder.h"

// After gtest's header, which Xlib's None macro would break.
#include "framing_window_manager.h"

#include <X11/extensions/Xdamage.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <unistd.h>

namespace {

using namespace e2e;
namespace fs = std::filesystem;

class WindowTest : public ViewerTest { };

TEST_F(WindowTest, OpensTheFixedWindowAndShowsTheStatusLine)
{
    Window window = start();
    ASSERT_NE(window, None);
    Geometry geometry = session.client_geometry(window);
    EXPECT_EQ(geometry.x, LEFT);
    EXPECT_EQ(geometry.y, TOP);
    EXPECT_EQ(geometry.width, 480);
    EXPECT_EQ(geometry.height, 480);
    EXPECT_EQ(session.class_instance(window), "mapview");
    EXPECT_EQ(session.icon_name(window), "mapview");
    EXPECT_EQ(session.wait_for_title(window, is_status_line), status_line(0, 0, 0, 0));
    // The title changes; the icon name keeps the application title.
    EXPECT_EQ(session.icon_name(window), "mapview");
}

// In a Wayland session the window still opens on X11 (Xwayland there), the
// only place where it can place itself; the compositor never hears from it.
TEST_F(WindowTest, StaysOnX11InAWaylandSession)
{
    SilentWaylandSocket compositor;
    std::vector<std::string> environment = compositor.session_environment();
    Window window = start(VIEWER, environment);
    ASSERT_NE(window, None);
    Geometry geometry = session.client_geometry(window);
    EXPECT_EQ(geometry.x, LEFT);
    EXPECT_EQ(geometry.y, TOP);
    EXPECT_FALSE(compositor.was_connected());
}

// A fixed window: a size that another client sets, with no window manager
// to refuse it, is taken back at once.
TEST_F(WindowTest, SizeSetByAnotherClientIsTakenBack)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    XResizeWindow(session.display(), window, 700, 700);
    XSync(session.display(), False);
    EXPECT_TRUE(session.wait_until(
        [&] {
            Geometry geometry = session.client_geometry(window);
            return geometry.width == 480 && geometry.height == 480;
        },
        5s));
    EXPECT_TRUE(viewer->running());
}

// An unchanged status line sends nothing to the server; a new one does.
TEST_F(WindowTest, TitleIsSentOnlyWhenTheStatusLineChanges)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    // A connection of the test's own, whose events the session's waits do
    // not take.
    std::unique_ptr<Display, int (*)(Display*)> watcher(XOpenDisplay(session.display_name().c_str()), XCloseDisplay);
    ASSERT_TRUE(watcher);
    Display* display = watcher.get();
    XSelectInput(display, window, PropertyChangeMask);
    Atom name = XInternAtom(display, "WM_NAME", False);
    auto count_title_changes = [&] {
        int changes = 0;
        XSync(display, False);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == name)
                ++changes;
        }
        return changes;
    };
    count_title_changes();
    // Ten ticks with nothing to change, counted by what they draw: at the
    // offset 0, 0 each tick copies 64 tiles onto the window.
    int damage_event = 0, damage_error = 0;
    ASSERT_TRUE(XDamageQueryExtension(display, &damage_event, &damage_error));
    Damage drawn = XDamageCreate(display, window, XDamageReportRawRectangles);
    int copies = 0, title_changes = 0;
    auto deadline = std::chrono::steady_clock::now() + 30s;
    while (copies < 10 * 64 && std::chrono::steady_clock::now() < deadline) {
        pollfd readable { ConnectionNumber(display), POLLIN, 0 };
        ::poll(&readable, 1, 1000);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            copies += event.type == damage_event + XDamageNotify;
            title_changes += event.type == PropertyNotify && event.xproperty.atom == name;
        }
    }
    XDamageDestroy(display, drawn);
    EXPECT_GE(copies, 10 * 64) << "the ticks did not draw";
    EXPECT_EQ(title_changes + count_title_changes(), 0);
    session.move_pointer(LEFT + 33, TOP + 44);
    session.wait_for_title(window, [](auto& t) { return t.starts_with("StarX=33 "); });
    EXPECT_EQ(count_title_changes(), 1);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramWithExitCodeZero)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

// Escape is a key the window does not handle; it must not close it.
TEST_F(WindowTest, EscapeDoesNotCloseTheWindow)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    session.move_pointer(LEFT + 100, TOP + 100);
    session.key("Escape");
    session.move_pointer(LEFT + 101, TOP + 100);
    EXPECT_EQ(session.wait_for_title(window, [](auto& t) { return t.starts_with("StarX=101"); }),
        status_line(101, 100, 0, 0));
    EXPECT_TRUE(viewer->running());
}

// The client area follows the resolution the desktop's text scaling sets
// (Xft.dpi), or the screen's physical size when there is none; the position
// never scales, and stays where it is put even when the window is larger
// than the 1280 x 1024 screen.
TEST(WindowScaling, ClientAreaFollowsTheDesktopsResolution)
{
    struct Case {
        int server_dpi;
        const char* resources;
        int client_size;
    } cases[] = {
        { 96, "Xft.dpi:\t96\n", 480 },
        { 96, "Xft.dpi:\t120\n", 591 },
        { 96, "Xft.antialias:\t1\nXft.dpi:\t144\n", 738 },
        { 120, nullptr, 591 },
        { 96, "Xft.dpi:\t215\n", 1071 },
        { 96, "Xft.dpi:\t260\n", 1071 },
        { 96, "Xft.dpi:\t300\n", 1366 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.server_dpi) + " dpi, " + (c.resources ? c.resources : "no resources"));
        XSession session({ .dpi = c.server_dpi });
        if (c.resources)
            session.set_resources(c.resources);
        std::unique_ptr<ChildProcess> viewer = session.launch(VIEWER);
        Window window = session.wait_for_window([&](Window w) {
            std::optional<std::string> title = session.read_title(w);
            return session.class_instance(w) == "mapview" && title && *title != "mapview";
        });
        ASSERT_NE(window, None);
        Geometry geometry = session.client_geometry(window);
        EXPECT_EQ(geometry.width, c.client_size);
        EXPECT_EQ(geometry.height, c.client_size);
        EXPECT_EQ(geometry.x, LEFT);
        EXPECT_EQ(geometry.y, TOP);
    }
}

// A desktop that scales X programs by 2 and publishes their frames in its
// own logical pixels (kwin, where X programs scale themselves): the outer
// corner is placed by the frame as the frame window shows it.
TEST_F(WindowTest, FramePublishedInScaledPixelsIsPlacedByItsRealSize)
{
    session.set_resources("Xft.dpi:\t192\n");
    const WindowManagerHabits habits { .title = 74, .extents_scale = 2 };
    FramingWindowManager window_manager(session.display_name(), habits);
    Window window = start();
    ASSERT_NE(window, None);
    Geometry client {};
    EXPECT_TRUE(session.wait_until([&] {
        client = session.client_geometry(window);
        return client.x == LEFT && client.y == TOP + habits.title;
    }, 10s)) << "outer corner at " << client.x << ", " << client.y - habits.title;
    EXPECT_EQ(client.width, 886);
    EXPECT_EQ(client.height, 886);
}

// A window manager may minimise a window by unmapping it first and saying
// so in WM_STATE only later: while it still calls the window shown, the
// viewer does not show it again, and once it says minimised, never.
TEST_F(WindowTest, WindowMinimisedWithALateWordStaysMinimised)
{
    FramingWindowManager window_manager(session.display_name(), WindowManagerHabits {});
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    Display* display = session.display();
    auto shown = [&] {
        XWindowAttributes attributes {};
        return XGetWindowAttributes(display, window, &attributes) && attributes.map_state != IsUnmapped;
    };
    Atom wm_state = XInternAtom(display, "WM_STATE", False);
    auto managed = [&] {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, window, wm_state, 0, 2, False, wm_state, &type, &format, &count, &after, &data);
        if (data)
            XFree(data);
        return count > 0;
    };
    ASSERT_TRUE(session.wait_until(managed, 10s));
    XUnmapWindow(display, window);
    XSync(display, False);
    ASSERT_TRUE(session.wait_until([&] { return !shown(); }, 5s));
    // Longer than the viewer first waits for a window manager's word.
    EXPECT_FALSE(session.wait_until(shown, 1s)) << "shown again while the window manager said nothing yet";
    long iconic[2] = { IconicState, None };
    XChangeProperty(display, window, wm_state, wm_state, 32, PropModeReplace, reinterpret_cast<unsigned char*>(iconic), 2);
    XSync(display, False);
    EXPECT_FALSE(session.wait_until(shown, 2s)) << "mapped while WM_STATE says minimised";
    EXPECT_TRUE(viewer->running());
}

// Without tiles the error box comes before the main window; ticks run while
// it is open, so the window shows the status line from its first moment.
TEST_F(WindowTest, MissingImagesFolderShowsOneErrorBoxBeforeTheWindow)
{
    ViewerFolder folder("noimages");
    viewer = session.launch(folder.copy_viewer("MapView.bin"));

    Window box = session.wait_for_window([this](Window w) { return session.title(w) == "Mapview"; });
    ASSERT_NE(box, None) << "no error box captioned with the application title";
    EXPECT_EQ(session.find_viewable([this](Window w) { return is_main_window(w, "Mapview"); }), None);
    // With no main window yet, the box is centred on the screen.
    Geometry placed = session.client_geometry(box);
    EXPECT_NEAR(placed.x + placed.width / 2, SCREEN_WIDTH / 2, 1);
    EXPECT_NEAR(placed.y + placed.height / 2, SCREEN_HEIGHT / 2, 1);
    // Ticks run while the box is open: the hidden main window's title
    // becomes the status line before the box is dismissed.
    Window hidden = None;
    ASSERT_TRUE(session.wait_until([&] { return (hidden = hidden_main_window("Mapview")) != None; }, 10s));
    EXPECT_TRUE(is_status_line(session.wait_for_title(hidden, is_status_line)));
    dismiss_box(box);

    Window window = wait_for_main_window("Mapview");
    ASSERT_NE(window, None);
    EXPECT_TRUE(is_status_line(session.title(window))) << "first title: " << session.title(window);
    EXPECT_EQ(session.find_viewable([this](Window w) { return session.title(w) == "Mapview"; }), None);
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

// The tick that cannot draw reports it; the next one runs as usual. (That
// the failed tick sets no title is pinned by the unit tests: here ticks go
// on inside the box, and the next one may have set it by the time it is
// read.)
TEST_F(WindowTest, TickWithoutASurfaceShowsTheErrorBoxAndTheNextTickPaints)
{
    viewer = session.launch(FAULTY_VIEWER, { "MAPVIEW_FAULT=surface" });
    Window box = session.wait_for_window([this](Window w) { return session.title(w) == "mapview-faulty"; });
    ASSERT_NE(box, None);
    Window window = wait_for_main_window("mapview-faulty");
    ASSERT_NE(window, None);
    dismiss_box(box);
    EXPECT_EQ(session.wait_for_title(window, is_status_line), status_line(0, 0, 0, 0));
}

// Failures before the window exists end in the last-resort box and exit
// code 1.
class StartUpFailureTest : public ViewerTest {
protected:
    void expect_last_resort_box_and_exit_code_one()
    {
        Window box = session.wait_for_window([this](Window w) { return session.title(w) == "Application Error"; });
        ASSERT_NE(box, None);
        EXPECT_EQ(session.find_viewable([this](Window w) { return is_main_window(w); }), None);
        dismiss_box(box);
        EXPECT_EQ(viewer->wait_exit(10s), 1);
    }
};

TEST_F(StartUpFailureTest, TimerThatCannotStart)
{
    viewer = session.launch(FAULTY_VIEWER, { "MAPVIEW_FAULT=timer" });
    expect_last_resort_box_and_exit_code_one();
}

// A program that cannot read its own path: here, with an empty /proc in a
// mount namespace of its own, which takes root. The new namespace's /proc
// is made private before it is covered, so that nothing outside sees the
// change; the root may be no mount point (a chroot), so its propagation is
// left as it is.
TEST_F(StartUpFailureTest, ProgramPathThatCannotBeRead)
{
    if (std::system("unshare --mount --propagation unchanged true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no mount namespace to be had here";
    viewer = session.launch("/usr/bin/unshare", {},
        { "--mount", "--propagation", "unchanged", "/bin/sh", "-c",
            "mount --make-private /proc && mount -t tmpfs none /proc || exit 77; exec \"$0\"", VIEWER });
    // The covering fails or the box comes, whichever is first.
    std::optional<int> exit_code;
    ASSERT_TRUE(session.wait_until([&] {
        exit_code = viewer->wait_exit(0ms);
        return exit_code || session.find_viewable([this](Window w) { return session.title(w) == "Application Error"; });
    }, 10s));
    if (exit_code == 77)
        GTEST_SKIP() << "/proc cannot be covered here";
    expect_last_resort_box_and_exit_code_one();
}

// An X server that cannot hold a tile's picture fails that tile's load: its
// error box, then the window; the server's error does not end the viewer.
class SmallServerTest : public ViewerTest {
protected:
    // About 30 MiB more than the server needs to start: the window and the
    // boxes fit, a 4096 x 4096 picture (64 MiB on the server) does not.
    SmallServerTest()
        : ViewerTest({ .address_space_mb = 260 })
    {
    }
};

TEST_F(SmallServerTest, TileTheServerCannotHoldIsReportedAndTheViewerGoesOn)
{
    ViewerFolder folder("smallserver");
    // 4096 x 4096 in 8-bit RLE that ends at once: 62 bytes on disk.
    folder.write_tile(0, testing_support::BmpBuilder().file_header(58).info_header(4096, 4096, 8, 1, 1).color(0).raw({ 0, 1 }).bytes);
    viewer = session.launch(folder.copy_viewer());

    Window box = session.wait_for_window([this](Window w) { return session.title(w) == "mapview"; }, 30s);
    ASSERT_NE(box, None) << "no error box; the viewer " << (viewer->running() ? "runs" : "has ended");
    dismiss_box(box);
    Window window = wait_for_main_window();
    ASSERT_NE(window, None);
    EXPECT_TRUE(is_status_line(session.wait_for_title(window, is_status_line)));
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

// A palette screen (depth 8, PseudoColor) shows the map in the nearest
// colours of a 6 × 6 × 6 cube: each channel within half a step of the
// tile's, 51 / 2.
class PaletteScreenTest : public ViewerTest {
protected:
    PaletteScreenTest()
        : ViewerTest({ .depth = 8, .visual_class = PseudoColor })
    {
    }
};

TEST_F(PaletteScreenTest, ShowsTheMapInTheNearestColoursOfACube)
{
    ViewerFolder folder("palette");
    viewer = folder.launch_keeping_errors(session, VIEWER);
    Window window = wait_for_main_window();
    ASSERT_NE(window, None);
    EXPECT_TRUE(is_status_line(session.wait_for_title(window, is_status_line)));
    CellsSeen seen;
    EXPECT_TRUE(session.wait_until([&] { return (seen = cells_seen(session.capture(window, 480, 480), 0, 0, 26)).all_tiles(); }, 5s))
        << "cell " << seen.first_other << " is none of the tiles";
    // Exactly: the tiles have colours off the cube.
    EXPECT_FALSE(cells_seen(session.capture(window, 480, 480), 0, 0).all_tiles());
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
    EXPECT_EQ(folder.error_text(), "");
}

}
