// SPDX-License-Identifier: MIT
// What the client area shows, checked against the tiles the viewer loads.
#pragma once

#include "bmp/bmp_decode.h"
#include "file_bytes.h"
#include "viewer.h"

#include <filesystem>

namespace e2e {

inline bmp::Picture read_tile(int number)
{
    // The tiles the viewer loads, beside its executable.
    std::filesystem::path folder = std::filesystem::canonical(VIEWER).parent_path() / "images";
    return bmp::decode(testing_support::read_file_bytes(folder / (std::to_string(number) + ".bmp"))).picture;
}

struct CellsSeen {
    int cells = 0; // whole or cut by the window's edges
    int tiles = 0; // of them, those that are exactly one of the tiles
    std::string first_other; // "i,j" of the first that is none
    bool all_tiles() const { return cells > 0 && tiles == cells; }
};

// Compares every cell seen through the window with the three tiles at
// offset (mx, my).
inline CellsSeen cells_seen(const std::vector<std::uint32_t>& pixels, int mx, int my)
{
    std::vector<bmp::Picture> tiles = { read_tile(0), read_tile(1), read_tile(2) };
    CellsSeen seen;
    if (pixels.size() != 480u * 480u)
        return seen;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            int left = i * 60 - mx, top = j * 60 - my;
            if (left >= 480 || top >= 480 || left + 60 <= 0 || top + 60 <= 0)
                continue;
            bool matched = false;
            for (const bmp::Picture& tile : tiles) {
                bool same = tile.width == 60;
                for (int y = std::max(top, 0); same && y < std::min(top + 60, 480); ++y) {
                    for (int x = std::max(left, 0); same && x < std::min(left + 60, 480); ++x)
                        same = pixels[y * 480 + x] == tile.pixels[(y - top) * 60 + (x - left)];
                }
                matched = matched || same;
            }
            ++seen.cells;
            if (matched)
                ++seen.tiles;
            else if (seen.first_other.empty())
                seen.first_other = std::to_string(i) + "," + std::to_string(j);
        }
    }
    return seen;
}

// Checks that every cell seen through the window, whole or cut by its
// edges, is exactly one of the three tiles at offset (mx, my); the number of
// cells seen.
inline int expect_cells_are_tiles(const std::vector<std::uint32_t>& pixels, int mx, int my)
{
    for (int number = 0; number < 3; ++number)
        EXPECT_EQ(read_tile(number).width, 60);
    EXPECT_EQ(pixels.size(), 480u * 480u);
    CellsSeen seen = cells_seen(pixels, mx, my);
    EXPECT_EQ(seen.tiles, seen.cells) << "cell " << seen.first_other << " is none of the tiles";
    return seen.cells;
}

}
