// SPDX-License-Identifier: MIT
#include "bmp_unpack.h"

#include <algorithm>
#include <cassert>

namespace bmp {

namespace {

// Scales a channel value of any width to 0..255, rounded, so that a full
// channel is 255 whatever its width.
struct ChannelScale {
    std::uint32_t mask;
    int shift;
    std::uint64_t max;

    explicit ChannelScale(const ChannelMask& channel)
        : mask(channel.mask)
        , shift(channel.shift)
        , max(channel.width == 8 || channel.width == 0 ? 0 : (std::uint64_t { 1 } << channel.width) - 1)
    {
    }
    std::uint32_t operator()(std::uint32_t pixel) const
    {
        std::uint32_t value = (pixel & mask) >> shift;
        if (max != 0)
            return static_cast<std::uint32_t>((value * std::uint64_t { 255 } + max / 2) / max);
        return value;
    }
};

std::uint32_t* row_start(Picture& picture, const BmpHeader& header, int stored_row)
{
    int y = header.top_down ? stored_row : header.height - 1 - stored_row;
    return picture.pixels.data() + static_cast<std::size_t>(y) * header.width;
}

void unpack_indexed(const std::uint8_t* in, int count, int bits, const Palette& palette, std::uint32_t* out)
{
    if (bits == 8) {
        for (int x = 0; x < count; ++x)
            out[x] = palette[in[x]];
        return;
    }
    int per_byte = 8 / bits;
    std::uint32_t index_mask = (1u << bits) - 1;
    for (int x = 0; x < count; ++x) {
        int slot = per_byte - 1 - x % per_byte;
        out[x] = palette[(in[x / per_byte] >> (slot * bits)) & index_mask];
    }
}

void unpack_bgr(const std::uint8_t* in, int count, std::uint32_t* out)
{
    for (int x = 0; x < count; ++x, in += 3)
        out[x] = (std::uint32_t { in[2] } << 16) | (std::uint32_t { in[1] } << 8) | in[0];
}

void unpack_masked(const std::uint8_t* in, int count, int bits, const BmpHeader& header, std::uint32_t* out)
{
    const ChannelScale red(header.masks[0]), green(header.masks[1]), blue(header.masks[2]);
    bool plain32 = bits == 32 && header.masks[0].mask == 0xFF0000 && header.masks[1].mask == 0xFF00
        && header.masks[2].mask == 0xFF;
    for (std::size_t x = 0; x < static_cast<std::size_t>(count); ++x) {
        std::uint32_t pixel;
        if (bits == 16) {
            pixel = in[2 * x] | (in[2 * x + 1] << 8);
        } else {
            const std::uint8_t* p = in + 4 * x;
            pixel = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t { p[3] } << 24);
        }
        out[x] = plain32 ? pixel & 0xFFFFFF : (red(pixel) << 16) | (green(pixel) << 8) | blue(pixel);
    }
}

}

Palette read_palette(const ByteReader& reader, const BmpHeader& header)
{
    Palette palette;
    palette.fill(MISSING_PIXEL_COLOR);
    if (header.bits_per_pixel > 8)
        return palette;
    for (std::uint32_t i = 0; i < header.color_table_entries && i < palette.size(); ++i) {
        std::uint64_t entry = header.color_table_offset + std::uint64_t { i } * header.color_entry_size;
        // Entries are blue, green, red (and a reserved byte in info headers).
        palette[i] = (std::uint32_t { reader.u8(entry + 2) } << 16) | (std::uint32_t { reader.u8(entry + 1) } << 8)
            | reader.u8(entry);
    }
    return palette;
}

void unpack_rows(const ByteReader& reader, const BmpHeader& header, const Palette& palette, Picture& picture)
{
    int bits = header.bits_per_pixel;
    std::uint64_t row_stride = ((std::uint64_t { static_cast<std::uint32_t>(header.width) } * bits + 31) / 32) * 4;
    std::uint64_t available = reader.size() - header.pixel_offset;
    for (int row = 0; row < header.height; ++row) {
        std::uint64_t offset = std::uint64_t { static_cast<std::uint32_t>(row) } * row_stride;
        if (offset >= available)
            return;
        // A row cut short decodes the whole pixels it still holds.
        std::uint64_t row_bytes = std::min(row_stride, available - offset);
        int count = static_cast<int>(std::min<std::uint64_t>(header.width, row_bytes * 8 / bits));
        assert(reader.has(header.pixel_offset + offset, (static_cast<std::uint64_t>(count) * bits + 7) / 8));
        const std::uint8_t* in = reader.data() + header.pixel_offset + offset;
        std::uint32_t* out = row_start(picture, header, row);
        if (bits <= 8)
            unpack_indexed(in, count, bits, palette, out);
        else if (bits == 24)
            unpack_bgr(in, count, out);
        else
            unpack_masked(in, count, bits, header, out);
    }
}

}
