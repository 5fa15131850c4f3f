// SPDX-License-Identifier: MIT
// What the client area shows, checked against the tiles the viewer loads.
#pragma once

#include "viewer.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stb/stb_image.h>
#include <string>
#include <vector>

namespace e2e {

// A tile as an independent decoder (stb_image) reads it, so that a fault in
// the program's own reader shows here: 0x00RRGGBB pixels, rows top to bottom.
struct TilePixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

inline TilePixels read_tile(int number)
{
    // The tiles the viewer loads, beside its executable.
    std::filesystem::path folder = std::filesystem::canonical(VIEWER).parent_path() / "images";
    std::string path = (folder / (std::to_string(number) + ".bmp")).string();
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
    TilePixels tile;
    if (!rgb)
        return tile;
    tile.width = width;
    tile.height = height;
    for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i)
        tile.pixels.push_back(std::uint32_t { rgb[3 * i] } << 16 | std::uint32_t { rgb[3 * i + 1] } << 8 | rgb[3 * i + 2]);
    stbi_image_free(rgb);
    return tile;
}

// The three tiles, read once for all the looks a test takes.
inline const std::vector<TilePixels>& expected_tiles()
{
    static const std::vector<TilePixels> tiles = { read_tile(0), read_tile(1), read_tile(2) };
    return tiles;
}

struct CellsSeen {
    int cells = 0; // whole or cut by the window's edges
    int tiles = 0; // of them, those that are exactly one of the tiles
    std::string first_other; // "i,j" of the first that is none
    bool all_tiles() const { return cells > 0 && tiles == cells; }
};

// Whether two colours differ by at most tolerance in each channel.
inline bool near(std::uint32_t a, std::uint32_t b, int tolerance)
{
    for (int shift : { 16, 8, 0 }) {
        if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

// Compares every cell seen through the window with the three tiles at
// offset (mx, my), each pixel within tolerance in each channel (0: exactly
// the tile's colour).
inline CellsSeen cells_seen(const std::vector<std::uint32_t>& pixels, int mx, int my, int tolerance = 0)
{
    const std::vector<TilePixels>& tiles = expected_tiles();
    CellsSeen seen;
    if (pixels.size() != 480u * 480u)
        return seen;
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            int left = i * 60 - mx, top = j * 60 - my;
            if (left >= 480 || top >= 480 || left + 60 <= 0 || top + 60 <= 0)
                continue;
            bool matched = false;
            for (const TilePixels& tile : tiles) {
                bool same = tile.width == 60;
                for (int y = std::max(top, 0); same && y < std::min(top + 60, 480); ++y) {
                    for (int x = std::max(left, 0); same && x < std::min(left + 60, 480); ++x)
                        same = near(pixels[y * 480 + x], tile.pixels[(y - top) * 60 + (x - left)], tolerance);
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
    for (const TilePixels& tile : expected_tiles())
        EXPECT_EQ(tile.width, 60);
    EXPECT_EQ(pixels.size(), 480u * 480u);
    CellsSeen seen = cells_seen(pixels, mx, my);
    EXPECT_EQ(seen.tiles, seen.cells) << "cell " << seen.first_other << " is none of the tiles";
    return seen.cells;
}

}
