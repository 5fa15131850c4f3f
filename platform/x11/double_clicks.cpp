// SPDX-License-Identifier: MIT
#include "double_clicks.h"

#include <cstdlib>

namespace platform {

bool DoubleClicks::second_press(unsigned button, unsigned long time, int x, int y)
{
    // Server times are 32 bits and wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    unsigned long since = (time - m_time) & 0xFFFFFFFFul;
    bool second = m_pair_open && button == m_button && since <= MAX_MS && std::abs(x - m_x) <= MAX_DISTANCE
        && std::abs(y - m_y) <= MAX_DISTANCE;
    // A second press closes the pair, so a third quick one starts a new pair.
    m_pair_open = !second;
    m_button = button;
    m_time = time;
    m_x = x;
    m_y = y;
    return second;
}

}
