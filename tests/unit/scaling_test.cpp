// SPDX-License-Identifier: MIT
#include "forms.h"

#include <gtest/gtest.h>

namespace {

TEST(Scaling, ClientSizeFollowsTheHeightOfZeroInTheScaledFont)
{
    struct Case {
        int pixels_per_inch;
        int client;
    } cases[] = {
        { 96, 480 },
        { 99, 480 },  // the default font is 11 pixels high too: nothing scales
        { 120, 591 }, // 14-pixel font, "0" 16 pixels high
        { 72, 480 },  // 8-pixel font takes the smallest size
        { 144, 738 }, // 17-pixel font takes the 16-pixel size, "0" 20 high
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::scaled_client_size(480, c.pixels_per_inch, 11, 13), c.client) << c.pixels_per_inch;
}

}
