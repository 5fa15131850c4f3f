// SPDX-License-Identifier: MIT
// libFuzzer target: the BMP reader decoding whole pictures.
#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return check_whole_decoding(data, size);
}
