// SPDX-License-Identifier: MIT
#pragma once

#include "bmp/bmp_decode.h"
#include "bmp/bmp_header.h"
#include "bmp/byte_source.h"
#include "bmp/picture.h"
#include "row_converter.h"

#include <cstdint>
#include <span>

namespace bmp {

// The colour table from its bytes; entries the bytes lack are missing pixels.
Palette read_palette(std::span<const std::uint8_t> table, const BmpHeader& header);

// Each unpacker fills a picture of the region's size, whose memory is
// unwritten, writing every pixel exactly once: from the file, or
// MISSING_PIXEL_COLOR where the file supplies none. They never read or
// write outside the buffers. A run-length stream that goes on past
// MAX_RLE_STREAM_BYTES while the region still needs it fails.
void unpack_rows(ByteSource& source, const BmpHeader& header, const Palette& palette, Picture& picture);
DecodeError unpack_rle(ByteSource& source, const BmpHeader& header, const Palette& palette, Picture& picture);

}
