// SPDX-License-Identifier: MIT
// Pointer events through the form, as the window system hands them over.
#include "view_fixture.h"

namespace {

using platform::PhysicalButton;
using platform::PointerAction;

class FormEventsTest : public testing_support::CreatedViewFixture {
protected:
    void input(PointerAction action, PhysicalButton button, int x, int y)
    {
        bool inside = x >= 0 && y >= 0 && x < 480 && y < 480;
        Form1->pointer_input({ action, button, x, y, inside, false, 0 });
    }
};

TEST_F(FormEventsTest, LeftDragOutsideReachesTheHandlersUntilTheRelease)
{
    input(PointerAction::Press, PhysicalButton::Left, 100, 100);
    input(PointerAction::Move, PhysicalButton::Other, -50, 100);
    EXPECT_EQ(Mx, 120);
    EXPECT_EQ(StarX, -50);
    input(PointerAction::Release, PhysicalButton::Left, -50, 100);
    EXPECT_EQ(Dragging, 0);
}

// A capture that another window takes ends with no release: moves and the
// release outside the window no longer reach the handlers.
TEST_F(FormEventsTest, CaptureTakenByAnotherWindowEndsWithoutARelease)
{
    input(PointerAction::Press, PhysicalButton::Left, 100, 100);
    Form1->capture_lost();
    input(PointerAction::Move, PhysicalButton::Other, 600, 100);
    input(PointerAction::Release, PhysicalButton::Left, 600, 100);
    EXPECT_EQ(Dragging, 1);
    EXPECT_EQ(StarX, 100);
}

// An error box during a left drag ends the capture with no release: the
// drag goes on, and the release outside the window no longer arrives.
TEST_F(FormEventsTest, ErrorBoxEndsTheCaptureWithoutARelease)
{
    input(PointerAction::Press, PhysicalButton::Left, 100, 100);
    faults->surface_failures = 1;
    fake_system->last_timer->tick();
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "release capture"), 1);
    EXPECT_EQ(Dragging, 1);
    input(PointerAction::Move, PhysicalButton::Other, 600, 100);
    input(PointerAction::Release, PhysicalButton::Left, 600, 100);
    EXPECT_EQ(Dragging, 1);
    EXPECT_EQ(StarX, 100);
    input(PointerAction::Move, PhysicalButton::Other, 90, 100);
    EXPECT_EQ(Mx, 10);
}

}
