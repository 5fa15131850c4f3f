// SPDX-License-Identifier: MIT
#include "bmp_unpack.h"

#include "row_converter.h"

#include <algorithm>
#include <cassert>

namespace bmp {

namespace {

// Rows are fetched in blocks of about this many bytes when the region
// uses most of each row, and one by one otherwise.
constexpr std::uint64_t BLOCK_BYTES = std::uint64_t { 1 } << 18;

std::uint32_t* row_start(Picture& picture, const BmpHeader& header, int stored_row)
{
    int y = header.top_down ? stored_row : header.height - 1 - stored_row;
    assert(y >= 0 && y < picture.height);
    return picture.pixels.data() + static_cast<std::size_t>(y) * picture.width;
}

}

Palette read_palette(std::span<const std::uint8_t> table, const BmpHeader& header)
{
    Palette palette;
    palette.fill(MISSING_PIXEL_COLOR);
    std::size_t size = header.color_entry_size;
    std::size_t entries = std::min<std::size_t>(table.size() / size, palette.size());
    // Entries are blue, green, red (and a reserved byte in info headers).
    for (std::size_t i = 0; i < entries; ++i) {
        const std::uint8_t* entry = table.data() + i * size;
        palette[i] = (std::uint32_t { entry[2] } << 16) | (std::uint32_t { entry[1] } << 8) | entry[0];
    }
    return palette;
}

void unpack_rows(ByteSource& source, const BmpHeader& header, const Palette& palette, Picture& picture)
{
    const RowConverter convert(header, palette, std::uint64_t { static_cast<std::uint32_t>(picture.width) } * static_cast<std::uint32_t>(picture.height));
    const int bits = header.bits_per_pixel;
    const std::uint64_t stride = ((std::uint64_t { static_cast<std::uint32_t>(header.width) } * bits + 31) / 32) * 4;
    const std::uint64_t needed = (std::uint64_t { static_cast<std::uint32_t>(picture.width) } * bits + 7) / 8;
    // The stored rows the region covers, in the file's order.
    const int first = header.top_down ? 0 : header.height - picture.height;
    const int end = first + picture.height;
    const bool whole_rows = needed * 2 >= stride;
    const int rows_per_fetch = whole_rows ? static_cast<int>(std::max<std::uint64_t>(1, BLOCK_BYTES / stride)) : 1;
    for (int row = first; row < end; row += rows_per_fetch) {
        int rows = std::min(rows_per_fetch, end - row);
        std::uint64_t offset = header.pixel_offset + std::uint64_t { static_cast<std::uint32_t>(row) } * stride;
        std::span<const std::uint8_t> bytes = source.fetch(offset, static_cast<std::size_t>((rows - 1) * stride + needed));
        for (int k = 0; k < rows; ++k) {
            std::uint64_t at = std::uint64_t { static_cast<std::uint32_t>(k) } * stride;
            // A row cut short decodes the whole pixels it still holds.
            std::uint64_t held = bytes.size() > at ? std::min(needed, bytes.size() - at) : 0;
            int count = static_cast<int>(std::min<std::uint64_t>(picture.width, held * 8 / bits));
            std::uint32_t* out = row_start(picture, header, row + k);
            if (count > 0)
                convert(bytes.data() + at, count, out);
            std::fill(out + count, out + picture.width, MISSING_PIXEL_COLOR);
        }
    }
}

}
