// SPDX-License-Identifier: MIT
#pragma once

#include "bmp/bmp_header.h"

#include <array>
#include <cstdint>
#include <vector>

namespace bmp {

// The colour table as pixels, for depths of 8 bits or fewer.
using Palette = std::array<std::uint32_t, 256>;

// Turns the stored bytes of a row into pixels. The way is chosen once per
// picture from its depth and masks, so the loops over pixels decide nothing.
class RowConverter {
public:
    // pixels: how many the picture will convert, which decides whether a
    // table of every 16-bit pixel pays for its making.
    RowConverter(const BmpHeader& header, const Palette& palette, std::uint64_t pixels);

    // Converts count pixels, whose bytes in holds.
    void operator()(const std::uint8_t* in, int count, std::uint32_t* out) const { m_convert(*this, in, count, out); }

    // One channel of a bit-field layout scaled to 0..255 and placed at its
    // spot in a pixel: through a table for channels up to 8 bits wide.
    struct Channel {
        std::uint32_t mask = 0;
        int shift = 0;
        std::uint64_t max = 0; // largest value of a channel wider than 8 bits
        int place = 0;
        std::array<std::uint32_t, 256> table {};
    };

private:
    using Convert = void (*)(const RowConverter&, const std::uint8_t*, int, std::uint32_t*);

    Convert m_convert = nullptr;
    const Palette& m_palette;
    std::array<Channel, 3> m_channels {}; // red, green, blue
    std::vector<std::uint32_t> m_pixels16; // every 16-bit pixel, converted
    std::array<std::int8_t, 16> m_byte_order {}; // four pixels' bytes to BGRX

    template <int BITS>
    static void indexed(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out);
    static void bgr(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out);
    static void bgr_ssse3(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out);
    static void xrgb(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out);
    static void byte_channels(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out);
    static void byte_channels_ssse3(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out);
    static void table16(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out);
    void choose_masked(const BmpHeader& header, std::uint64_t pixels);
    template <int BYTES, bool WIDE>
    static void masked(const RowConverter& self, const std::uint8_t* in, int count, std::uint32_t* out);
};

}
