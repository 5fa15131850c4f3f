// SPDX-License-Identifier: MIT
// On a desktop of several monitors the window's place is measured from the
// primary monitor's corner, as a screen position is on Windows, and the
// start-up box is centred on that monitor: with no window manager and
// under openbox, which keeps a window where the program asked.
#include "viewer_folder.h"
#include "window_watch.h"

#include <ostream>

namespace {

using namespace e2e;

struct Layout {
    const char* name;
    int root_width, root_height;
    // The first takes the server's output (RandR 1.5 monitors, in order).
    std::vector<Monitor> monitors;
    // Xvfb's further arguments.
    std::vector<std::string> server_arguments;
    // The monitor whose corner the place is measured from: the primary one,
    // else the first the server lists (in the order they were set).
    Monitor expected;
    std::string window_manager = {};
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name << " " << layout.window_manager; }

bool within(const Geometry& inner, const Monitor& monitor)
{
    return inner.x >= monitor.x && inner.y >= monitor.y && inner.x + inner.width <= monitor.x + monitor.width
        && inner.y + inner.height <= monitor.y + monitor.height;
}

class MonitorsTest : public ViewerTest, public ::testing::WithParamInterface<Layout> {
protected:
    MonitorsTest()
        : ViewerTest({ .width = GetParam().root_width,
            .height = GetParam().root_height,
            .window_manager = GetParam().window_manager,
            .server_arguments = GetParam().server_arguments,
            .monitors = GetParam().monitors })
    {
    }
};

// The frame's outer corner at the monitor's corner + 192, 113, the whole
// frame (its title bar with it) on that monitor.
TEST_P(MonitorsTest, WindowSitsAtTheDefinedPlaceOnThePrimaryMonitor)
{
    const Monitor& monitor = GetParam().expected;
    WindowWatch watch(session.display_name());
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    Window frame = watch.top_level_of(window);
    auto outer = [&] { return session.client_geometry(frame); };
    EXPECT_TRUE(session.wait_until(
        [&] { return outer().x == monitor.x + LEFT && outer().y == monitor.y + TOP; }, 10s))
        << "outer corner at " << outer().x << ", " << outer().y;
    EXPECT_TRUE(within(outer(), monitor)) << outer().width << " x " << outer().height;
    if (!GetParam().window_manager.empty()) {
        Geometry client = session.client_geometry(window);
        EXPECT_GT(client.y, outer().y) << "no title bar";
    }
}

// A box that opens before the main window shows is centred on the monitor.
TEST_P(MonitorsTest, StartUpBoxIsCentredOnThePrimaryMonitor)
{
    const Monitor& monitor = GetParam().expected;
    ViewerFolder folder("monitors");
    viewer = session.launch(folder.copy_viewer());
    Window box = session.wait_for_window([this](Window w) { return session.title(w) == "mapview"; });
    ASSERT_NE(box, None);
    WindowWatch watch(session.display_name());
    Geometry client = session.client_geometry(box);
    int centre_x = client.x + client.width / 2, centre_y = client.y + client.height / 2;
    // A frame around it may take a few pixels from where it asked to be.
    EXPECT_NEAR(centre_x, monitor.x + monitor.width / 2, 40);
    EXPECT_NEAR(centre_y, monitor.y + monitor.height / 2, 40);
    EXPECT_TRUE(within(session.client_geometry(watch.top_level_of(box)), monitor));
    dismiss_box(box);
}

// A laptop's panel beside a larger primary monitor, bottoms aligned.
const Monitor PANEL_LEFT { 0, 360, 1920, 1080 };
const Monitor PRIMARY_RIGHT { 1920, 0, 2560, 1440, true };
const Monitor PRIMARY_AT_ORIGIN { 0, 0, 2560, 1440, true };
const Monitor PANEL_RIGHT { 2560, 360, 1920, 1080 };
const Monitor AWAY_FROM_ORIGIN { 400, 300, 1600, 900, true };
const Monitor RIGHT_UNMARKED { 1920, 0, 2560, 1440 };
const Monitor WHOLE_ROOT { 0, 0, 1280, 1024 };

std::vector<Layout> layouts()
{
    std::vector<Layout> base = {
        { "primary right, the other lower", 4480, 1440, { PRIMARY_RIGHT, PANEL_LEFT }, {}, PRIMARY_RIGHT },
        { "primary at 0,0", 4480, 1440, { PRIMARY_AT_ORIGIN, PANEL_RIGHT }, {}, PRIMARY_AT_ORIGIN },
        { "one monitor away from 0,0", 2400, 1400, { AWAY_FROM_ORIGIN }, {}, AWAY_FROM_ORIGIN },
        { "none marked primary", 4480, 1440, { PANEL_LEFT, RIGHT_UNMARKED }, {}, PANEL_LEFT },
        { "no RANDR", 1280, 1024, {}, { "-extension", "RANDR" }, WHOLE_ROOT },
    };
    std::vector<Layout> all;
    for (const char* window_manager : { "", "openbox" }) {
        for (Layout layout : base) {
            layout.window_manager = window_manager;
            all.push_back(layout);
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(MonitorsTest, MonitorsTest, ::testing::ValuesIn(layouts()));

}
