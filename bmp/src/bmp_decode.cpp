// SPDX-License-Identifier: MIT
#include "bmp/bmp_decode.h"

#include "bmp_unpack.h"

#include <cassert>

namespace bmp {

DecodeError decode_info(std::span<const std::uint8_t> bytes, BmpHeader& header)
{
    return decode_header(ByteReader(bytes), header);
}

DecodeResult decode(std::span<const std::uint8_t> bytes)
{
    DecodeResult result;
    if (bytes.empty())
        return result;
    ByteReader reader(bytes);
    BmpHeader header;
    if ((result.error = decode_header(reader, header)))
        return result;
    Palette palette = read_palette(reader, header);
    Picture& picture = result.picture;
    picture.width = header.width;
    picture.height = header.height;
    picture.pixels.assign(static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height),
        MISSING_PIXEL_COLOR);
    assert(header.width > 0 && header.height > 0 && std::int64_t { header.width } * header.height <= MAX_PIXELS);
    if (header.compression == COMPRESSION_RLE8 || header.compression == COMPRESSION_RLE4)
        unpack_rle(reader, header, palette, picture);
    else
        unpack_rows(reader, header, palette, picture);
    return result;
}

}
