// SPDX-License-Identifier: MIT
// libFuzzer target: the BMP reader decoding the top-left part of pictures.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return check_region_decoding(data, size);
}
