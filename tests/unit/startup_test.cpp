// SPDX-License-Identifier: MIT
#include "view_fixture.h"

#include <algorithm>

namespace {

using testing_support::ViewFixture;

class StartupTest : public ViewFixture { };

TEST_F(StartupTest, CreateFormStartsTheTimerBeforeTheWindowAndLoadsTilesInOrder)
{
    // Values other than 0, so that a reset during creation would show in the checks at the end.
    StarX = 7;
    StarY = -9;
    create_form();

    std::string folder = ExtractFileDir(Application->ExeName) + PathDelim + "images" + PathDelim;
    std::vector<std::string> expected = {
        "timer 100",
        "window",
        "load:" + folder + "0.bmp",
        "load:" + folder + "1.bmp",
        "load:" + folder + "2.bmp",
    };
    // The whole log is compared, so an additional event fails the test as much as a wrong order
    // does.
    EXPECT_EQ(log.events, expected);
    EXPECT_EQ(ExeDir, ExtractFileDir(Application->ExeName));
    EXPECT_EQ(Application->MainForm, Form1);
    EXPECT_EQ(log.last_settings.left, 192);
    EXPECT_EQ(log.last_settings.top, 113);
    EXPECT_EQ(log.last_settings.client_width, 480);
    EXPECT_EQ(log.last_settings.caption, "Form1");
    for (TBitmap* tile : Tiles)
        ASSERT_TRUE(tile && !tile->Empty());
    // StarX and StarY are not touched.
    EXPECT_EQ(StarX, 7);
    EXPECT_EQ(StarY, -9);
}

TEST_F(StartupTest, MapIsDrawnColumnByColumnFromOneSeedAfterTheLoads)
{
    // The faked clock supplies the map's seed. The three variables below start away from 0 so that
    // their reset can be seen.
    fake_clock.milliseconds = 4242;
    Mx = 5;
    MY = 6;
    Dragging = 1;
    create_form();

    // The generator's first 100 draws of 0..2 from the seed 4242, ten to a
    // column, top to bottom; worked out apart from the program.
    const char* columns[MAP_SIZE] = { "0111212201", "0210201222", "0121012120", "2011202110", "1200011202",
        "1112210120", "2110021122", "2122202220", "1121120222", "2020200020" };
    for (int i = 0; i < MAP_SIZE; ++i) {
        // Each string is a column and j runs down it, so cell (i, j) is draw i * 10 + j, counted
        // from 0: Map[1][1] is draw 11, the '2' in "0210201222".
        for (int j = 0; j < MAP_SIZE; ++j)
            ASSERT_EQ(Map[i][j], columns[i][j] - '0') << "cell " << i << "," << j;
    }
    EXPECT_EQ(Mx, 0);
    EXPECT_EQ(MY, 0);
    EXPECT_EQ(Dragging, 0);
}

class FailedLoadTest : public ViewFixture, public ::testing::WithParamInterface<int> { };

// A failed load ends FormCreate at once: later tiles are never created or
// opened, the map is not drawn and the offset is not reset.
TEST_P(FailedLoadTest, LeavesThePartialStateAndOneErrorBox)
{
    const int failing = GetParam();
    // The separator is made a string first, because adding a char to a literal would move the
    // pointer instead of joining text.
    failing_file = std::string(1, PathDelim) + "images" + PathDelim + std::to_string(failing) + ".bmp";
    Mx = 5;
    create_form();

    // A tile is created just before its own load. With failing = 1, tile 0 holds a picture, tile 1
    // exists but is empty, and tile 2 is still null.
    for (int k = 0; k < 3; ++k) {
        if (k < failing)
            EXPECT_TRUE(Tiles[k] && !Tiles[k]->Empty());
        else if (k == failing)
            EXPECT_TRUE(Tiles[k] && Tiles[k]->Empty());
        else
            EXPECT_EQ(Tiles[k], nullptr);
    }
    // The clock gives the seed, so no read of it means that the map's drawing was not begun.
    EXPECT_EQ(fake_clock.reads, 0);
    EXPECT_TRUE(std::all_of(&Map[0][0], &Map[0][0] + 100, [](std::int32_t cell) { return cell == 0; }));
    EXPECT_EQ(Mx, 5);
    auto loads = std::count_if(log.events.begin(), log.events.end(), [](auto& e) { return e.starts_with("load:"); });
    // The failed load is logged as well: a failure at tile 2 leaves three entries.
    EXPECT_EQ(loads, failing + 1);
    EXPECT_EQ(log.events.back(), "box:" + Application->Title + ":Stream read error.");
    // The failure is reported in the box and does not undo the form, which still becomes the main
    // one.
    EXPECT_EQ(Application->MainForm, Form1);
}

INSTANTIATE_TEST_SUITE_P(EachTile, FailedLoadTest, ::testing::Values(0, 1, 2));

TEST_F(StartupTest, TimerThatCannotStartFailsTheWindowBeforeItExists)
{
    faults->timer_start_fails = true;
    // Unlike a failed tile, this failure leaves create_form() as an exception. FAIL() ends the
    // test if the call returns, and an exception of a type other than EReadError is not caught
    // here.
    try {
        create_form();
        FAIL() << "CreateForm returned";
    } catch (const EReadError& failure) {
        EXPECT_EQ(failure.Message, "Error reading Timer1.OnTimer: Not enough timers available");
    }
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "window"), 0);
    EXPECT_EQ(Application->MainForm, nullptr);
}

TEST(FatalFailureText, FollowsTheLastResortFormat)
{
    // The address is padded to eight upper-case hex digits. The message gets a period only where
    // it lacks one, as "Done." in the second case shows.
    EXPECT_EQ(platform::fatal_failure_text("EReadError", "mapview", 0x1A2B,
                  "Error reading Timer1.OnTimer: Not enough timers available"),
        "Exception EReadError in module mapview at 00001A2B.\r\n"
        "Error reading Timer1.OnTimer: Not enough timers available.\r\n");
    EXPECT_EQ(platform::fatal_failure_text("Exception", "m", 0, "Done."), "Exception Exception in module m at 00000000.\r\nDone.\r\n");
}

}
