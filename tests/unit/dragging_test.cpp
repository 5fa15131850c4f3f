// SPDX-License-Identifier: MIT
#include "view_fixture.h"

namespace {

enum class Act { Move, Press, Release };

struct Step {
    Act act;
    int x, y;
    int mx, my, star_x, star_y, dragging;
};

class DraggingTest : public testing_support::CreatedViewFixture {
protected:
    void play(const std::vector<Step>& steps, TMouseButton button = mbLeft)
    {
        int n = 0;
        for (const Step& step : steps) {
            switch (step.act) {
            case Act::Move:
                Form1->FormMouseMove(Form1, 0, step.x, step.y);
                break;
            case Act::Press:
                Form1->FormMouseDown(Form1, button, 0, step.x, step.y);
                break;
            case Act::Release:
                Form1->FormMouseUp(Form1, button, 0, step.x, step.y);
                break;
            }
            EXPECT_EQ((std::array<int, 5> { Mx, MY, StarX, StarY, Dragging }),
                (std::array<int, 5> { step.mx, step.my, step.star_x, step.star_y, step.dragging }))
                << "step " << n;
            ++n;
        }
    }
};

// A drag from offset (50, 0): it follows the pointer, clamps at both
// limits, goes on above the window and ends with the left release.
TEST_F(DraggingTest, DragFromOffset50FollowsClampsAndEndsOnRelease)
{
    Mx = 50;
    play({
        { Act::Move, 200, 200, 50, 0, 200, 200, 0 },
        { Act::Press, 200, 200, 50, 0, 200, 200, 1 },
        { Act::Move, 230, 190, 20, 10, 230, 190, 1 },
        { Act::Move, 300, 100, 0, 100, 300, 100, 1 },
        { Act::Move, 290, 100, 10, 100, 290, 100, 1 },
        { Act::Move, 290, -200, 10, 120, 290, -200, 1 },
        { Act::Release, 5, 5, 10, 120, 290, -200, 0 },
        { Act::Move, 100, 100, 10, 120, 100, 100, 0 },
    });
}

TEST_F(DraggingTest, ClampCutsInOneStepAndTurnsBackAtOnce)
{
    Mx = 60;
    play({
        { Act::Press, 400, 10, 60, 0, 400, 10, 1 },
        { Act::Move, -100, 10, 120, 0, -100, 10, 1 },  // 500 to the left: 120, not 560
        { Act::Move, -90, 10, 110, 0, -90, 10, 1 },    // 10 back to the right
        { Act::Move, -90, 10, 110, 0, -90, 10, 1 },    // same place: nothing changes
        { Act::Move, 200, -30, 0, 40, 200, -30, 1 },   // axes clamp apart
        { Act::Move, 900, 900, 0, 0, 900, 900, 1 },
        { Act::Release, 900, 900, 0, 0, 900, 900, 0 },
    });
}

TEST_F(DraggingTest, MovesWithoutADragNeverScroll)
{
    Mx = 70;
    MY = 80;
    play({
        { Act::Move, 10, 10, 70, 80, 10, 10, 0 },
        { Act::Release, 50, 50, 70, 80, 10, 10, 0 },
        { Act::Move, 400, 400, 70, 80, 400, 400, 0 },
        { Act::Press, 100, 100, 70, 80, 100, 100, 1 },
        { Act::Release, 100, 100, 70, 80, 100, 100, 0 },
    });
}

// Left press, right press, right release: the first release ends the drag
// while the left button is still down.
TEST_F(DraggingTest, AnyReleaseEndsTheDrag)
{
    Form1->FormMouseDown(Form1, mbLeft, ssLeft, 100, 100);
    Form1->FormMouseDown(Form1, mbRight, ssLeft | ssRight, 100, 100);
    Form1->FormMouseUp(Form1, mbRight, ssLeft, 100, 100);
    Form1->FormMouseMove(Form1, ssLeft, 50, 50);
    EXPECT_EQ(Mx, 0);
    EXPECT_EQ(MY, 0);
    EXPECT_EQ(Dragging, 0);
}

}
