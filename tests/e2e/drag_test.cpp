// SPDX-License-Identifier: MIT
#include "tiles_seen.h"
#include "viewer.h"

#include <filesystem>

namespace {

using namespace e2e;

constexpr int LEFT_BUTTON = 1;
constexpr int RIGHT_BUTTON = 3;

class DragTest : public ViewerTest {
protected:
    void SetUp() override
    {
        window = start_showing_status();
        ASSERT_NE(window, None);
    }

    // Window-relative pointer position, as the title reports it.
    void move(int x, int y) { session.move_pointer(LEFT + x, TOP + y); }
    void expect_title(const std::string& want)
    {
        EXPECT_EQ(session.wait_for_title(window, [&](const std::string& t) { return t == want; }), want);
    }

    Window window = None;
};

// A drag from offset (50, 0) that clamps at both limits and goes on outside
// the window; the pointer cannot go above the screen, so the step above the
// window goes to -100.
TEST_F(DragTest, LeftDragFollowsThePointerClampsAndGoesOnOutsideTheWindow)
{
    move(200, 200);
    session.button(LEFT_BUTTON, true);
    move(150, 200);
    expect_title(status_line(150, 200, 50, 0));
    session.button(LEFT_BUTTON, false);

    move(200, 200);
    expect_title(status_line(200, 200, 50, 0));
    session.button(LEFT_BUTTON, true);
    move(230, 190);
    expect_title(status_line(230, 190, 20, 10));
    move(300, 100);
    expect_title(status_line(300, 100, 0, 100));
    move(290, 100);
    expect_title(status_line(290, 100, 10, 100));
    move(290, -100);
    expect_title(status_line(290, -100, 10, 120));
    move(600, -100);
    expect_title(status_line(600, -100, 0, 120));
    session.button(LEFT_BUTTON, false);
    // The release outside reached the window: later moves do not scroll.
    move(100, 100);
    expect_title(status_line(100, 100, 0, 120));
}

// A right press takes no capture: moves and the release outside the window
// are not delivered, so the drag goes on when the pointer comes back.
TEST_F(DragTest, RightDragIsBlindOutsideTheWindow)
{
    move(200, 200);
    session.button(RIGHT_BUTTON, true);
    move(150, 200);
    expect_title(status_line(150, 200, 50, 0));
    move(-50, 200);
    move(140, 200);
    expect_title(status_line(140, 200, 60, 0));
    move(-50, 200);
    session.button(RIGHT_BUTTON, false);
    move(130, 200);
    expect_title(status_line(130, 200, 70, 0));
}

// Every cell seen through the window is one of the tiles at the offset the
// title reports.
TEST_F(DragTest, ClientAreaShowsTheTilesAtTheReportedOffset)
{
    move(300, 300);
    session.button(LEFT_BUTTON, true);
    move(263, 217);
    expect_title(status_line(263, 217, 37, 83));
    session.button(LEFT_BUTTON, false);
    // Columns 0..8 and rows 1..9 cover the client area at this offset.
    EXPECT_EQ(expect_cells_are_tiles(session.capture(window, 480, 480), 37, 83), 9 * 9);
}

// On a DirectColor screen the colours go through the colormap; the window's
// shows the tiles as they are.
class DirectColorTest : public ViewerTest {
protected:
    DirectColorTest()
        : ViewerTest({ .visual_class = DirectColor })
    {
    }
};

TEST_F(DirectColorTest, ClientAreaShowsTheTiles)
{
    Window window = start_showing_status();
    ASSERT_NE(window, None);
    EXPECT_EQ(expect_cells_are_tiles(session.capture(window, 480, 480), 0, 0), 8 * 8);
}

}
