// SPDX-License-Identifier: MIT
#include "pointer_delivery.h"

#include <gtest/gtest.h>

namespace {

using platform::PhysicalButton;
using platform::PointerAction;
using platform::PointerInput;
using platform::PointerRouter;

constexpr auto Press = PointerAction::Press;
constexpr auto Release = PointerAction::Release;
constexpr auto Move = PointerAction::Move;
constexpr auto L = PhysicalButton::Left;
constexpr auto M = PhysicalButton::Middle;
constexpr auto R = PhysicalButton::Right;
// Other and NO_BUTTON are the same value, so the button alone can't tell a move from a press of a
// further button. The action does: a Move with this value inside the window is delivered, while a
// Press or Release with it is not.
constexpr auto Other = PhysicalButton::Other;
constexpr auto NO_BUTTON = PhysicalButton::Other;

// One input and whether the router should hand it on. The router is told inside as it stands and
// play() does not work it out from x and y, so a new row must keep the three in agreement.
struct Row {
    const char* what;
    PointerAction action;
    PhysicalButton button;
    int x, y;
    bool inside;
    bool delivered;
};

// The router comes by reference, so a capture taken in one row still holds in the next, and from
// one call of play() to the next. The order of the rows is therefore part of each case. A mismatch
// is not fatal: the rows after it still run.
void play(const std::vector<Row>& rows, PointerRouter& router)
{
    for (const Row& row : rows) {
        PointerInput input { row.action, row.button, row.x, row.y, row.inside, false, 0 };
        auto delivery = router.route(input);
        EXPECT_EQ(delivery.has_value(), row.delivered) << row.what;
        // An empty delivery has no coordinates to read. Those of a full one must be the input's
        // own, not clipped to the window: (-40, 600) arrives as (-40, 600).
        if (delivery) {
            EXPECT_EQ(delivery->x, row.x) << row.what;
            EXPECT_EQ(delivery->y, row.y) << row.what;
        }
    }
}

TEST(PointerDelivery, LeftPressCapturesUntilTheLeftRelease)
{
    PointerRouter router;
    // The right button's press and release come in the middle of the capture and must not end it.
    // The left release is itself still delivered outside, so the capture may end only after that
    // release is routed.
    play({
             { "move inside", Move, NO_BUTTON, 10, 10, true, true },
             { "move outside, no button", Move, NO_BUTTON, -5, 10, false, false },
             { "left press", Press, L, 10, 10, true, true },
             { "move outside while captured", Move, NO_BUTTON, -40, 600, false, true },
             { "right press outside while captured", Press, R, -40, 600, false, true },
             { "right release outside while captured", Release, R, -40, 600, false, true },
             { "left release outside ends the capture", Release, L, -40, 600, false, true },
             // No capture is left: a move outside reaches nothing.
             { "move outside after the capture", Move, NO_BUTTON, -41, 600, false, false },
         },
        router);
}

TEST(PointerDelivery, RightAndMiddleTakeNoCapture)
{
    PointerRouter router;
    play({
             { "right press inside", Press, R, 100, 100, true, true },
             { "move inside", Move, NO_BUTTON, 470, 100, true, true },
             { "move outside", Move, NO_BUTTON, 490, 100, false, false },
             { "right release outside", Release, R, 490, 100, false, false },
             { "middle press inside", Press, M, 5, 5, true, true },
             { "middle release inside", Release, M, 5, 5, true, true },
             { "middle press outside", Press, M, -5, 5, false, false },
             // No capture was taken: a move outside reaches nothing.
             { "move outside afterwards", Move, NO_BUTTON, -5, 5, false, false },
         },
        router);
}

TEST(PointerDelivery, FurtherButtonsAndCancelledCapturesCallNothing)
{
    PointerRouter router;
    play({
             { "button 8 inside", Press, Other, 10, 10, true, false },
             { "button 8 release", Release, Other, 10, 10, true, false },
             { "left press", Press, L, 10, 10, true, true },
         },
        router);
    // The capture goes without a release being delivered, so the left release at (-3, -3) counts
    // as plain outside input. The press after it shows that the router still takes input once
    // cancelled.
    router.cancel_capture();
    play({
             { "left release outside after cancel", Release, L, -3, -3, false, false },
             { "left press again", Press, L, 10, 10, true, true },
             { "left release inside", Release, L, 10, 10, true, true },
         },
        router);
}

TEST(PointerDelivery, SecondPressOfADoubleClickCarriesSsDouble)
{
    PointerRouter router;
    PointerInput press { Press, L, 1, 2, true, true, ssLeft };
    auto delivery = router.route(press);
    ASSERT_TRUE(delivery);
    // ssLeft came in with the input; ssDouble is added by the router from the double-click flag.
    EXPECT_EQ(delivery->shift, ssLeft | ssDouble);
    EXPECT_EQ(delivery->button, mbLeft);
    // The double-click flag is set here too, yet the shift must stay 0: a release does not carry
    // ssDouble.
    PointerInput release { Release, R, 1, 2, true, true, 0 };
    delivery = router.route(release);
    ASSERT_TRUE(delivery);
    EXPECT_EQ(delivery->shift, 0);
    EXPECT_EQ(delivery->button, mbRight);
}

}
