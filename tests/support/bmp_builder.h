// SPDX-License-Identifier: MIT
// Builds BMP files byte by byte, for tests and benchmarks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace testing_support {

class BmpBuilder {
public:
    BmpBuilder& u8(std::uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    BmpBuilder& u16(std::uint32_t v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    BmpBuilder& u32(std::uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }
    // Byte by byte: GCC 12 at -O3 takes a range insert into an empty vector
    // for an overflow (a false positive of -Wstringop-overflow).
    BmpBuilder& raw(std::initializer_list<std::uint8_t> values)
    {
        for (std::uint8_t v : values)
            u8(v);
        return *this;
    }
    // The 14-byte file header.
    BmpBuilder& file_header(std::uint32_t pixel_offset)
    {
        return raw({ 'B', 'M' }).u32(0).u32(0).u32(pixel_offset);
    }
    // A 40-byte info header.
    BmpBuilder& info_header(std::int32_t width, std::int32_t height, int bits, std::uint32_t compression = 0,
        std::uint32_t colors_used = 0, int planes = 1)
    {
        return u32(40)
            .u32(static_cast<std::uint32_t>(width))
            .u32(static_cast<std::uint32_t>(height))
            .u16(static_cast<std::uint32_t>(planes))
            .u16(static_cast<std::uint32_t>(bits))
            .u32(compression)
            .u32(0)
            .u32(0)
            .u32(0)
            .u32(colors_used)
            .u32(0);
    }
    BmpBuilder& color(std::uint32_t rgb) { return u8(rgb & 0xFF).u8((rgb >> 8) & 0xFF).u8((rgb >> 16) & 0xFF).u8(0); }

    std::vector<std::uint8_t> bytes;
};

// A picture of one colour (0x00RRGGBB), as a 24-bit bitmap file.
inline std::vector<std::uint8_t> solid_bitmap_file(int width, int height, std::uint32_t rgb)
{
    BmpBuilder file;
    file.file_header(54).info_header(width, height, 24);
    for (int row = 0; row < height; ++row) {
        for (int pixel = 0; pixel < width; ++pixel)
            file.u8(rgb & 0xFF).u8((rgb >> 8) & 0xFF).u8((rgb >> 16) & 0xFF);
        // Rows fill whole 4-byte words.
        for (int pad = width * 3; pad % 4 != 0; ++pad)
            file.u8(0);
    }
    return file.bytes;
}

// A 60 x 60 tile of one colour.
inline std::vector<std::uint8_t> solid_tile_file(std::uint32_t rgb) { return solid_bitmap_file(60, 60, rgb); }

}
