// SPDX-License-Identifier: MIT
// An RLE8 (or RLE4) tile of 600 x 600 pixels whose stream runs on for
// mebibytes past what shows: one row of single-pixel runs, then a filler
// repeated, then the end of the bitmap. Its rows are stored bottom-up, so a viewer that keeps
// the top rows walks the whole stream.
#pragma once

#include "bmp_builder.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

inline constexpr int LONG_RLE_TILE_SIZE = 600;

// Runs of 255 pixels past the end of the row, deltas that move nowhere, and
// absolute runs of three pixels (RLE8, RLE4).
inline const std::vector<std::uint8_t> RUNS_PAST_THE_ROW_END { 255, 7 };
inline const std::vector<std::uint8_t> DELTAS_THAT_MOVE_NOWHERE { 0, 2, 0, 0 };
inline const std::vector<std::uint8_t> SHORT_ABSOLUTE_RUNS { 0, 3, 1, 2, 3, 0 };
inline const std::vector<std::uint8_t> SHORT_ABSOLUTE_RUNS_RLE4 { 0, 3, 0x12, 0x30 };
// The worst mix: absolute runs of alternating length (so no two in a row
// are stored alike), deltas and tiny encoded runs.
inline const std::vector<std::uint8_t> MIXED_RUNS { 0, 3, 1, 2, 3, 0, 0, 4, 1, 2, 3, 4, 0, 2, 1, 0, 1, 7, 2, 7 };
inline const std::vector<std::uint8_t> MIXED_RUNS_RLE4 { 0, 3, 0x12, 0x30, 0, 5, 0x12, 0x34, 0x50, 0, 0, 2, 1, 0, 1,
    0x77, 2, 0x77 };

// Writes the tile with filler repeated for mib MiB; false when it cannot.
inline bool write_long_rle_tile(const std::string& path, const std::vector<std::uint8_t>& filler, long mib, int bits = 8)
{
    const int colors = 1 << bits;
    BmpBuilder header;
    header.file_header(54 + 4 * colors).info_header(LONG_RLE_TILE_SIZE, LONG_RLE_TILE_SIZE, bits, bits == 8 ? 1 : 2);
    for (int entry = 0; entry < colors; ++entry)
        header.color(static_cast<std::uint32_t>(entry * 0x010203));
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(header.bytes.data()), static_cast<std::streamsize>(header.bytes.size()));
    std::vector<std::uint8_t> row;
    for (int x = 0; x < LONG_RLE_TILE_SIZE; ++x)
        row.insert(row.end(), { 1, static_cast<std::uint8_t>(bits == 8 ? x : x % 16 * 0x11) });
    file.write(reinterpret_cast<const char*>(row.data()), static_cast<std::streamsize>(row.size()));
    std::vector<std::uint8_t> piece;
    while (piece.size() < (std::size_t { 1 } << 20))
        piece.insert(piece.end(), filler.begin(), filler.end());
    for (long written = 0; written < mib; ++written)
        file.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
    const char end[] = { 0, 1 };
    file.write(end, sizeof end);
    return static_cast<bool>(file);
}

}
