// SPDX-License-Identifier: MIT
#include "bmp/bmp_decode.h"

#include "bmp_unpack.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace bmp {

namespace {

// Every header field the header reader looks at lies in the first bytes.
constexpr std::size_t HEADER_BYTES = 128;

// The region's size inside the picture.
void size_picture(Picture& picture, const BmpHeader& header, Region region)
{
    picture.width = std::clamp(region.width, 0, header.width);
    picture.height = std::clamp(region.height, 0, header.height);
    if (picture.empty()) {
        picture.width = picture.height = 0;
        return;
    }
    picture.pixels = PixelBuffer(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
}

}

DecodeError decode_info(std::span<const std::uint8_t> bytes, BmpHeader& header)
{
    return decode_header(ByteReader(bytes), header);
}

DecodeResult decode(ByteSource& source, Region region)
{
    DecodeResult result;
    if (source.size() == 0)
        return result;
    std::array<std::uint8_t, HEADER_BYTES> first {};
    std::span<const std::uint8_t> fetched = source.fetch(0, first.size());
    std::copy(fetched.begin(), fetched.end(), first.begin());
    // A file that ends sooner than it said ends where the reading stopped.
    std::uint64_t size = fetched.size() < std::min<std::uint64_t>(source.size(), first.size()) ? fetched.size()
                                                                                               : source.size();
    BmpHeader header;
    result.error = decode_header(ByteReader(std::span(first.data(), fetched.size()), size), header);
    if (result.error)
        return result;
    assert(header.width > 0 && header.height > 0 && std::int64_t { header.width } * header.height <= MAX_PIXELS);
    result.width = header.width;
    result.height = header.height;
    // Only pictures of 8 bits or fewer use their colour table.
    std::span<const std::uint8_t> table;
    if (header.bits_per_pixel <= 8)
        table = source.fetch(header.color_table_offset, std::size_t { header.color_table_entries } * header.color_entry_size);
    Palette palette = read_palette(table, header);
    size_picture(result.picture, header, region);
    if (result.picture.empty())
        return result;
    if (header.compression == COMPRESSION_RLE8 || header.compression == COMPRESSION_RLE4)
        unpack_rle(source, header, palette, result.picture);
    else
        unpack_rows(source, header, palette, result.picture);
    return result;
}

DecodeResult decode(std::span<const std::uint8_t> bytes, Region region)
{
    MemorySource source(bytes);
    return decode(source, region);
}

}
