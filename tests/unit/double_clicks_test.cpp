// SPDX-License-Identifier: MIT
#include "double_clicks.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Replays lists of button presses through platform::DoubleClicks and checks, press by press,
// whether each is reported as the second of a double click. The answer depends on earlier presses,
// so a case feeds one fresh object in order. The table fixes the limits: presses 500 time units or
// 2 positions apart still pair, 501 or 3 do not.
struct Press {
    unsigned button;
    unsigned long time;
    int x, y;
    bool second; // of a double click
};

struct ClickCase {
    const char* name;
    std::vector<Press> presses;
};

// GoogleTest finds this through argument-dependent lookup and prints the case's name instead of
// its raw bytes.
void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class DoubleClickTest : public ::testing::TestWithParam<ClickCase> { };

TEST_P(DoubleClickTest, SecondPressesAreMarked)
{
    platform::DoubleClicks clicks;
    int index = 0;
    for (const Press& p : GetParam().presses) {
        SCOPED_TRACE(index++);
        EXPECT_EQ(clicks.second_press(p.button, p.time, p.x, p.y), p.second);
    }
}

// In the wrap case, 0x40 - 0xFFFFFF00 modulo 2^32 is 0x140, or 320, which is within 500.
INSTANTIATE_TEST_SUITE_P(Presses, DoubleClickTest,
    ::testing::Values(
        // Four quick presses are two double clicks, not three.
        ClickCase { "quick run pairs off",
            { { 1, 1000, 10, 10, false }, { 1, 1200, 10, 10, true }, { 1, 1400, 10, 10, false },
                { 1, 1500, 10, 10, true } } },
        ClickCase { "at the limits of time and place",
            { { 1, 1000, 10, 10, false }, { 1, 1500, 12, 8, true } } },
        ClickCase { "too slow", { { 1, 1000, 10, 10, false }, { 1, 1501, 10, 10, false } } },
        ClickCase { "too far", { { 1, 1000, 10, 10, false }, { 1, 1100, 13, 10, false } } },
        ClickCase { "another button",
            { { 1, 1000, 10, 10, false }, { 3, 1100, 10, 10, false }, { 3, 1200, 10, 10, true } } },
        // The server's clock wraps at 32 bits; a pair across it is still one.
        ClickCase { "across the clock's wrap", { { 1, 0xFFFFFF00ul, 5, 5, false }, { 1, 0x40ul, 5, 5, true } } }));

}
