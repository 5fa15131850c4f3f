// SPDX-License-Identifier: MIT
#pragma once

#include "bmp/bmp_failure.h"
#include "bmp/byte_reader.h"

#include <array>
#include <cstdint>

namespace bmp {

inline constexpr std::uint32_t FILE_HEADER_SIZE = 14;
inline constexpr std::uint32_t CORE_HEADER_SIZE = 12;
inline constexpr std::uint32_t INFO_HEADER_SIZE = 40;

inline constexpr std::uint32_t COMPRESSION_RGB = 0;
inline constexpr std::uint32_t COMPRESSION_RLE8 = 1;
inline constexpr std::uint32_t COMPRESSION_RLE4 = 2;
inline constexpr std::uint32_t COMPRESSION_BITFIELDS = 3;
inline constexpr std::uint32_t COMPRESSION_ALPHABITFIELDS = 6;

// Pictures past these limits are refused before anything is allocated.
inline constexpr std::int64_t MAX_DIMENSION = 32767;
inline constexpr std::int64_t MAX_PIXELS = std::int64_t { 1 } << 28;

// One colour channel of a bit-field layout: mask, its lowest bit and width.
struct ChannelMask {
    std::uint32_t mask = 0;
    int shift = 0;
    int width = 0;
};

// Everything the pixel unpackers need, validated: dimensions within the
// limits, a depth and compression that fit each other, and the byte ranges
// of the colour table and the pixel data inside the file.
struct BmpHeader {
    std::uint32_t header_size = 0;
    bool is_core = false;
    int width = 0;
    int height = 0;
    bool top_down = false;
    int bits_per_pixel = 0;
    std::uint32_t compression = COMPRESSION_RGB;
    std::array<ChannelMask, 3> masks {}; // red, green, blue
    std::uint64_t color_table_offset = 0;
    std::uint32_t color_table_entries = 0;
    std::uint32_t color_entry_size = 4;
    // Where the pixels start: at the declared offset where it points past
    // the tables and inside the file, right after the colour table
    // otherwise.
    std::uint64_t pixel_offset = 0;
    // A declared offset past the tables that the file may or may not reach,
    // which only reading further tells (a file read forward); 0 when none.
    // Until then pixel_offset is the one after the colour table.
    std::uint64_t offset_if_reached = 0;
};

DecodeError decode_header(const ByteReader& reader, BmpHeader& header);

}
