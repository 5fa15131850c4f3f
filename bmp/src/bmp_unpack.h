// SPDX-License-Identifier: MIT
#pragma once

#include "bmp/bmp_header.h"
#include "bmp/picture.h"

#include <array>
#include <cstdint>

namespace bmp {

using Palette = std::array<std::uint32_t, 256>;

Palette read_palette(const ByteReader& reader, const BmpHeader& header);

// Each unpacker writes into a picture already sized and filled with
// MISSING_PIXEL_COLOR, and never reads or writes outside the buffers.
void unpack_rows(const ByteReader& reader, const BmpHeader& header, const Palette& palette, Picture& picture);
void unpack_rle(const ByteReader& reader, const BmpHeader& header, const Palette& palette, Picture& picture);

}
