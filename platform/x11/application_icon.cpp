// SPDX-License-Identifier: MIT
#include "application_icon.h"

#include "bmp/bmp_decode.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

constexpr int ICON_SIZES[] = { 16, 24, 32, 48, 64 };

// How much of source pixel s falls into destination pixel d when n source
// pixels are shrunk to m, in units of 1/m of a source pixel.
int overlap(int s, int d, int n, int m)
{
    int from = std::max(s * m, d * n), to = std::min((s + 1) * m, (d + 1) * n);
    return std::max(to - from, 0);
}

// A square picture shrunk to size × size by the average of the area each
// pixel covers, opaque.
void append_shrunk(std::vector<long>& out, const bmp::Picture& picture, int size)
{
    const int n = picture.width;
    out.push_back(size);
    out.push_back(size);
    for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) {
            std::uint64_t sums[3] = {}, total = 0;
            for (int sy = dy * n / size; sy < std::min(n, ((dy + 1) * n + size - 1) / size); ++sy) {
                for (int sx = dx * n / size; sx < std::min(n, ((dx + 1) * n + size - 1) / size); ++sx) {
                    std::uint64_t weight = static_cast<std::uint64_t>(overlap(sx, dx, n, size))
                        * static_cast<std::uint64_t>(overlap(sy, dy, n, size));
                    std::uint32_t pixel = picture.pixels[static_cast<std::size_t>(sy) * n + sx];
                    for (int c = 0; c < 3; ++c)
                        sums[c] += weight * (pixel >> (16 - 8 * c) & 0xFF);
                    total += weight;
                }
            }
            std::uint32_t argb = 0xFF000000u;
            for (int c = 0; c < 3; ++c)
                argb |= static_cast<std::uint32_t>((sums[c] + total / 2) / total) << (16 - 8 * c);
            out.push_back(static_cast<long>(argb));
        }
    }
}

}

std::vector<long> application_icon_property()
{
    std::vector<long> property;
    bmp::DecodeResult result = bmp::decode({ APPLICATION_ICON_BMP, APPLICATION_ICON_BMP_SIZE });
    const bmp::Picture& picture = result.picture;
    if (result.error || picture.empty() || picture.width != picture.height)
        return property;
    for (int size : ICON_SIZES)
        append_shrunk(property, picture, size);
    return property;
}

}
