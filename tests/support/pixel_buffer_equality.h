// SPDX-License-Identifier: MIT
// Decoded pixels compared with the pixels a test expects.
#pragma once

#include "bmp/pixel_buffer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace bmp {

inline bool operator==(const PixelBuffer& a, const std::vector<std::uint32_t>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}
