// SPDX-License-Identifier: MIT
#pragma once

#include "bmp/pixel_buffer.h"

#include <cstdint>

namespace bmp {

// A decoded picture: opaque 0x00RRGGBB pixels, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    PixelBuffer pixels;

    bool empty() const { return width == 0 || height == 0; }
};

// Pixels that a file does not supply (data cut short, RLE that skips or
// stops early, indices past the colour table) are opaque black.
inline constexpr std::uint32_t MISSING_PIXEL_COLOR = 0x000000;

}
