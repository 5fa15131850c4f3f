// SPDX-License-Identifier: MIT
#pragma once

#include "bmp/bmp_failure.h"
#include "bmp/bmp_header.h"
#include "bmp/byte_source.h"
#include "bmp/picture.h"

#include <cstdint>
#include <span>

namespace bmp {

// The most of a run-length stream the reader walks: far above what any
// real tile holds (a 600 x 600 tile of nothing but absolute runs is half
// a megabyte), and little enough that walking it costs well under a
// second. A stream the walk would follow further fails as not valid.
inline constexpr std::uint64_t MAX_RLE_STREAM_BYTES = std::uint64_t { 64 } << 20;

// The top-left part of a picture to decode; the whole picture by default.
struct Region {
    int width = static_cast<int>(MAX_DIMENSION);
    int height = static_cast<int>(MAX_DIMENSION);
};

struct DecodeResult {
    Picture picture; // the region's pixels: the decoded part of the picture
    DecodeError error;
    int width = 0; // the whole picture's size, as the file declares it
    int height = 0;
};

// Reads only the headers: dimensions and layout, or why the file fails.
DecodeError decode_info(std::span<const std::uint8_t> bytes, BmpHeader& header);

// Decodes the region of a Windows bitmap file, reading from the source only
// the headers, the colour table and the pixel data the region needs (all
// of it up to the region's last row for run-length encoded pictures). An
// empty source gives an empty picture and no error.
DecodeResult decode(ByteSource& source, Region region = {});
DecodeResult decode(std::span<const std::uint8_t> bytes, Region region = {});

}
