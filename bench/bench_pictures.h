// SPDX-License-Identifier: MIT
// Large pictures in every layout the reader decodes, for benchmarks.
#pragma once

#include "bmp_builder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct BenchPicture {
    std::string name; // also the file's name, without .bmp
    std::vector<std::uint8_t> bytes;
};

// Every layout at size x size: 24-bit, 32-bit bit fields with the usual
// and with unusual masks, 16-bit 5-6-5, 8-bit, 4-bit and 1-bit tables,
// RLE8 and RLE4.
std::vector<BenchPicture> make_bench_pictures(int size);

}
