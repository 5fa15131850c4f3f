// SPDX-License-Identifier: MIT
#include "random_numbers.h"

#include "running_program.h"

// Steps one shared state that Randomize sets from the clock, so equal seeds repeat the same
// sequence.
std::uint32_t RandSeed = 0;

void Randomize() { RandSeed = platform::running().clock().milliseconds_since_start(); }

std::int32_t Random(std::int32_t range)
{
    RandSeed = RandSeed * 134775813u + 1u;
    // The high half of the product is the result: state 0x80000000 with range 6 gives 3.
    return static_cast<std::int32_t>((std::uint64_t { RandSeed } * static_cast<std::uint32_t>(range)) >> 32);
}
