// SPDX-License-Identifier: MIT
#include "view_fixture.h"

namespace {

using testing_support::Copy;

class PaintingTest : public testing_support::CreatedViewFixture {
protected:
    void tick() { fake_system->last_timer->tick(); }
    std::vector<std::string> titles() const
    {
        std::vector<std::string> found;
        for (const std::string& event : log.events) {
            if (event.starts_with("title:"))
                found.push_back(event.substr(6));
        }
        return found;
    }
};

// The tiles' pictures are made in load order, so a copy's picture number
// is its tile number; a copy cut by the client area's edge still tells
// where its tile's corner was.
TEST_F(PaintingTest, TilesAreDrawnColumnByColumnAtTheOffset)
{
    struct Case {
        int mx, my;
    } cases[] = { { 0, 0 }, { 120, 120 }, { 30, 0 } };
    for (const Case& c : cases) {
        log.copies.clear();
        Mx = c.mx;
        MY = c.my;
        Form1->Timer1Timer(Form1->Timer1);
        std::size_t n = 0;
        for (int i = 0; i < 10; ++i) {
            for (int j = 0; j < 10; ++j) {
                int left = i * 60 - c.mx, top = j * 60 - c.my;
                if (left >= 480 || top >= 480 || left + 60 <= 0 || top + 60 <= 0)
                    continue;
                ASSERT_LT(n, log.copies.size()) << "cell " << i << "," << j << " not drawn";
                const Copy& copy = log.copies[n++];
                EXPECT_EQ(copy.x - copy.source_x, left) << "cell " << i << "," << j;
                EXPECT_EQ(copy.y - copy.source_y, top) << "cell " << i << "," << j;
                EXPECT_EQ(copy.picture, Map[i][j]) << "cell " << i << "," << j;
            }
        }
        EXPECT_EQ(n, log.copies.size());
    }
}

TEST_F(PaintingTest, StatusLineShowsSignedValuesAndIsSentOnlyWhenItChanges)
{
    struct Case {
        int star_x, star_y, mx, my;
        const char* line;
    } cases[] = {
        { 0, 0, 0, 0, "StarX=0 StarY=0 Mx=0 MY=0" },
        { -7, 250, 120, 35, "StarX=-7 StarY=250 Mx=120 MY=35" },
        { -15, -2147483647 - 1, 1, 0, "StarX=-15 StarY=-2147483648 Mx=1 MY=0" },
    };
    for (const Case& c : cases) {
        log.events.clear();
        StarX = c.star_x;
        StarY = c.star_y;
        Mx = c.mx;
        MY = c.my;
        tick();
        tick();
        EXPECT_EQ(titles(), std::vector<std::string> { c.line });
        EXPECT_EQ(Form1->Caption.str(), c.line);
    }
}

// The surface is obtained once for the 100 requests and let go after the
// tick; the copies are clipped to the 480 x 480 client area.
TEST_F(PaintingTest, TickObtainsTheSurfaceOnceAndClipsEveryCopy)
{
    Mx = 30;
    MY = 0;
    tick();
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "obtain"), 1);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "release"), 1);
    // Columns 0..8 and rows 0..7 show: 9 x 8 copies.
    ASSERT_EQ(log.copies.size(), 72u);
    EXPECT_EQ(log.copies.front(), (Copy { log.copies.front().picture, 30, 0, 30, 60, 0, 0 }));
    const Copy& last = log.copies.back();
    EXPECT_EQ((std::array<int, 6> { last.source_x, last.source_y, last.width, last.height, last.x, last.y }),
        (std::array<int, 6> { 0, 0, 30, 60, 450, 420 }));
}

TEST_F(PaintingTest, SurfaceFailureSkipsTheRestOfTheTickAndIsReported)
{
    faults->surface_failures = 1;
    tick();
    EXPECT_TRUE(log.copies.empty());
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(log.events.back(), "box:" + Application->Title + ":Error creating window device context.");
    log.events.clear();
    tick();
    EXPECT_EQ(log.copies.size(), 64u);
    EXPECT_EQ(titles(), std::vector<std::string> { "StarX=0 StarY=0 Mx=0 MY=0" });
}

// After a failed start-up every cell names slot 0; an empty slot draws
// nothing, yet the title follows the status line.
TEST_F(PaintingTest, EmptyTilesDrawNothingButTheTitleFollows)
{
    // A tile file of 0 bytes loads as an empty tile.
    fake_files.files = [](const std::string&) { return platform::FileContents {}; };
    for (TBitmap* tile : Tiles)
        tile->LoadFromFile("empty.bmp");
    tick();
    EXPECT_TRUE(log.copies.empty());
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "obtain"), 0);
    EXPECT_EQ(titles(), std::vector<std::string> { "StarX=0 StarY=0 Mx=0 MY=0" });
}

TEST_F(PaintingTest, LargerTileIsCopiedWholeAtItsOwnSize)
{
    fake_files.files = [](const std::string&) {
        return platform::FileContents { 0, false, testing_support::solid_bitmap_file(70, 65, 0) };
    };
    Tiles[0]->LoadFromFile("larger.bmp");
    for (auto& column : Map) {
        for (std::int32_t& cell : column)
            cell = 1;
    }
    Map[0][0] = 0;
    tick();
    EXPECT_EQ(log.copies.front().width, 70);
    EXPECT_EQ(log.copies.front().height, 65);
    EXPECT_EQ(log.copies[1].y, 60);
}

}
