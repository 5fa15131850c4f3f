// SPDX-License-Identifier: MIT
#include "viewer_folder.h"

#include <map>
#include <random>
#include <sstream>
#include <thread>

namespace {

using namespace e2e;

class StressTest : public ViewerTest { };

// Thousands of random pointer events: all three buttons, the wheel, double
// clicks, presses during drags, moves inside and far outside the window,
// releases anywhere. The viewer lives and the offset stays in 0..120.
TEST_F(StressTest, RandomPointerStormKeepsTheOffsetInRange)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    const unsigned seed = 20261215;
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    bool held[4] = {};
    const int buttons[] = { 1, 2, 3 };
    for (int event = 0; event < 4000; ++event) {
        int kind = pick(0, 9);
        if (kind < 5) {
            bool far = pick(0, 3) == 0;
            session.move_pointer(far ? pick(0, 1279) : LEFT + pick(-20, 500), far ? pick(0, 1023) : TOP + pick(-20, 500));
        } else if (kind < 8) {
            int button = buttons[pick(0, 2)];
            session.button(button, !held[button]);
            held[button] = !held[button];
        } else if (kind == 8) {
            int button = buttons[pick(0, 2)];
            if (!held[button]) {
                for (int click = 0; click < 4; ++click)
                    session.button(button, click % 2 == 0);
            }
        } else {
            int wheel = pick(4, 5);
            session.button(wheel, true);
            session.button(wheel, false);
        }
        if (event % 100 == 99) {
            // Whichever tick the title is from, its offset is in range.
            ASSERT_TRUE(viewer->running()) << "after event " << event;
            std::optional<StatusLine> line = parse_status_line(session.title(window));
            ASSERT_TRUE(line && line->mx >= 0 && line->mx <= 120 && line->my >= 0 && line->my <= 120)
                << session.title(window) << " after event " << event;
        }
    }
    for (int button : buttons) {
        if (held[button])
            session.button(button, false);
    }
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

// Another client frees the viewer's tiles on the server (any client may
// free any resource it names): every copy of them fails from then on, a
// hundred a tick. Each kind of error is reported at its 1st, 10th, 100th
// and 1000th time, not thousands of times.
TEST_F(StressTest, ErrorsAnotherClientProvokesAreReportedWithoutFlooding)
{
    ViewerFolder folder("error-flood");
    std::string program = folder.copy_viewer();
    folder.copy_tiles();
    viewer = folder.launch_keeping_errors(session, program);
    Window window = wait_for_main_window();
    ASSERT_NE(window, None);
    ASSERT_TRUE(is_status_line(session.wait_for_title(window, is_status_line)));
    // The viewer's pictures are made after its window, from the ids that
    // follow the window's; whatever else those name is not a pixmap, and
    // the server refuses this client those.
    Display* display = session.display();
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    for (XID id = window + 1; id <= window + 64; ++id)
        XFreePixmap(display, id);
    XSync(display, False);
    XSetErrorHandler(previous);
    ASSERT_TRUE(session.wait_until(
        [&] { return folder.error_text().find(", 1000 times so far") != std::string::npos; }, 20s))
        << folder.error_text();
    std::istringstream lines(folder.error_text());
    std::map<std::string, int> reports;
    for (std::string line; std::getline(lines, line);)
        ++reports[line.substr(0, line.find(", "))];
    for (const auto& [kind, count] : reports)
        EXPECT_EQ(count, 4) << kind;
    EXPECT_TRUE(viewer->running());
}

class SoakTest : public ViewerTest { };

// Over 600 ticks, with the title changing now and then, the resident memory
// stays where it was after the first seconds, and while nothing happens the
// viewer wakes once a tick.
TEST_F(SoakTest, RunsSixHundredTicksWithFlatMemoryAndOneWakeUpPerTick)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    auto step = std::chrono::milliseconds(500);
    long settled_rss = 0;
    long largest_rss = 0;
    for (int n = 0; n < 130; ++n) {
        session.move_pointer(LEFT + 10 + n % 400, TOP + 10 + n % 300);
        std::this_thread::sleep_for(step);
        long rss = viewer->status_field("VmRSS");
        if (n == 10)
            settled_rss = rss;
        if (n >= 10)
            largest_rss = std::max(largest_rss, rss);
    }
    ASSERT_TRUE(viewer->running());
    EXPECT_LE(largest_rss - settled_rss, 64) << "KiB grown after the first seconds";

    long before = viewer->status_field("voluntary_ctxt_switches");
    std::this_thread::sleep_for(std::chrono::seconds(5));
    long wake_ups = viewer->status_field("voluntary_ctxt_switches") - before;
    // 50 ticks in 5 s, one wake-up each, and a little slack for the edges.
    EXPECT_LE(wake_ups, 55);
    EXPECT_GE(wake_ups, 40) << "the timer did not tick";
    session.close_window(window);
    EXPECT_EQ(viewer->wait_exit(10s), 0);
}

}
