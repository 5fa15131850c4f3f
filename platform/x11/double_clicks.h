// SPDX-License-Identifier: MIT
// Which presses are the second of a double click, from the presses X
// reports: a second press of the same button this soon and this near (the
// system defaults of the desktop the program was made for). A run of
// quick presses of one button pairs them off: every second one is a
// double click, and the press after it starts a new pair.
#pragma once

namespace platform {

class DoubleClicks {
public:
    static constexpr unsigned long MAX_MS = 500;
    static constexpr int MAX_DISTANCE = 2;

    // time is the server's, in milliseconds, which wraps at 32 bits.
    bool second_press(unsigned button, unsigned long time, int x, int y);

private:
    unsigned m_button = 0;
    unsigned long m_time = 0;
    int m_x = 0, m_y = 0;
    bool m_pair_open = false;
};

}
