// SPDX-License-Identifier: MIT
// The run-time library's pseudo-random numbers, with the names the
// program's code uses. Randomize seeds from the running program's clock.
#pragma once

#include <cstdint>

// The generator's state: a 32-bit linear congruential generator.
extern std::uint32_t RandSeed;

// Seeds RandSeed from a clock (milliseconds since the system started).
void Randomize();

// A pseudo-random integer in 0..range-1, each value equally likely.
std::int32_t Random(std::int32_t range);
